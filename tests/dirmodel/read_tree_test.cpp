#include "dirmodel/read_tree.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dirmodel/orders.h"
#include "tests/fakes/child_process.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::testing {
namespace {

// What a tree's reading gave: the names in the order of the rows ("@" after a
// link), the bytes used and the directories it could not read ("name code").
struct Read {
  std::vector<std::string> names;
  std::int64_t bytes = 0;
  std::vector<std::string> unread;
  MessageCode code = 0;
};

Read ReadOf(const std::string& path) {
  PosixFiles files;
  DirList list;
  list.path = path;
  std::atomic<std::size_t> entries{0};
  const ReadResult result = ReadTree(files, list, entries);
  list.count = result.count;
  SortEntries(list, 1, list.count, SortKey::kName);
  LinkInOrder(list, list.count);
  Read read{{}, list.bytesUsed, {}, result.code};
  for (Slot s = list[0].next; RealForward(list, s); s = list[s].next) {
    read.names.push_back(std::string(list[s].name) + (list[s].link ? "@" : ""));
  }
  for (const UnreadDirectory& unread : list.unread) {
    read.unread.push_back(unread.name + " " + std::to_string(unread.code));
  }
  std::sort(read.unread.begin(), read.unread.end());
  EXPECT_EQ(entries.load(), static_cast<std::size_t>(list.count));
  return read;
}

using Names = std::vector<std::string>;

TEST(ReadTree, ListsEveryEntryByItsPathInNameOrderAndFollowsNoLink) {
  TempTree tree;
  tree.File("a/b.txt", "12");
  tree.File("a/c.dat", "not a txt");
  tree.File("a-b.txt", "123");
  tree.File("a.b/deep/x.txt", "1");
  tree.Dir("empty");
  // A link to a directory above (a loop) and one to a directory beside it.
  std::filesystem::create_directory_symlink("..", tree.Path("a/up"));
  std::filesystem::create_directory_symlink("a", tree.Path("to-a"));

  // The pattern's name part picks the files; every directory stays, and so
  // do links to directories, of the kind of what they point to but never
  // entered; a link's size is the length of its text ("..", "a").
  const Read read = ReadOf(tree.Path() + "/*.txt");
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(read.names, (Names{"a", "a/b.txt", "a/up@", "a-b.txt", "a.b", "a.b/deep",
                               "a.b/deep/x.txt", "empty", "to-a@"}));
  EXPECT_EQ(read.bytes, 6 + 2 + 1);
  EXPECT_TRUE(read.unread.empty());

  EXPECT_EQ(ReadOf(tree.Path() + "/*.*").names.size(), 10U);
  EXPECT_EQ(ReadOf(tree.Path("none") + "/*.*").code, code::kPathNotFound);
}

// Bind mounts need root and a mount table of one's own: skipped without them.
TEST(ReadTree, ReadsADirectoryMetTwiceOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
  TempTree tree;
  tree.File("a/inner.txt", "x");
  tree.Dir("b/again");
  tree.Dir("b/loop");
  const ChildReport report = RunInChild([&]() -> std::string {
    if (std::string why = EnterPrivateMounts(); !why.empty()) return "skip: " + why;
    // "b/again" is "a" a second time, "b/loop" the tree itself: a loop.
    if (mount(tree.Path("a").c_str(), tree.Path("b/again").c_str(), nullptr, MS_BIND, nullptr) !=
            0 ||
        mount(tree.Path().c_str(), tree.Path("b/loop").c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return "skip: no bind mount";
    }
    std::string text;
    for (const std::string& name : ReadOf(tree.Path() + "/*.*").names) text += name + "\n";
    return text;
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("skip: ", 0) == 0) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "a\na/inner.txt\nb\nb/again\nb/loop\n");
}

TEST(ReadTree, ListsADirectoryItCannotReadWithItsMessageAndGoesOn) {
  TempTree tree;
  tree.File("locked/secret.txt", "s");
  tree.File("open/after.txt", "a");
  // Names that can be read but not asked about: each directory below is tried.
  tree.Dir("half/one");
  tree.Dir("half/two");
  ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0), 0);
  ASSERT_EQ(chmod(tree.Path("half").c_str(), 0444), 0);
  // Root reads everything: the reading runs as an unprivileged user.
  const ChildReport report = RunInChild([&]() -> std::string {
    if (geteuid() == 0 && !BecomeNobody()) return "no unprivileged user";
    const Read read = ReadOf(tree.Path() + "/*.*");
    std::string text;
    for (const std::string& name : read.names) text += name + "\n";
    for (const std::string& unread : read.unread) text += "unread " + unread + "\n";
    return text;
  });
  ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0755), 0);
  ASSERT_EQ(chmod(tree.Path("half").c_str(), 0755), 0);
  ASSERT_TRUE(report.finished);
  const std::string denied = " " + std::to_string(code::kAccessDenied) + "\n";
  EXPECT_EQ(report.text, "half\nhalf/one\nhalf/two\nlocked\nopen\nopen/after.txt\nunread half/one" +
                             denied + "unread half/two" + denied + "unread locked" + denied);
}

}  // namespace
}  // namespace sidewise::testing
