/*
 * Compares the contents of files on disk and checks the verdict and, where two files differ, the
 * position of the first differing byte, counted from 1. Results are turned into short texts, so
 * that one string comparison covers the verdict, the position, the side and the failure code. The
 * cases go from tiny files around a block boundary to sparse files of 4 GiB, and a watch hears the
 * progress and can ask for a stop. One comparer often serves several comparisons in a row, so
 * nothing may carry over from one to the next.
 */
#include "dirmodel/contents_comparison.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "tests/fakes/child_process.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

using testing::TempTree;

// 64 bits wide, because 4 * kGiB is 4294967296 and does not fit in 32.
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

std::string Text(const ContentsResult& result) {
  switch (result.verdict) {
    case ContentsVerdict::kSame: return "same";
    case ContentsVerdict::kDiffer: return "differ at " + std::to_string(result.differAt);
    case ContentsVerdict::kStopped: return "stopped";
    // Leaves the switch for the text below, which needs the side and the code as well.
    case ContentsVerdict::kUnreadable: break;
  }
  return std::string(result.unreadable == Side::kLeft ? "left" : "right") + " unreadable " +
         std::to_string(result.failure);
}

// A file of `size` bytes that holds only a hole, with `bytes` written at `offset`.
std::string SparseFile(const std::string& path, std::int64_t size, std::int64_t offset = -1,
                       const std::string& bytes = "") {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  // Sets the length without writing any data; the part never written reads as zeros.
  EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  // The default offset of -1 means that nothing is written and the whole file stays a hole.
  if (offset >= 0) {
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
  }
  ::close(fd);
  return path;
}

// True when the file system tells the holes of a file (the hole at its start).
bool TellsHoles(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  // A file system that does not report holes gives the end of the file as the first one, and a
  // failure gives -1, so both answer false.
  const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
  ::close(fd);
  return hole == 0;
}

TEST(ContentsComparison, FindsTheFirstDifferingByteInBlocksAndAtTheEnds) {
  TempTree tree;
  const std::string block(64, 'a');  // the comparer below reads 64 bytes at a time
  // 64 + 64 + 4 = 132 bytes, so the last block is a short one and a change in the last byte is
  // found at 132.
  const std::string twoBlocks = block + block + "tail";
  std::string lastByte = twoBlocks;
  lastByte.back() = 'X';
  std::string secondBlock = twoBlocks;
  secondBlock[70] = 'X';
  struct Case {
    const char* what;
    std::string left, right, expected;
  };
  // Where one file is the start of the other, the difference lies one past the shorter end: "abc"
  // against "abcd" differs at 4. A differing byte before that end comes first, as in "abd" against
  // "abcd", which differs at 3.
  const Case cases[] = {
      {"both empty", "", "", "same"},
      {"equal in one block", "abc", "abc", "same"},
      {"equal over blocks", twoBlocks, twoBlocks, "same"},
      {"equal, a whole number of blocks", block + block, block + block, "same"},
      {"the first byte", "xbc", "abc", "differ at 1"},
      {"the last byte", twoBlocks, lastByte, "differ at 132"},
      {"within the second block", secondBlock, twoBlocks, "differ at 71"},
      {"the right one longer", "abc", "abcd", "differ at 4"},
      {"the left one longer", block + "z", block, "differ at 65"},
      {"an empty one", "", "a", "differ at 1"},
      {"an earlier byte before the shorter end", "abd", "abcd", "differ at 3"},
  };
  PosixFiles files;
  ContentsComparer comparer(files, block.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string left = tree.File("left", c.left);
    const std::string right = tree.File("right", c.right);
    EXPECT_EQ(Text(comparer.Compare(left, right)), c.expected);
  }
}

TEST(ContentsComparison, ReadsEachFileOnceInOrderAndStopsWhenAsked) {
  TempTree tree;
  // The 3 extra bytes make the last block a short one, which the progress must count too.
  const std::string contents(5 * 1024 * 1024 + 3, 'q');
  const std::string left = tree.File("left", contents);
  const std::string right = tree.File("right", contents);
  PosixFiles files;
  ContentsComparer comparer(files);
  std::vector<std::int64_t> reached;
  const ContentsWatch watch{[&](std::int64_t bytes) { reached.push_back(bytes); }, {}};
  EXPECT_EQ(Text(comparer.Compare(left, right, watch)), "same");
  ASSERT_FALSE(reached.empty());
  EXPECT_TRUE(std::is_sorted(reached.begin(), reached.end()));
  // No two neighbours are equal, and the values are sorted, so each report is higher than the one
  // before.
  EXPECT_EQ(std::adjacent_find(reached.begin(), reached.end()), reached.end());
  EXPECT_EQ(reached.back(), static_cast<std::int64_t>(contents.size()));

  int asked = 0;
  reached.clear();
  const ContentsWatch stopping{[&](std::int64_t bytes) { reached.push_back(bytes); },
                               [&] { return ++asked > 2; }};
  EXPECT_EQ(Text(comparer.Compare(left, right, stopping)), "stopped");
  EXPECT_EQ(reached.size(), 2u) << "two blocks before the stop";
}

TEST(ContentsComparison, AFileThatHasGoneOrCannotBeReadIsNamedWithItsCode) {
  TempTree tree;
  const std::string present = tree.File("present", "abc");
  const std::string gone = tree.Path("gone");
  PosixFiles files;
  ContentsComparer comparer(files);
  EXPECT_EQ(Text(comparer.Compare(gone, present)), "left unreadable 2");
  EXPECT_EQ(Text(comparer.Compare(present, gone)), "right unreadable 2");
  // A directory is not refused as missing but gets the code that a file without permission gets
  // below.
  EXPECT_EQ(Text(comparer.Compare(present, tree.Dir("directory"))), "right unreadable 5");

  // Permissions do not hold back root, so the refusal is made for the user nobody.
  const std::string locked = tree.File("locked", "abc");
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
  // Run in a child process, so that the change of user does not touch the tests that follow. The
  // child only returns its text; the checks are made here.
  const testing::ChildReport report = testing::RunInChild([&] {
    if (!testing::BecomeNobody()) return std::string("cannot become nobody");
    PosixFiles childFiles;
    ContentsComparer childComparer(childFiles);
    return Text(childComparer.Compare(present, locked)) + ", " +
           Text(childComparer.Compare(locked, present));
  });
  ASSERT_TRUE(report.finished);
  EXPECT_EQ(report.text, "right unreadable 5, left unreadable 5");
}

TEST(ContentsComparison, TwoNamesOfOneFileAreTheSame) {
  TempTree tree;
  const std::string file = tree.File("file", "abc");
  // A hard link is a second name for the same file, so both paths lead to the same bytes.
  std::filesystem::create_hard_link(file, tree.Path("link"));
  PosixFiles files;
  ContentsComparer comparer(files);
  EXPECT_EQ(Text(comparer.Compare(file, tree.Path("link"))), "same");
}

TEST(ContentsComparison, SparseFilesOf4GiBComparePastTheirHoles) {
  TempTree tree;
  const std::string empty = SparseFile(tree.Path("empty"), 4 * kGiB);
  const std::string alsoEmpty = SparseFile(tree.Path("also-empty"), 4 * kGiB);
  // The only byte that is not zero is the very last, at offset 4294967295, so the position counted
  // from 1 is 4294967296, which takes more than 32 bits.
  const std::string lastByte = SparseFile(tree.Path("last"), 4 * kGiB, 4 * kGiB - 1, "x");
  // The data starts at offset 2147483648, which gives position 2147483649, just past what a signed
  // 32-bit number holds.
  const std::string middle = SparseFile(tree.Path("middle"), 4 * kGiB, 2 * kGiB, "data");
  const std::string sameMiddle = SparseFile(tree.Path("same-middle"), 4 * kGiB, 2 * kGiB, "data");
  // Zeros written as data read the same as a hole.
  const std::string zeros =
      SparseFile(tree.Path("zeros"), 4 * kGiB, 2 * kGiB - 4096, std::string(8192, '\0'));
  PosixFiles files;
  ContentsComparer comparer(files);
  int steps = 0;
  const ContentsWatch counting{[&](std::int64_t) { ++steps; }, {}};
  EXPECT_EQ(Text(comparer.Compare(empty, alsoEmpty, counting)), "same");
  // Asked only where the file system reports holes; elsewhere the comparer has to read all 4 GiB
  // and takes many steps.
  if (TellsHoles(empty)) {
    EXPECT_LE(steps, 3) << "the holes were read";
  }
  EXPECT_EQ(Text(comparer.Compare(empty, lastByte)), "differ at 4294967296");
  EXPECT_EQ(Text(comparer.Compare(lastByte, empty)), "differ at 4294967296");
  EXPECT_EQ(Text(comparer.Compare(middle, sameMiddle)), "same");
  EXPECT_EQ(Text(comparer.Compare(empty, middle)), "differ at 2147483649");
  EXPECT_EQ(Text(comparer.Compare(zeros, empty)), "same");
  // The written zeros cover the place where "data" starts, so the first difference is its first
  // letter, not the start of the zeros 4096 bytes earlier.
  EXPECT_EQ(Text(comparer.Compare(zeros, middle)), "differ at 2147483649");
}

}  // namespace
}  // namespace sidewise
