# What `cmake --install` puts under the prefix (and DESTDIR): the program, its
# manual page, the README, the sample settings file, the licence in Debian's copyright format, the
# changelogs, the bash and zsh completions and the desktop entry; and the
# Debian package that `cpack -G DEB` makes of the same files. `cmake --install
# --strip` and the package strip the program.

include(GNUInstallDirs)

# The manual page: scdoc turns its source into roff, gzip packs it the way
# Debian's manual pages are kept.
find_program(SCDOC_EXECUTABLE scdoc)
if(NOT SCDOC_EXECUTABLE)
  message(FATAL_ERROR "scdoc not found: it builds the manual page (scripts/setup installs it)")
endif()
configure_file(${PROJECT_SOURCE_DIR}/doc/sidewise.1.scd ${PROJECT_BINARY_DIR}/sidewise.1.scd @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/sidewise.1 ${PROJECT_BINARY_DIR}/sidewise.1.gz
  COMMAND sh -c "'${SCDOC_EXECUTABLE}' < sidewise.1.scd > sidewise.1"
  COMMAND sh -c "gzip -9 -n -c sidewise.1 > sidewise.1.gz"
  DEPENDS ${PROJECT_BINARY_DIR}/sidewise.1.scd
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Building the manual page sidewise.1"
  VERBATIM)
add_custom_target(sidewise_manual ALL
  DEPENDS ${PROJECT_BINARY_DIR}/sidewise.1 ${PROJECT_BINARY_DIR}/sidewise.1.gz)

set(SIDEWISE_MAINTAINER "SIDEWISE developers <sidewise@example.org>")
set(SIDEWISE_DEBIAN_RELEASE 1)

# The changelogs: CHANGELOG.md, kept by hand, as the upstream changelog.gz, and
# turned into the Debian changelog (changelog.Debian.gz) of this release.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
    -DOUTPUT=${PROJECT_BINARY_DIR}/changelog.Debian -DPACKAGE=${PROJECT_NAME}
    -DRELEASE=${SIDEWISE_DEBIAN_RELEASE} -DMAINTAINER=${SIDEWISE_MAINTAINER}
    -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMAND sh -c "gzip -9 -n -c changelog.Debian > changelog.Debian.gz"
  COMMAND sh -c "gzip -9 -n -c '${PROJECT_SOURCE_DIR}/CHANGELOG.md' > changelog.gz"
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Building the changelogs"
  VERBATIM)
add_custom_target(sidewise_changelogs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/changelog.Debian.gz)

install(TARGETS sidewise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/sidewise.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sample settings file, every key commented out.
install(FILES ${PROJECT_SOURCE_DIR}/doc/config.toml DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/shell/sidewise.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME sidewise)
install(FILES ${PROJECT_SOURCE_DIR}/shell/_sidewise
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sidewise.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME sidewise)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: the files above under /usr, its dependencies worked out
# from the program's shared libraries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sidewise)
set(CPACK_PACKAGE_CONTACT "${SIDEWISE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two directories side by side and act on either")
set(CPACK_PACKAGE_DESCRIPTION
  "SIDEWISE shows two directories side by side in a full-screen terminal, one row
for each name, with the newer and the older file of a pair coloured apart and
the files, bytes used and bytes free of each side counted below. From the
keyboard or the mouse you copy or move the file under the selection bar to the
other directory (its date kept), delete it, rename it or edit it in the
built-in WordStar-style editor. A Safety mode asks first; copies go through a
temporary file, so a failed one never loses the old file. Listings of both
directories, or of one by name, date or size, go to a printer.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SIDEWISE_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client | cups-bsd, sshfs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
