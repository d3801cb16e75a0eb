#include "screen/frame.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {

// Code page 437 line characters of the frame and the labels.
constexpr std::uint8_t kDoubleHorizontal = 0xCD;
constexpr std::uint8_t kDoubleVertical = 0xBA;
constexpr std::uint8_t kTopLeft = 0xC9;
constexpr std::uint8_t kTopRight = 0xBB;
constexpr std::uint8_t kBottomLeft = 0xC8;
constexpr std::uint8_t kBottomRight = 0xBC;
constexpr std::uint8_t kTeeUp = 0xCA;    // ╩
constexpr std::uint8_t kTeeDown = 0xCB;  // ╦
constexpr std::uint8_t kDivider = 0xB3;

// Writes `count` copies of a code page 437 character at the cursor position.
void WriteCp437(ProgramState& state, int column, int row, std::uint8_t code, int count = 1) {
  state.screen.MoveCursor(column, row);
  state.screen.WriteText(Cp437(code, static_cast<std::size_t>(count)));
}

void WriteAt(ProgramState& state, int column, int row, const std::string& text) {
  state.screen.MoveCursor(column, row);
  state.screen.WriteText(text);
}

void WritePath(ProgramState& state, const std::string& path, int halfStart) {
  const Layout& layout = state.layout;
  // A path gets at most this many cells of its half of row 2, so that it always
  // starts inside its half and a gap stays between the two.
  const int pathCells = layout.pathHalf - 2;
  // Shown as names are: a character of two columns in two cells, a mark in
  // the cell of its character; a path too long keeps its last whole clusters.
  auto [text, length] = FitCells(path, static_cast<std::size_t>(std::max(pathCells, 0)));
  if (length < CellWidth(path)) {
    const auto [end, used] = FitCellsFromEnd(path, static_cast<std::size_t>(std::max(pathCells - 3, 0)));
    text = "..." + end;
    length = used + 3;
  }
  WriteAt(state, (layout.pathHalf - static_cast<int>(length)) / 2 + halfStart, layout.pathRow, text);
}

// Draws one framed label: a box of three rows whose line on the frame side
// joins the frame line (or turns at the screen's edge).
void DrawLabel(ProgramState& state, const LabelPlace& label) {
  const int width = label.boxLast - label.boxFirst + 1;
  // The SCROLL box covers columns 1 to 8, which leaves six inner cells, just the length of its
  // text.
  const int inner = width - 2;
  const bool atLeftEdge = label.boxFirst == kLeftColumn;
  const bool atRightEdge = label.boxLast == state.layout.columns;
  const int above = label.row - 1;
  const int below = label.row + 1;
  // The box draws its outer side in full, but on the frame side only the two ends, because the
  // frame line already runs between them. An end at the screen's edge becomes a corner, as no line
  // goes on beyond it; elsewhere it is a tee.
  if (label.top) {
    WriteCp437(state, label.boxFirst, above, kTopLeft);
    WriteCp437(state, label.boxFirst + 1, above, kDoubleHorizontal, inner);
    WriteCp437(state, label.boxLast, above, kTopRight);
    WriteCp437(state, label.boxFirst, below, atLeftEdge ? kBottomLeft : kTeeUp);
    WriteCp437(state, label.boxLast, below, atRightEdge ? kBottomRight : kTeeUp);
  } else {
    WriteCp437(state, label.boxFirst, above, atLeftEdge ? kTopLeft : kTeeDown);
    WriteCp437(state, label.boxLast, above, atRightEdge ? kTopRight : kTeeDown);
    WriteCp437(state, label.boxFirst, below, kBottomLeft);
    WriteCp437(state, label.boxFirst + 1, below, kDoubleHorizontal, inner);
    WriteCp437(state, label.boxLast, below, kBottomRight);
  }
  WriteCp437(state, label.boxFirst, label.row, kDoubleVertical);
  WriteCp437(state, label.boxLast, label.row, kDoubleVertical);
  WriteAt(state, label.FirstText(), label.row, label.text);
}

constexpr std::uint8_t kFrameAttr = 0x07;  // the frame's light grey on black

}  // namespace

std::string HelpLabelText(const ProgramState& state) {
  std::string text = "Press F1 For Help";
  if (state.comparison.OnlyDifferences()) {
    // The directory rows above the differences in the tree view are no differences.
    const std::size_t differ = state.rows.size() - state.comparison.HeaderRows();
    text = WithThousands(static_cast<std::int64_t>(differ)) + " of " +
           WithThousands(static_cast<std::int64_t>(state.comparison.AllRows())) + " differ";
  }
  if (!state.comparison.Filter().empty()) text += "; filtered: " + state.comparison.Filter();
  // What the sides leave out, while anything does.
  const std::size_t patterns = state.comparison.Excludes().Count();
  if (patterns > 0) {
    text += "; " + std::to_string(patterns) + (patterns == 1 ? " pattern" : " patterns") +
            " left out";
  }
  return text;
}

void DrawHelpLabel(ProgramState& state) {
  const Layout& layout = state.layout;
  // Between the SCROLL and PAGE boxes of the top line.
  const int from = 10;
  const int to = layout.columns - 9;
  const auto room = static_cast<std::size_t>(to - from + 1);
  state.screen.PutText(from, layout.helpRow, std::u32string(room, U' '), kFrameAttr);
  // A filter's text is the user's: cut by cells, never inside a character.
  const auto [text, cells] = FitCells(HelpLabelText(state), room);
  const int column = state.comparison.OnlyDifferences() || !state.comparison.Excludes().Empty() ||
                             !state.comparison.Filter().empty()
                         ? (layout.columns - static_cast<int>(cells)) / 2
                         : layout.helpColumn;
  state.screen.PutText(column, layout.helpRow, CellChars(text), kFrameAttr);
}

void DrawFrame(ProgramState& state) {
  const Layout& layout = state.layout;
  const int divider = layout.dividerColumn;
  state.screen.SetTextColours(7, 0);
  state.screen.ClearScreen();
  WriteAt(state, layout.titleColumn, layout.titleRow, "SIDEWISE");
  WritePath(state, state.left.path, 0);
  WritePath(state, state.right.path, layout.pathHalf);
  DrawHelpLabel(state);

  WriteCp437(state, 1, layout.upperLine, kDoubleHorizontal, layout.columns);
  WriteCp437(state, divider, layout.upperLine, 0xB8);      // ╕
  WriteCp437(state, divider + 1, layout.upperLine, 0xD5);  // ╒
  for (int row = kFirstListRow; row <= layout.lastListRow; ++row) {
    WriteCp437(state, divider, row, kDivider);
    WriteCp437(state, divider + 1, row, kDivider);
  }
  WriteCp437(state, 1, layout.lowerLine, kDoubleHorizontal, layout.columns);
  WriteCp437(state, divider, layout.lowerLine, 0xBE);      // ╛
  WriteCp437(state, divider + 1, layout.lowerLine, 0xD4);  // ╘

  // Comes after both lines, because the labels write their tees and corners into them.
  if (state.mousePresent) DrawMouseLabels(state);

  for (const int column : {layout.leftStatusLabel, layout.rightStatusLabel}) {
    WriteAt(state, column, layout.statusRow, "FILES FOUND");
    WriteAt(state, column, layout.statusRow + 1, "BYTES USED");
    WriteAt(state, column, layout.statusRow + 2, "BYTES FREE");
  }
  const int last = layout.columnWidth - 1;
  // The window's bounds are passed counting from 0, one less than the layout's columns and rows:
  // at 80 columns the halves are 0 to 38 and 41 to 79.
  for (const int left : {kLeftColumn - 1, layout.rightColumn - 1}) {
    state.screen.ScrollWindow(kScrollUp, 0, left, kFirstListRow - 1, left + last,
                              layout.lastListRow - 1, state.colours.listAttr);
  }
}

void DrawKeptFrame(ProgramState& state) {
  Screen& screen = state.screen;
  const ScreenArea area = screen.Area();
  const bool wholeGrid = area.columnShift == 0 && area.rowShift == 0;
  FrameInputs inputs{screen.Columns(),
                     screen.Rows(),
                     {state.layout.columns, state.layout.rows},
                     state.left.path,
                     state.right.path,
                     HelpLabelText(state),
                     state.mousePresent,
                     state.colours.listAttr};
  KeptFrame& kept = state.frame;
  if (!wholeGrid || !(kept.inputs == inputs)) {
    DrawFrame(state);
    if (!wholeGrid) return;
    kept.inputs = std::move(inputs);
    screen.ReadCells(kept.cells, 1, 1, screen.Columns(), screen.Rows());
    kept.cursorColumn = screen.CursorColumn();
    kept.cursorRow = screen.CursorRow();
    kept.attr = screen.CurrentAttr();
    return;
  }
  // The list rows' halves and divider are left out: the render draws every
  // cell of them next. Only a column beyond the right half (on an odd width)
  // is copied on those rows.
  const int columns = screen.Columns();
  const Layout& layout = state.layout;
  const int beyond = layout.rightColumn + layout.columnWidth;
  for (int row = 1; row <= screen.Rows(); ++row) {
    const bool listRow = row >= kFirstListRow && row <= layout.lastListRow;
    const int from = listRow ? beyond : 1;
    if (from > columns) continue;
    const auto start = static_cast<std::size_t>((row - 1) * columns + from - 1);
    screen.PutCells(from, row,
                    std::span<const Cell>(kept.cells)
                        .subspan(start, static_cast<std::size_t>(columns - from + 1)));
  }
  screen.MoveCursor(kept.cursorColumn, kept.cursorRow);
  screen.SetCurrentAttr(kept.attr);
}

void DrawMouseLabels(ProgramState& state) {
  for (const LabelPlace& label : state.layout.labels) DrawLabel(state, label);
}

}  // namespace sidewise
