#pragma once
// Two texts side by side as the difference view shows them: their lines
// aligned row by row by their changes, the counts of the head line, and a
// change taken across from one text to the other (and taken back).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dirmodel/dir_list.h"
#include "dirmodel/line_diff.h"

namespace sidewise {

// How a row of the view compares.
enum class RowKind : std::uint8_t {
  kEqual,    // a line on each side, alike
  kChanged,  // a line on each side, one replacing the other
  kRemoved,  // a line of the left text alone
  kAdded,    // a line of the right text alone
};

// One row: the index of its line on each side (kNoLine where the side is
// blank). Small, as a large pair has millions (and under 4 Gi lines).
struct DiffRow {
  static constexpr std::uint32_t kNoLine = static_cast<std::uint32_t>(-1);
  std::uint32_t left = kNoLine;
  std::uint32_t right = kNoLine;
  std::uint32_t change = 0;  // the index of its change (for a row of one)
  RowKind kind = RowKind::kEqual;
};

// What a change took across, for taking it back: the bytes it replaced.
struct TakenChange {
  Side changed = Side::kRight;  // the side whose text it changed
  std::size_t offset = 0;       // where in that text
  std::string before;           // the bytes that stood there
  std::size_t length = 0;       // the bytes that stand there now
};

class TextDifference {
 public:
  TextDifference(std::string left, std::string right);

  // Compares the texts again, lines that differ only in blanks alike or not.
  void SetIgnoreBlanks(bool ignore);
  [[nodiscard]] bool IgnoreBlanks() const { return ignoreBlanks_; }

  [[nodiscard]] const std::string& Text(Side side) const {
    return side == Side::kLeft ? left_ : right_;
  }
  [[nodiscard]] const std::vector<TextLine>& Lines(Side side) const {
    return side == Side::kLeft ? leftLines_ : rightLines_;
  }
  // The bytes of a line without its end.
  [[nodiscard]] std::string_view LineText(Side side, std::size_t line) const;
  [[nodiscard]] const std::vector<DiffRow>& Rows() const { return rows_; }
  [[nodiscard]] const std::vector<LineChange>& Changes() const { return changes_; }
  // The first row of each change.
  [[nodiscard]] std::size_t FirstRowOf(std::size_t change) const { return firstRows_.at(change); }
  [[nodiscard]] bool Failed() const { return failed_; }

  // The head line's words: "3 changes, 12 lines added, 4 removed", "no
  // differences", "differ only in line ends", "differ only in blanks", with
  // ", line ends differ" after the counts where only some lines' ends do.
  [[nodiscard]] const std::string& Summary() const { return summary_; }

  // Makes the other side hold this side's lines of the change; true when it did.
  bool TakeAcross(std::size_t change, Side from);
  // Takes the last change taken across back; false when none is left.
  bool TakeBack();
  [[nodiscard]] const std::vector<TakenChange>& Taken() const { return taken_; }

 private:
  void Compare();
  [[nodiscard]] std::string SummaryNow() const;

  std::string left_;
  std::string right_;
  std::vector<TextLine> leftLines_;
  std::vector<TextLine> rightLines_;
  bool ignoreBlanks_ = false;
  bool failed_ = false;
  std::vector<LineChange> changes_;
  std::vector<DiffRow> rows_;
  std::vector<std::size_t> firstRows_;
  std::vector<TakenChange> taken_;
  std::string summary_;
};

// Cuts a changed row's lines to what differs: the bytes from `from` to the
// end less `tail` differ on both sides (a common start and end left out,
// whole characters kept).
struct ChangedSpan {
  std::size_t from = 0;
  std::size_t leftTail = 0;  // the left line's bytes past the span
  std::size_t rightTail = 0;
};
[[nodiscard]] ChangedSpan ChangedSpanOf(std::string_view left, std::string_view right);

}  // namespace sidewise
