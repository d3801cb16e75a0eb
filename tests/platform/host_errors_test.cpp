/*
 * Checks how errno values become message codes, first by passing them straight to CodeOfErrno,
 * then by provoking real failures in a temporary tree and reading the codes that PosixFiles
 * returns. The second part needs its directory entries in place before the first call.
 */
#include "platform/posix/host_errors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

TEST(CodeOfErrno, GivesEachHostErrorItsMessageCode) {
  struct Case {
    int error;
    MessageCode code;
  };
  const Case cases[] = {
      {0, code::kOk},
      {ENOENT, code::kFileNotFound},
      {ENOTDIR, code::kPathNotFound},
      {ELOOP, code::kTooManySymbolicLinks},
      {ENOTEMPTY, code::kDirectoryNotEmpty},
      {EACCES, code::kAccessDenied},
      {EEXIST, code::kAccessDenied},  // a taken name, as a rename refuses it
      {EXDEV, code::kNotSameDevice},
      {EROFS, code::kWriteProtected},
      {EIO, code::kHardwareFailure},
      {ENOSPC, code::kDiskFull},
      {ENOEXEC, code::kUnmapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(CodeOfErrno(c.error), c.code);
  }
}

TEST(HostErrors, AFullDirectoryAndALoopOfLinksSayWhatTheyAre) {
  testing::TempTree tree;
  tree.File("full/inside", "x");
  // The relative target is resolved in the link's own directory, so the link leads to itself and
  // following it ends in ELOOP.
  ASSERT_EQ(symlink("loop", tree.Path("loop").c_str()), 0);
  PosixFiles files;
  EXPECT_EQ(files.RemoveDirectory(tree.Path("full")), code::kDirectoryNotEmpty);
  FileIdentity identity;
  EXPECT_EQ(files.Identify(tree.Path("loop"), identity), code::kTooManySymbolicLinks);
  std::unique_ptr<OpenFile> file;
  EXPECT_EQ(files.OpenForReading(tree.Path("loop"), file), code::kTooManySymbolicLinks);
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  // Here the loop is the directory part of the pattern, so the search fails before a name can be
  // matched.
  EXPECT_EQ(files.FindFirst(tree.Path("loop") + "/*.*", attr::kAll, entry, search),
            code::kTooManySymbolicLinks);
}

}  // namespace
}  // namespace sidewise
