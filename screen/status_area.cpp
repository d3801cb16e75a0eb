#include "screen/status_area.h"

#include <string>

#include "dirmodel/paths.h"

namespace sidewise {

namespace {

constexpr int kNumberCells = 12;
constexpr int kLabelCells = 11;  // "FILES FOUND", the longest label

// Writes a number right-aligned in its 12 cells; a wider one gets a unit, so
// that it never reaches the label beside it.
void WriteStatusNumber(ProgramState& state, int column, int row, std::int64_t value) {
  std::string text = FittedNumber(value, kNumberCells);
  if (text.size() < kNumberCells) text.insert(0, kNumberCells - text.size(), ' ');
  state.screen.MoveCursor(column, row);
  state.screen.WriteText(text);
}

}  // namespace

void ShowCounts(ProgramState& state, Platform& platform) {
  for (const Side side : {Side::kLeft, Side::kRight}) {
    // A path without a directory part lies in the current directory.
    const std::string directory = DirectoryPart(state.List(side).path);
    state.freeBytes[side == Side::kLeft ? 0 : 1] =
        platform.files.FreeBytes(directory.empty() ? "." : directory);
  }
  DrawCounts(state);
}

void DrawCounts(ProgramState& state) {
  struct Column {
    int column;
    int label;
    const DirList& list;
    std::int64_t freeBytes;
  };
  const Layout& layout = state.layout;
  const int row = layout.statusRow;
  for (const Column& side : {Column{layout.leftNumbers, layout.leftStatusLabel, state.left, state.freeBytes[0]},
       Column{layout.rightNumbers, layout.rightStatusLabel, state.right, state.freeBytes[1]}}) {
    if (side.list.noDirectory) {
      // "NO DIRECTORY" fills the twelve cells of the files found, and the
      // labels of counts that are not there go; the frame draws them again.
      for (int line = 0; line < 3; ++line) {
        state.screen.MoveCursor(side.column, row + line);
        state.screen.WriteText(line == 0 ? "NO DIRECTORY" : std::string(kNumberCells, ' '));
        state.screen.MoveCursor(side.label, row + line);
        state.screen.WriteText(std::string(kLabelCells, ' '));
      }
      continue;
    }
    WriteStatusNumber(state, side.column, row, side.list.count);
    WriteStatusNumber(state, side.column, row + 1, side.list.bytesUsed);
    WriteStatusNumber(state, side.column, row + 2, side.freeBytes);
  }
}

}  // namespace sidewise
