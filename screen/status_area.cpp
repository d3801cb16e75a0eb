#include "screen/status_area.h"

#include <string>

namespace sidewise {

namespace {

constexpr int kNumberCells = 12;

// The directory part of a path: up to and including its last "/".
std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + 1);
}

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
  struct Column {
    int column;
    const DirList& list;
  };
  const Layout& layout = state.layout;
  const int row = layout.statusRow;
  for (const Column& side :
       {Column{layout.leftNumbers, state.left}, Column{layout.rightNumbers, state.right}}) {
    if (side.list.noDirectory) {
      // "NO DIRECTORY" fills the twelve cells of the files found.
      for (int line = 0; line < 3; ++line) {
        state.screen.MoveCursor(side.column, row + line);
        state.screen.WriteText(line == 0 ? "NO DIRECTORY" : std::string(kNumberCells, ' '));
      }
      continue;
    }
    WriteStatusNumber(state, side.column, row, side.list.count);
    WriteStatusNumber(state, side.column, row + 1, side.list.bytesUsed);
    WriteStatusNumber(state, side.column, row + 2,
                      platform.files.FreeBytes(DirectoryPart(side.list.path)));
  }
}

}  // namespace sidewise
