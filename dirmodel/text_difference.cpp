/*
 * Holds two texts, compares them by lines and turns the changes found into aligned rows and a
 * summary. Compare derives all of this from the texts and the blanks setting and runs whenever one
 * of them is set or changed, so rows and change indexes from before no longer hold. TakeAcross
 * replaces bytes in one text and records what stood there; TakeBack restores from the newest
 * record. ChangedSpanOf works apart from this, on two single lines.
 */
#include "dirmodel/text_difference.h"

#include <algorithm>
#include <utility>

#include "dirmodel/size_text.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return WithThousands(static_cast<std::int64_t>(count)) + " " +
         std::string(count == 1 ? one : many);
}

// The offset in the text of a line, or the text's end past its last line.
std::size_t OffsetOfLine(const std::string& text, const std::vector<TextLine>& lines,
                         std::size_t line) {
  return line < lines.size() ? lines[line].start : text.size();
}

// True when the line ends of the texts' equal rows differ anywhere.
bool EndsDiffer(const TextDifference& difference) {
  for (const DiffRow& row : difference.Rows()) {
    // Equal rows have a line on both sides; a removed or added row has kNoLine on one, which is no
    // index into the lines.
    if (row.kind != RowKind::kEqual) continue;
    if (difference.Lines(Side::kLeft)[row.left].endBytes !=
        difference.Lines(Side::kRight)[row.right].endBytes) {
      return true;
    }
  }
  return false;
}

}  // namespace

TextDifference::TextDifference(std::string left, std::string right)
    : left_(std::move(left)), right_(std::move(right)) {
  Compare();
}

void TextDifference::SetIgnoreBlanks(bool ignore) {
  ignoreBlanks_ = ignore;
  Compare();
}

// `line` must be an index of that side's lines, not kNoLine. The view points into the kept text,
// so it must not outlive a TakeAcross or TakeBack.
std::string_view TextDifference::LineText(Side side, std::size_t line) const {
  const TextLine& at = Lines(side)[line];
  return std::string_view(Text(side)).substr(at.start, at.length);
}

void TextDifference::Compare() {
  leftLines_ = SplitLines(left_);
  rightLines_ = SplitLines(right_);
  const LineDiff diff = DiffLines(left_, leftLines_, right_, rightLines_, ignoreBlanks_);
  failed_ = diff.failed;
  changes_ = diff.changes;
  rows_.clear();
  // As many rows as the left's lines, less those a change replaces, plus its longer side.
  std::size_t rowCount = leftLines_.size();
  for (const LineChange& change : changes_) {
    rowCount += std::max(change.leftCount, change.rightCount) - change.leftCount;
  }
  rows_.reserve(rowCount);
  firstRows_.clear();
  std::size_t left = 0;
  std::size_t right = 0;
  const auto equalUpTo = [&](std::size_t leftEnd) {
    while (left < leftEnd) {
      rows_.push_back(DiffRow{static_cast<std::uint32_t>(left++),
                              static_cast<std::uint32_t>(right++), 0, RowKind::kEqual});
    }
  };
  for (std::size_t index = 0; index < changes_.size(); ++index) {
    const LineChange& change = changes_[index];
    equalUpTo(change.leftStart);
    firstRows_.push_back(rows_.size());
    const std::size_t both = std::min(change.leftCount, change.rightCount);
    for (std::size_t i = 0; i < std::max(change.leftCount, change.rightCount); ++i) {
      DiffRow row;
      row.change = static_cast<std::uint32_t>(index);
      if (i < change.leftCount) row.left = static_cast<std::uint32_t>(change.leftStart + i);
      if (i < change.rightCount) row.right = static_cast<std::uint32_t>(change.rightStart + i);
      // With 2 lines on the left and 3 on the right, rows 0 and 1 are kChanged and row 2 is kAdded
      // with no left line.
      row.kind = i < both ? RowKind::kChanged
                 : i < change.leftCount ? RowKind::kRemoved
                                        : RowKind::kAdded;
      rows_.push_back(row);
    }
    left = change.leftStart + change.leftCount;
    right = change.rightStart + change.rightCount;
  }
  equalUpTo(leftLines_.size());
  // Last, since the summary reads changes_ and, through EndsDiffer, the new rows.
  summary_ = SummaryNow();
}

std::string TextDifference::SummaryNow() const {
  if (changes_.empty()) {
    if (left_ == right_) return "no differences";
    if (EndsDiffer(*this)) return "differ only in line ends";
    return "differ only in blanks";
  }
  // A replaced line counts on both sides: 2 left lines against 3 right ones read "1 change, 3
  // lines added, 2 removed".
  std::size_t added = 0;
  std::size_t removed = 0;
  for (const LineChange& change : changes_) {
    added += change.rightCount;
    removed += change.leftCount;
  }
  std::string summary = Counted(changes_.size(), "change", "changes") + ", " +
                        Counted(added, "line added", "lines added") + ", " +
                        WithThousands(static_cast<std::int64_t>(removed)) + " removed";
  if (EndsDiffer(*this)) summary += ", line ends differ";
  return summary;
}

bool TextDifference::TakeAcross(std::size_t change, Side from) {
  if (change >= changes_.size()) return false;
  const LineChange& at = changes_[change];
  const bool leftward = from == Side::kRight;
  const std::string& source = leftward ? right_ : left_;
  const std::vector<TextLine>& sourceLines = leftward ? rightLines_ : leftLines_;
  std::string& target = leftward ? left_ : right_;
  const std::vector<TextLine>& targetLines = leftward ? leftLines_ : rightLines_;
  const std::size_t sourceStart = leftward ? at.rightStart : at.leftStart;
  const std::size_t sourceCount = leftward ? at.rightCount : at.leftCount;
  const std::size_t targetStart = leftward ? at.leftStart : at.rightStart;
  const std::size_t targetCount = leftward ? at.leftCount : at.rightCount;

  const std::size_t sourceFrom = OffsetOfLine(source, sourceLines, sourceStart);
  // Ending at the start of the line after the change takes the line ends along. A side with no
  // lines gives an empty range, so taking from it deletes and taking to it inserts.
  const std::size_t sourceTo = OffsetOfLine(source, sourceLines, sourceStart + sourceCount);
  const std::size_t targetFrom = OffsetOfLine(target, targetLines, targetStart);
  const std::size_t targetTo = OffsetOfLine(target, targetLines, targetStart + targetCount);
  std::string taken = source.substr(sourceFrom, sourceTo - sourceFrom);
  // Lines taken to the end of a text that had no last line end before
  // lines that follow them: the line they now stand before must stay a line.
  if (targetTo < target.size() && !taken.empty() && taken.back() != '\n') taken.push_back('\n');
  // Built before the replace, while the old bytes still stand, but after a line feed may have been
  // added, so that the length matches what goes in.
  TakenChange record{leftward ? Side::kLeft : Side::kRight, targetFrom,
                     target.substr(targetFrom, targetTo - targetFrom), taken.size()};
  target.replace(targetFrom, targetTo - targetFrom, taken);
  taken_.push_back(std::move(record));
  // Fills changes_ and both line lists anew, so `at` and what it refers to must not be used past
  // here.
  Compare();
  return true;
}

// A record's offset fits the text only as it stood right after its own change, so records are
// undone from the newest back.
bool TextDifference::TakeBack() {
  if (taken_.empty()) return false;
  const TakenChange last = std::move(taken_.back());
  taken_.pop_back();
  (last.changed == Side::kLeft ? left_ : right_).replace(last.offset, last.length, last.before);
  Compare();
  return true;
}

// For "cat" and "cart" the start is 2 and the tail 1, which leaves nothing on the left and "r" on
// the right.
ChangedSpan ChangedSpanOf(std::string_view left, std::string_view right) {
  std::size_t from = 0;
  while (from < left.size() && from < right.size()) {
    const std::size_t length = CharLength(left, from);
    if (length != CharLength(right, from) || left.substr(from, length) != right.substr(from, length)) {
      break;
    }
    from += length;
  }
  // The common end, counted back by bytes, then moved forward to a whole
  // character of both lines.
  std::size_t tail = 0;
  while (tail < left.size() - from && tail < right.size() - from &&
         left[left.size() - 1 - tail] == right[right.size() - 1 - tail]) {
    ++tail;
  }
  // The bytes C3 A9 and C5 A9 share only the last, a continuation byte, so the tail drops from 1
  // to 0. Tail bytes are alike on both sides, so testing the left is enough.
  while (tail > 0 && (static_cast<unsigned char>(left[left.size() - tail]) & 0xC0) == 0x80) {
    --tail;
  }
  return ChangedSpan{from, tail, tail};
}

}  // namespace sidewise
