#include "dirmodel/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix/posix_files.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

using testing::PlacedFiles;
using testing::TempTree;

TEST(SplitPath, CutsAtTheLastSlashAndTheLastPointOfTheName) {
  struct Case {
    std::string path, directory, name, extension;
  };
  const Case cases[] = {
      {"/a/b/readme.txt", "/a/b/", "readme", ".txt"},
      {"/a/archive.tar.gz", "/a/", "archive.tar", ".gz"},
      {"/a/.config", "/a/", ".config", ""},
      {"/a/.config.old", "/a/", ".config", ".old"},
      {"/a/name.", "/a/", "name", "."},
      {"/a.b/c", "/a.b/", "c", ""},
      {"/a/", "/a/", "", ""},
      {"a-very-long-file-name-of-many-characters.extension", "",
       "a-very-long-file-name-of-many-characters", ".extension"},
      {"/a/..", "/a/", "..", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.extension, c.extension);
  }
}

TEST(ParentOfAndLastPart, CutAPathOrATreeRowsNameBeforeItsLastPart) {
  struct Case {
    std::string path, parent, last;
  };
  const Case cases[] = {
      {"a/b/c", "a/b/", "c"},      // a tree row's name
      {"/a/b/", "/a/", "b"},       // a directory part: its "/" at the end passed over
      {"/a", "/", "a"},            {"/", "", ""},
      {"c", "", "c"},              {"", "", ""},
      {"/a/..", "/a/", ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ParentOf(c.path), c.parent);
    EXPECT_EQ(LastPart(c.path), c.last);
  }
}

TEST(CompletePattern, AddsTheMissingNameAndExtension) {
  EXPECT_EQ(CompletePattern("/a/"), "/a/*.*");
  EXPECT_EQ(CompletePattern("/a/b"), "/a/b.*");
  EXPECT_EQ(CompletePattern("/a/*.txt"), "/a/*.txt");
  EXPECT_EQ(CompletePattern("/a/.config"), "/a/.config.*");
  EXPECT_EQ(CompletePattern(""), "*.*");
}

TEST(NormalisePath, TurnsEveryKindOfTypedPathIntoItsSearchPattern) {
  TempTree tree;
  const std::string root = tree.Path();
  const std::string work = tree.Dir("work");
  const std::string home = tree.Dir("home");
  tree.Dir("work/sub");
  tree.Dir("work/.config");
  tree.Dir("work/a*b");
  tree.Dir("work/my.dir");
  tree.Dir("work/docs");
  tree.File("work/notes", "plain");
  tree.File("work/.profile");
  std::filesystem::create_directory_symlink(work + "/sub", work + "/linked");

  PlacedFiles files(work, home);
  struct Case {
    std::string input;
    std::string pattern;
  };
  const Case cases[] = {
      {"", work + "/*.*"},                       // all of the current directory
      {".", work + "/*.*"},
      {"..", root + "/*.*"},
      {"sub", work + "/sub/*.*"},                // an existing directory
      {"sub/", work + "/sub/*.*"},
      {"sub/..", work + "/*.*"},
      {"./sub/../sub/.", work + "/sub/*.*"},
      {"sub//x.c", work + "/sub/x.c"},
      {"linked", work + "/linked/*.*"},          // a link to a directory
      {work + "/sub", work + "/sub/*.*"},        // absolute
      {"~", home + "/*.*"},
      {"~/", home + "/*.*"},
      {"~/missing", home + "/missing.*"},
      {"~x", work + "/~x.*"},                    // only "~" and "~/" mean home
      {"*.txt", work + "/*.txt"},                // a pattern
      {"sub/a?c", work + "/sub/a?c.*"},
      {"missing", work + "/missing.*"},          // no such entry: a pattern of its name
      {"Sub", work + "/Sub.*"},                  // case counts
      {"notes", work + "/notes/*.*"},            // a plain file is taken as a directory
      {".config", work + "/.config/*.*"},        // a hidden directory is found
      {".profile", work + "/.profile/*.*"},
      {"a*b", work + "/a*b.*"},                  // a directory named like a pattern ...
      {"a*b/", work + "/a*b/*.*"},               // ... read whole with a final "/"
      {"my.dir", work + "/my.dir"},              // a directory with an extension: itself
      {"my.dir/", work + "/my.dir/*.*"},
      {"docs.txt", work + "/docs/*.*"},          // the name alone names a directory
      {"/", "/*.*"},
      {"/..", "/*.*"},
      {"..txt", work + "/..txt"},                // a name part of dots names no directory
      {"...", work + "/..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    EXPECT_EQ(NormalisePath(files, c.input), c.pattern);
  }
}

TEST(NamesNothing, RefusesOnlyAPlainLastPartThatMatchesNothing) {
  TempTree tree;
  const std::string work = tree.Dir("work");
  tree.Dir("work/sub");
  tree.Dir("work/docs");
  tree.File("work/notes.txt");
  tree.File("work/plain");
  PlacedFiles files(work, work);
  struct Case {
    std::string input;
    bool nothing;
  };
  const Case cases[] = {
      {"bakup", true},          // a mistyped directory
      {"none.txt", true},
      {"sub/missing", true},
      {"", false},
      {"..", false},
      {"sub", false},
      {"notes", false},         // notes.* matches notes.txt
      {"notes.txt", false},
      {"plain", false},         // an existing file: taken as a directory, as ever
      {"docs.txt", false},      // the name alone names a directory
      {"*.none", false},        // a pattern may match nothing
      {"sub/x?", false},
      {"gone/x", false},        // a missing directory is for the read to report
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    EXPECT_EQ(NamesNothing(files, c.input, NormalisePath(files, c.input)), c.nothing);
  }
}

TEST(NormalisePath, StartsARelativePathInTheRootWhenThatIsTheCurrentDirectory) {
  PlacedFiles files("/", "/");
  EXPECT_EQ(NormalisePath(files, "tmp-sidewise-no-such-name"), "/tmp-sidewise-no-such-name.*");
}

}  // namespace
}  // namespace sidewise
