// Symbolic links in a real terminal: a link beside a file of the bytes it
// leads to is a pair of unlike kinds, C copies the link itself with its date,
// "=" compares two links by their texts, and Ctrl+PgDn enters a link to a
// directory.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_steps.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

constexpr timespec kLinkTime{1234567890, 123456789};
constexpr timespec kTargetTime{1300000000, 0};

// Dates the name itself, a link as a link.
void Date(const std::string& path, timespec time) {
  const timespec times[2] = {{0, UTIME_OMIT}, time};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

timespec DateOf(const std::string& path) {
  struct stat info{};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mtim;
}

bool Shows(const PtyTerm& term, int row, const std::string& text) {
  return term.Text(row).find(text) != std::string::npos;
}

TEST(Links, ALinkIsComparedAsALinkAndCopiedAsOne) {
  testing::TempTree tree;
  const std::string target = tree.File("left/t", "the same bytes");
  tree.File("left/real/inside.txt", "inside");
  ASSERT_EQ(symlink("t", tree.Path("left/e").c_str()), 0);
  ASSERT_EQ(symlink("real", tree.Path("left/sub").c_str()), 0);
  const std::string file = tree.File("right/e", "the same bytes");
  tree.Dir("right/sub");
  Date(target, kTargetTime);
  Date(tree.Path("left/e"), kLinkTime);
  Date(file, kLinkTime);
  // Rows: . .. e real sub t
  PtyTerm term({.args = {"--no-mouse", tree.Path("left"), tree.Path("right")}});
  BarOnRowWithSafetyOff(term, 8);

  // The link's own date against the file's: one date, unlike kinds.
  ASSERT_TRUE(term.WaitShown([&] {
    return AttrRun(term, 42, 8, 39, kUnlike) && Shows(term, 22, "link to t") &&
           Shows(term, 22, "- left a link, right a file");
  })) << term.Screen();
  EXPECT_EQ(Cells(term, 33, 8, 7), "      1") << "the length of its text";
  term.Char('=');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "= compares a link only with a link"); }))
      << term.Screen();

  term.Char('C');
  ASSERT_TRUE(term.WaitShown([&] {
    return AttrRun(term, 42, 8, 39, kNormal) && Shows(term, 22, "- same date and size");
  })) << term.Screen();
  ASSERT_TRUE(fs::is_symlink(tree.Path("right/e")));
  EXPECT_EQ(fs::read_symlink(tree.Path("right/e")), "t");
  const timespec copied = DateOf(tree.Path("right/e"));
  EXPECT_EQ(copied.tv_sec, kLinkTime.tv_sec);
  EXPECT_EQ(copied.tv_nsec, kLinkTime.tv_nsec);
  EXPECT_EQ(FileContents(target), "the same bytes");

  term.Char('=');
  ASSERT_TRUE(term.WaitShown([&] {
    return Cells(term, 40, 8, 2) == "==" && Shows(term, 22, "- same target");
  })) << term.Screen();

  // A link to a directory is still entered.
  term.Key(VTERM_KEY_DOWN);
  term.Key(VTERM_KEY_DOWN);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "link to real"); })) << term.Screen();
  term.Key(VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL);
  ASSERT_TRUE(term.WaitShown([&] {
    return Shows(term, 2, "left/sub/*.*") && Cells(term, 1, 8, 10) == "inside.txt";
  })) << term.Screen();

  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
