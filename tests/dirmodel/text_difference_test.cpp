// Two texts aligned row by row by libgit2's diff, the head line's words, and
// changes taken across and back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dirmodel/text_difference.h"

namespace sidewise {
namespace {

// The rows as "=a|a" (alike), "~a|b" (changed), "-a|" (left alone), "+|b" (right alone).
std::vector<std::string> RowsOf(const TextDifference& difference) {
  std::vector<std::string> rows;
  for (const DiffRow& row : difference.Rows()) {
    const char kind = row.kind == RowKind::kEqual     ? '='
                      : row.kind == RowKind::kChanged ? '~'
                      : row.kind == RowKind::kRemoved ? '-'
                                                      : '+';
    std::string text(1, kind);
    // A row that stands on one side alone holds kNoLine for the other, which is no index to pass
    // to LineText; the "|" is added either way, so "-c|" and "+|a" still show which side is empty.
    if (row.left != DiffRow::kNoLine) text += difference.LineText(Side::kLeft, row.left);
    text += "|";
    if (row.right != DiffRow::kNoLine) text += difference.LineText(Side::kRight, row.right);
    rows.push_back(text);
  }
  return rows;
}

struct PairCase {
  const char* name;
  std::string left;
  std::string right;
  bool ignoreBlanks;
  // A change is a run of neighbouring unequal rows, while lines are counted by side: a changed
  // line is one added and one removed, and the moved block "x", "y" gives two runs, two lines
  // removed at the top and two added at the end.
  std::string summary;
  std::vector<std::string> rows;
};

TEST(TextDifference, AlignsTheLinesOfEachKindOfPair) {
  const std::vector<PairCase> cases = {
      {"one changed line", "a\nb\nc\n", "a\nB\nc\n", false,
       "1 change, 1 line added, 1 removed", {"=a|a", "~b|B", "=c|c"}},
      {"an insertion at the start", "b\nc\n", "a\nb\nc\n", false,
       "1 change, 1 line added, 0 removed", {"+|a", "=b|b", "=c|c"}},
      {"a deletion at the end", "a\nb\nc\n", "a\nb\n", false, "1 change, 0 lines added, 1 removed",
       {"=a|a", "=b|b", "-c|"}},
      {"a moved block", "x\ny\na\nb\nc\n", "a\nb\nc\nx\ny\n", false,
       "2 changes, 2 lines added, 2 removed", {"-x|", "-y|", "=a|a", "=b|b", "=c|c", "+|x", "+|y"}},
      {"only blanks, counted", "a b\nc\n", "a  b\nc\n", false, "1 change, 1 line added, 1 removed",
       {"~a b|a  b", "=c|c"}},
      {"only blanks, ignored", "a b\nc\n", "a  b\nc\n", true, "differ only in blanks",
       {"=a b|a  b", "=c|c"}},
      {"only line ends", "a\r\nb\r\n", "a\nb\n", false, "differ only in line ends",
       {"=a|a", "=b|b"}},
      {"a change and some line ends", "a\r\nb\n", "a\nc\n", false,
       "1 change, 1 line added, 1 removed, line ends differ", {"=a|a", "~b|c"}},
      {"no last line end", "a\nb", "a\nb\n", false, "1 change, 1 line added, 1 removed",
       {"=a|a", "~b|b"}},
      {"an empty file", "", "a\nb\n", false, "1 change, 2 lines added, 0 removed", {"+|a", "+|b"}},
      {"the same texts", "a\n", "a\n", false, "no differences", {"=a|a"}},
  };
  for (const PairCase& each : cases) {
    SCOPED_TRACE(each.name);
    TextDifference difference(each.left, each.right);
    // Set once the texts are already in place, so the summary and the rows read below must follow
    // a setting that changes later.
    if (each.ignoreBlanks) difference.SetIgnoreBlanks(true);
    EXPECT_FALSE(difference.Failed());
    EXPECT_EQ(difference.Summary(), each.summary);
    EXPECT_EQ(RowsOf(difference), each.rows);
  }
}

TEST(TextDifference, TakingEveryChangeAcrossMakesTheTextsOneAndTakingBackRestoresThem) {
  // The only "\r\n" is on "b", which has no equal line on the right. An equal line with another
  // end is no change, so it would never be taken across and the texts would stay unequal.
  const std::string left = "x\ny\na\nb\r\nc\nlast";
  const std::string right = "a\nB\nc\nx\ny\nmore\n";
  for (const Side from : {Side::kLeft, Side::kRight}) {
    SCOPED_TRACE(from == Side::kLeft ? "to the right" : "to the left");
    TextDifference difference(left, right);
    std::size_t taken = 0;
    while (!difference.Changes().empty()) {
      // Always index 0: a change taken leaves the list, and the next one moves to the front.
      ASSERT_TRUE(difference.TakeAcross(0, from));
      // Bounds the loop, which would run forever if a take left its change in the list; the tenth
      // take fails the test.
      ASSERT_LT(++taken, 10u);
    }
    EXPECT_EQ(difference.Text(Side::kLeft), difference.Text(Side::kRight));
    EXPECT_EQ(difference.Text(from), from == Side::kLeft ? left : right);
    // The condition does the work: TakeBack is called until it returns false, when nothing is left
    // to restore.
    while (difference.TakeBack()) {
    }
    EXPECT_EQ(difference.Text(Side::kLeft), left);
    EXPECT_EQ(difference.Text(Side::kRight), right);
  }
}

TEST(TextDifference, TakesOneChangeAloneKeepingEachLinesOwnEnd) {
  // "a" and "c" differ only in their ends and count as equal, which leaves b/B as change 0 and d/D
  // as change 1.
  TextDifference difference("a\r\nb\r\nc\r\nd\r\n", "a\nB\nc\nD\n");
  ASSERT_EQ(difference.Changes().size(), 2u);
  ASSERT_TRUE(difference.TakeAcross(1, Side::kLeft));
  // "d" brings its "\r\n" along, and the untouched lines keep "\n".
  EXPECT_EQ(difference.Text(Side::kRight), "a\nB\nc\nd\r\n");
  EXPECT_EQ(difference.Changes().size(), 1u);
  ASSERT_TRUE(difference.TakeAcross(0, Side::kRight));
  EXPECT_EQ(difference.Text(Side::kLeft), "a\r\nB\nc\r\nd\r\n");
  // Both changes are taken by now, so the index is out of range and must be refused with false.
  EXPECT_FALSE(difference.TakeAcross(5, Side::kRight));
}

TEST(TextDifference, TheChangedSpanOfALineKeepsWholeCharacters) {
  struct SpanCase {
    const char* left;
    const char* right;
    // The bytes alike at the start, then those alike at each end, which never overlap the start:
    // "hello world" shares 6 and then only 5 of " world", as 6 + 5 is its whole length. For the
    // accented pair the shared byte c3 is left out, giving 3 and not 4.
    ChangedSpan span;
  };
  const std::vector<SpanCase> cases = {
      {"hello world", "hello there world", {6, 5, 5}},
      {"caf\xc3\xa9!", "caf\xc3\xa8!", {3, 1, 1}},  // é and è share their last byte's start
      {"abc", "abc", {3, 0, 0}},
      {"", "x", {0, 0, 0}},
  };
  for (const SpanCase& each : cases) {
    SCOPED_TRACE(std::string(each.left) + " | " + each.right);
    const ChangedSpan span = ChangedSpanOf(each.left, each.right);
    EXPECT_EQ(span.from, each.span.from);
    EXPECT_EQ(span.leftTail, each.span.leftTail);
    EXPECT_EQ(span.rightTail, each.span.rightTail);
  }
}

TEST(LooksBinary, ANulByteOrMostlyInvalidBytesMakeABinaryText) {
  EXPECT_FALSE(LooksBinary("plain text\n"));
  EXPECT_FALSE(LooksBinary("caf\xc3\xa9 and one bad \xff byte\n"));
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold only "a".
  EXPECT_TRUE(LooksBinary(std::string("a\0b", 3)));
  EXPECT_TRUE(LooksBinary(std::string(64, '\xff')));
  // A NUL past the first 8 KiB does not count.
  EXPECT_FALSE(LooksBinary(std::string(8192, 'a') + std::string(1, '\0')));
}

}  // namespace
}  // namespace sidewise
