#include "printing/comparison_report.h"

#include <string>

#include "dirmodel/pair_comparisons.h"
#include "dirmodel/pairing.h"
#include "printing/printout.h"
#include "printing/report_lines.h"

namespace sidewise {

namespace {

constexpr int kHeadingLines = 6;
constexpr int kLastLineOfPage = 57;
// The length of the first half of kColumnHeading, so an entry found only on the right starts under
// the second FILE NAME.
constexpr std::uint8_t kRightOnlyIndent = 42;
constexpr std::uint8_t kPathWidth = 40;
constexpr const char* kColumnHeading =
    "FILE NAME      DATE     TIME     SIZE     "
    "FILE NAME      DATE     TIME     SIZE  ";

// How the rows of the listing compared: the figures of its last line.
struct RowCounts {
  int differ = 0;
  int leftOnly = 0;
  int rightOnly = 0;
  int leftNewer = 0;
  int rightNewer = 0;
  int otherSize = 0;
  int contentsDiffer = 0;

  void Add(RowState rowState) {
    ++differ;
    switch (rowState) {
      case RowState::kLeftOnly: ++leftOnly; break;
      case RowState::kRightOnly: ++rightOnly; break;
      case RowState::kLeftNewer: ++leftNewer; break;
      case RowState::kRightNewer: ++rightNewer; break;
      case RowState::kSizeDiffers: ++otherSize; break;
      case RowState::kContentsDiffer: ++contentsDiffer; break;
      default: break;
    }
  }

  [[nodiscard]] std::string Line() const {
    const auto figure = [](int value) { return std::to_string(value); };
    return "DIFFER " + figure(differ) + "   ONLY LEFT " + figure(leftOnly) + ", RIGHT " +
           figure(rightOnly) + "   NEWER LEFT " + figure(leftNewer) + ", RIGHT " +
           figure(rightNewer) + "   SIZE " + figure(otherSize) + "   CONTENTS " +
           figure(contentsDiffer);
  }
};

// A row as the screen finds its state (with the kept comparisons and the date
// tolerance), and whether it differs as the screen counts it: "." and ".."
// never do, whatever their dates, nor in the tree view a pair of directories
// whose dates alone differ.
struct ListedRow {
  MergedRow row;
  RowState state = RowState::kEqual;
  bool differs = false;
};

ListedRow ListRow(const Comparison& comparison, const MergedRow& row) {
  PairedRow pair;
  if (row.kind != RowKind::kRightOnly) pair.left = row.left;
  if (row.kind != RowKind::kLeftOnly) pair.right = row.right;
  return {row, comparison.StateOf(pair), comparison.IsDifference(pair)};
}

// The mark between the halves of a pair: "<" or ">" toward the newer half,
// "*" for the same date with another size, other contents or a file against a
// directory, "=" for contents compared and the same, a blank for an equal pair.
char MarkOf(const ListedRow& listed) {
  if (!listed.differs) return listed.state == RowState::kSameContents ? '=' : ' ';
  switch (listed.state) {
    case RowState::kLeftNewer: return '<';
    case RowState::kRightNewer: return '>';
    default: return '*';
  }
}

struct Report {
  const Comparison& comparison;
  Printout& out;
  std::string dateLine;
  int page = 0;
  int lines = 0;

  void Heading() {
    PageTitleLines(out,
                   comparison.OnlyDifferences() ? "DIRECTORY COMPARISON: ONLY THE ROWS THAT DIFFER"
                                                : "DIRECTORY COMPARISON",
                   dateLine, ++page);
    out.Centred(PrintablePath(comparison.Left().path), kPathWidth);
    out.Centred(PrintablePath(comparison.Right().path), kPathWidth);
    out.LineEnd();
    out.Text(kColumnHeading);
    out.LineEnd();
    out.LineEnd();
    lines = kHeadingLines;
  }

  // Makes room for `count` lines that belong together: the page heading at the
  // top of a page, and a new page when they do not fit on this one.
  void Room(int count) {
    if (lines != 0 && lines + count > kLastLineOfPage + 1) {
      out.Eject();
      lines = 0;
    }
    if (lines == 0) Heading();
  }

  // Ends a line of the page; the page is ejected once it is full.
  void LineDone() {
    out.LineEnd();
    if (++lines > kLastLineOfPage) {
      out.Eject();
      lines = 0;
    }
  }

  void Row(const ListedRow& listed) {
    const MergedRow& row = listed.row;
    const DirEntry& left = comparison.Left()[row.left];
    const DirEntry& right = comparison.Right()[row.right];
    const DirEntry& named = row.kind == RowKind::kRightOnly ? right : left;
    const bool nameAbove = !NameFitsField(named);
    Room(nameAbove ? 2 : 1);
    if (nameAbove) {
      if (row.kind == RowKind::kRightOnly) out.Repeat(U' ', kRightOnlyIndent);
      out.Text(NameLine(named));
      LineDone();
    }
    switch (row.kind) {
      case RowKind::kBoth:
        out.Text(EntryLine(left, out.EntryDates()));
        out.Text(std::string{' ', MarkOf(listed), ' '});
        out.Text(EntryLine(right, out.EntryDates()));
        break;
      case RowKind::kLeftOnly: out.Text(EntryLine(left, out.EntryDates())); break;
      case RowKind::kRightOnly:
        out.Repeat(U' ', kRightOnlyIndent);
        out.Text(EntryLine(right, out.EntryDates()));
        break;
      case RowKind::kNone: break;
    }
    LineDone();
  }

  // The counts, under an empty line where the page has room for both.
  void Counts(const RowCounts& counts) {
    if (lines != 0 && lines + 2 <= kLastLineOfPage + 1) LineDone();
    Room(1);
    out.Text(counts.Line());
    LineDone();
  }
};

}  // namespace

void ComparisonReport(const Comparison& comparison, Printout out) {
  const DirList& left = comparison.Left();
  const DirList& right = comparison.Right();
  Report report{comparison, out, out.DateLine()};
  RowCounts counts;
  bool printedAny = false;
  Slot l = left[0].next;
  Slot r = right[0].next;
  while (!out.Failed() && (RealForward(left, l) || RealForward(right, r))) {
    const ListedRow listed = ListRow(comparison, MergeDown(left, right, l, r));
    if (listed.differs) counts.Add(listed.state);
    // While the screen shows only the rows that differ, so does the listing.
    if (comparison.OnlyDifferences() && !listed.differs) continue;
    report.Row(listed);
    printedAny = true;
  }
  if (printedAny && !out.Failed()) report.Counts(counts);
  out.Eject();
  out.Finish();
}

}  // namespace sidewise
