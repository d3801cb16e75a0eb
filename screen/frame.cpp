#include "screen/frame.h"

#include <array>
#include <string>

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

constexpr int kUpperLine = 5;
constexpr int kLowerLine = 19;
// A path gets at most this many cells of its half of row 2, so that it always
// starts inside its half and a gap stays between the two.
constexpr int kPathCells = 38;

// Writes `count` copies of a code page 437 character at the cursor position.
void WriteCp437(ProgramState& state, int column, int row, std::uint8_t code, int count = 1) {
  state.screen.MoveCursor(column, row);
  state.screen.WriteText(Cp437(code, static_cast<std::size_t>(count)));
}

void WriteAt(ProgramState& state, int column, int row, const std::string& text) {
  state.screen.MoveCursor(column, row);
  state.screen.WriteText(text);
}

// A path as shown on row 2: whole when it fits, else "..." and its last characters.
std::u32string PathCells(const std::string& path) {
  std::u32string cells = DisplayChars(path);
  if (static_cast<int>(cells.size()) > kPathCells) {
    cells = U"..." + cells.substr(cells.size() - static_cast<std::size_t>(kPathCells - 3));
  }
  return cells;
}

void WritePath(ProgramState& state, const std::string& path, int halfStart) {
  const std::u32string cells = PathCells(path);
  const int length = static_cast<int>(cells.size());
  WriteAt(state, (40 - length) / 2 + halfStart, 2, EncodeUtf8(cells));
}

// One mouse label: a piece of box line or text at a row, in drawing order.
struct LabelPiece {
  int row;
  int column;
  std::uint8_t code;  // 0 for text
  int count;
  const char* text;
};

constexpr std::array<LabelPiece, 56> kLabelPieces{{
    // Upper SCROLL.
    {3, 1, kTopLeft, 1, nullptr}, {3, 2, kDoubleHorizontal, 6, nullptr},
    {3, 8, kTopRight, 1, nullptr}, {4, 1, kDoubleVertical, 1, nullptr},
    {4, 8, kDoubleVertical, 1, nullptr}, {5, 1, kBottomLeft, 1, nullptr},
    {5, 8, kTeeUp, 1, nullptr}, {4, 2, 0, 0, "SCROLL"},
    // Upper PAGE.
    {3, 75, kTopLeft, 1, nullptr}, {3, 76, kDoubleHorizontal, 4, nullptr},
    {3, 80, kTopRight, 1, nullptr}, {4, 75, kDoubleVertical, 1, nullptr},
    {4, 80, kDoubleVertical, 1, nullptr}, {5, 75, kTeeUp, 1, nullptr},
    {5, 80, kBottomRight, 1, nullptr}, {4, 76, 0, 0, "PAGE"},
    // Lower SCROLL.
    {19, 1, kTopLeft, 1, nullptr}, {19, 8, kTeeDown, 1, nullptr},
    {20, 1, kDoubleVertical, 1, nullptr}, {20, 8, kDoubleVertical, 1, nullptr},
    {21, 1, kBottomLeft, 1, nullptr}, {21, 2, kDoubleHorizontal, 6, nullptr},
    {21, 8, kBottomRight, 1, nullptr}, {20, 2, 0, 0, "SCROLL"},
    // PRINT.
    {19, 20, kTeeDown, 1, nullptr}, {19, 26, kTeeDown, 1, nullptr},
    {20, 20, kDoubleVertical, 1, nullptr}, {20, 26, kDoubleVertical, 1, nullptr},
    {21, 20, kBottomLeft, 1, nullptr}, {21, 21, kDoubleHorizontal, 5, nullptr},
    {21, 26, kBottomRight, 1, nullptr}, {20, 21, 0, 0, "PRINT"},
    // SAFETY.
    {19, 37, kTeeDown, 1, nullptr}, {19, 44, kTeeDown, 1, nullptr},
    {20, 37, kDoubleVertical, 1, nullptr}, {20, 44, kDoubleVertical, 1, nullptr},
    {21, 37, kBottomLeft, 1, nullptr}, {21, 38, kDoubleHorizontal, 6, nullptr},
    {21, 44, kBottomRight, 1, nullptr}, {20, 38, 0, 0, "SAFETY"},
    // SELECT.
    {19, 56, kTeeDown, 1, nullptr}, {19, 63, kTeeDown, 1, nullptr},
    {20, 56, kDoubleVertical, 1, nullptr}, {20, 63, kDoubleVertical, 1, nullptr},
    {21, 56, kBottomLeft, 1, nullptr}, {21, 57, kDoubleHorizontal, 6, nullptr},
    {21, 63, kBottomRight, 1, nullptr}, {20, 57, 0, 0, "SELECT"},
    // Lower PAGE.
    {19, 75, kTeeDown, 1, nullptr}, {19, 80, kTopRight, 1, nullptr},
    {20, 75, kDoubleVertical, 1, nullptr}, {20, 80, kDoubleVertical, 1, nullptr},
    {21, 75, kBottomLeft, 1, nullptr}, {21, 76, kDoubleHorizontal, 4, nullptr},
    {21, 80, kBottomRight, 1, nullptr}, {20, 76, 0, 0, "PAGE"},
}};

}  // namespace

void DrawFrame(ProgramState& state) {
  state.screen.SetTextColours(7, 0);
  state.screen.ClearScreen();
  WriteAt(state, 36, 1, "SIDEWISE");
  WritePath(state, state.left.path, 0);
  WritePath(state, state.right.path, 40);
  WriteAt(state, 31, 4, "Press F1 For Help");

  WriteCp437(state, 1, kUpperLine, kDoubleHorizontal, 80);
  WriteCp437(state, 40, kUpperLine, 0xB8);  // ╕
  WriteCp437(state, 41, kUpperLine, 0xD5);  // ╒
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    WriteCp437(state, 40, row, kDivider);
    WriteCp437(state, 41, row, kDivider);
  }
  WriteCp437(state, 1, kLowerLine, kDoubleHorizontal, 80);
  WriteCp437(state, 40, kLowerLine, 0xBE);  // ╛
  WriteCp437(state, 41, kLowerLine, 0xD4);  // ╘

  if (state.mousePresent) DrawMouseLabels(state);

  for (const int column : {20, 60}) {
    WriteAt(state, column, 23, "FILES FOUND");
    WriteAt(state, column, 24, "BYTES USED");
    WriteAt(state, column, 25, "BYTES FREE");
  }
  state.screen.ScrollWindow(kScrollUp, 0, 0, 5, 38, 17, state.colours.listAttr);
  state.screen.ScrollWindow(kScrollUp, 0, 41, 5, 79, 17, state.colours.listAttr);
}

void DrawMouseLabels(ProgramState& state) {
  for (const LabelPiece& piece : kLabelPieces) {
    if (piece.text != nullptr) {
      WriteAt(state, piece.column, piece.row, piece.text);
    } else {
      WriteCp437(state, piece.column, piece.row, piece.code, piece.count);
    }
  }
}

}  // namespace sidewise
