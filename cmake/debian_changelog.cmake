# Turns CHANGELOG.md into the Debian changelog of the package:
#   cmake -DCHANGELOG=CHANGELOG.md -DOUTPUT=changelog.Debian -DPACKAGE=sidewise
#         -DRELEASE=1 -DMAINTAINER="Name <mail>" -P debian_changelog.cmake
# Each "## VERSION (YYYY-MM-DD)" heading becomes an entry of VERSION-RELEASE,
# each "- " item a "  * " item and its lines that follow (indented by two)
# lines indented by four; the entry's trailer has the heading's date.

file(STRINGS "${CHANGELOG}" lines ENCODING UTF-8)
set(text "")
set(trailer "")
set(heading_regex "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
foreach(line IN LISTS lines)
  string(LENGTH "${line}" length)
  if(line MATCHES "${heading_regex}")
    set(version "${CMAKE_MATCH_1}")
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 00:00:00"
      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND text "${trailer}${PACKAGE} (${version}-${RELEASE}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
  elseif(NOT trailer STREQUAL "" AND length GREATER 76)
    message(FATAL_ERROR "${CHANGELOG}: a line longer than 76 characters: ${line}")
  elseif(NOT trailer STREQUAL "" AND line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(NOT trailer STREQUAL "" AND line MATCHES "^  (.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  elseif(NOT trailer STREQUAL "" AND NOT line STREQUAL "")
    message(FATAL_ERROR "${CHANGELOG}: not an item of a version: ${line}")
  endif()
endforeach()
if(trailer STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG} has no version heading \"## VERSION (YYYY-MM-DD)\"")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE "${OUTPUT}" "${text}${trailer}")
