// The exclude patterns: by name or by path, directories only, and what they
// leave out of the reads of a directory and of a tree.

#include "dirmodel/exclude_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "dirmodel/read_tree.h"
#include "platform/posix/posix_files.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::testing {
namespace {

TEST(ExcludePatterns, MatchTheNameOrThePathAndATrailingSlashOnlyDirectories) {
  struct Case {
    const char* pattern;
    const char* path;
    bool directory;
    bool out;
  };
  // A pattern without an inner "/" is held against the last part of the path, at any depth. An
  // inner or leading "/" ties it to the whole path from the top, so "/top.txt" misses
  // "sub/top.txt". A trailing "/" does not tie it to the top: "build/" still matches "a/build",
  // but only as a directory.
  const Case cases[] = {
      {".git", ".git", true, true},
      {".git", "sub/deeper/.git", true, true},
      {".git", "sub/.gitignore", false, false},
      {"*.o", "main.o", false, true},
      {"*.o", "src/lib/x.o", false, true},
      {"*.o", "x.obj", false, false},
      {"build/", "build", true, true},
      {"build/", "build", false, false},   // a file of that name stays
      {"build/", "a/build", true, true},
      {"docs/*.pdf", "docs/a.pdf", false, true},
      {"docs/*.pdf", "docs/sub/a.pdf", false, false},  // "*" stops at "/"
      {"docs/*.pdf", "other/docs/a.pdf", false, false},  // the path from the side
      {"docs/*.pdf", "a.pdf", false, false},
      {"/top.txt", "top.txt", false, true},
      {"/top.txt", "sub/top.txt", false, false},
      {"node_modules", "web/node_modules", true, true},
      {"[ab]?.txt", "b1.txt", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.path);
    EXPECT_EQ(ExcludePatterns({c.pattern}).LeavesOut(c.path, c.directory), c.out);
  }
  EXPECT_FALSE(ExcludePatterns().LeavesOut("anything", false));
  EXPECT_EQ(ExcludePatterns({"", "/", "a"}).Count(), 1u) << "empty patterns name nothing";
}

// Reads slots 1 to count directly instead of following the links, and sorts the names, so the
// result does not depend on the order in which the file system lists them.
std::vector<std::string> NamesOf(const DirList& list, Slot count) {
  std::vector<std::string> names;
  for (Slot slot = 1; slot <= count; ++slot) names.emplace_back(list[slot].name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExcludePatterns, LeaveEntriesOutOfTheReadsAtEveryDepthAndAreNotReadBelow) {
  TempTree tree;
  tree.File("side/keep.txt");
  tree.File("side/main.o");
  tree.File("side/.git/config");
  tree.File("side/src/deep/lib.o");
  tree.File("side/src/deep/lib.c");
  tree.File("side/docs/a.pdf");
  tree.File("side/docs/a.txt");
  tree.File("side/build/out.bin");
  tree.File("side/src/build");  // a file: "build/" names directories only
  const ExcludePatterns leaveOut({".git", "*.o", "build/", "docs/*.pdf"});
  PosixFiles files;
  {
    DirList list;
    list.path = tree.Path("side") + "/*";
    std::atomic<std::size_t> read{0};
    const ReadResult result = ReadTree(files, list, read, {}, leaveOut);
    EXPECT_EQ(NamesOf(list, result.count),
              (std::vector<std::string>{"docs", "docs/a.txt", "keep.txt", "src", "src/build",
                                        "src/deep", "src/deep/lib.c"}));
  }
  {
    DirList list;
    list.path = tree.Path("side") + "/*.*";
    ReserveSlots(list, 16);
    // The same patterns on a single level: "main.o", ".git" and "build" are gone. Unlike the tree,
    // this read also lists "." and "..", which the patterns leave in place.
    const ReadResult result = ReadDirectory(files, list, {}, leaveOut);
    EXPECT_EQ(NamesOf(list, result.count),
              (std::vector<std::string>{".", "..", "docs", "keep.txt", "src"}));
  }
}

}  // namespace
}  // namespace sidewise::testing
