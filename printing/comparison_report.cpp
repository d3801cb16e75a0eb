#include "printing/comparison_report.h"

#include <string>

#include "dirmodel/pair_comparisons.h"
#include "dirmodel/pairing.h"
#include "screen/row_look.h"
#include "printing/printout.h"
#include "printing/report_lines.h"

namespace sidewise {

namespace {

constexpr int kHeadingLines = 6;
constexpr int kLastLineOfPage = 57;
constexpr std::uint8_t kRightOnlyIndent = 42;
constexpr std::uint8_t kPathWidth = 40;
constexpr const char* kColumnHeading =
    "FILE NAME      DATE     TIME     SIZE     "
    "FILE NAME      DATE     TIME     SIZE  ";

struct Report {
  ProgramState& state;
  Printout& out;
  std::string dateLine;
  int page = 0;
  int lines = 0;

  void Heading() {
    PageTitleLines(state, out,
                   state.onlyDifferences ? "DIRECTORY COMPARISON: ONLY THE ROWS THAT DIFFER"
                                         : "DIRECTORY COMPARISON",
                   dateLine, ++page);
    out.Centred(PrintablePath(state.left.path), kPathWidth);
    out.Centred(PrintablePath(state.right.path), kPathWidth);
    out.LineEnd();
    out.Text(kColumnHeading);
    out.LineEnd();
    out.LineEnd();
    lines = kHeadingLines;
  }

  void Row(const MergedRow& row) {
    const DirEntry& left = state.left[row.left];
    const DirEntry& right = state.right[row.right];
    switch (row.kind) {
      case RowKind::kBoth: {
        const bool alike = left.stamp == right.stamp && left.size == right.size;
        out.Text(alike ? EntryLine(left) : MarkedEntryLine(left));
        out.Text("   ");
        out.Text(alike ? EntryLine(right) : MarkedEntryLine(right));
        break;
      }
      case RowKind::kLeftOnly:
        out.Text(EntryLine(left));
        break;
      case RowKind::kRightOnly:
        out.Repeat(U' ', kRightOnlyIndent);
        out.Text(EntryLine(right));
        break;
      case RowKind::kNone:
        break;
    }
    out.LineEnd();
  }
};

// True for a row the report prints: every row, or only those that differ
// while the screen shows only differences.
bool Printed(const ProgramState& state, const MergedRow& row) {
  if (!state.onlyDifferences) return true;
  PairedRow pair;
  if (row.kind != RowKind::kRightOnly) pair.left = row.left;
  if (row.kind != RowKind::kLeftOnly) pair.right = row.right;
  return RowIsDifference(state, pair);
}

}  // namespace

void ComparisonReport(ProgramState& state, Platform& platform) {
  Printout out(state, platform);
  Report report{state, out, ReportDateLine(state, platform)};
  Slot l = state.left[0].next;
  Slot r = state.right[0].next;
  while (!out.Failed() && (RealForward(state.left, l) || RealForward(state.right, r))) {
    const MergedRow row = MergeDown(state.left, state.right, l, r);
    if (!Printed(state, row)) continue;
    if (report.lines == 0) report.Heading();
    report.Row(row);
    if (++report.lines > kLastLineOfPage) {
      out.Eject();
      report.lines = 0;
    }
  }
  out.Eject();
  out.Finish();
}

}  // namespace sidewise
