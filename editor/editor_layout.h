#pragma once
// Where the editor draws and in which attributes: the one place where its rows
// and columns come from, computed from the size of the screen.

#include <cstddef>
#include <cstdint>

namespace sidewise {

// One window framed by the row above and below it and the first and last
// columns, the file's name in its top edge; the last row is the status line.
// On 80 x 25: columns 2 to 79 of rows 3 to 23, the status line on row 25.
struct EditorLayout {
  int columns = 0;  // of the whole screen
  int rows = 0;
  int windowLeft = 0;
  int windowTop = 0;
  int windowRight = 0;
  int windowBottom = 0;
  int statusRow = 0;
  std::size_t windowColumns = 0;
  std::size_t windowRows = 0;
  std::size_t pageLines = 0;  // page commands keep one line of the old page in view
};

[[nodiscard]] constexpr EditorLayout EditorLayoutOf(int columns, int rows) {
  EditorLayout layout;
  layout.columns = columns;
  layout.rows = rows;
  layout.windowLeft = 2;
  layout.windowTop = 3;
  layout.windowRight = columns - 1;
  layout.windowBottom = rows - 2;
  layout.statusRow = rows;
  layout.windowColumns = static_cast<std::size_t>(layout.windowRight - layout.windowLeft + 1);
  layout.windowRows = static_cast<std::size_t>(layout.windowBottom - layout.windowTop + 1);
  layout.pageLines = layout.windowRows - 1;
  return layout;
}

namespace editor_layout {

inline constexpr std::uint8_t kTextAttr = 0x07;
inline constexpr std::uint8_t kBlockAttr = 0x70;
inline constexpr std::uint8_t kFrameAttr = 0x07;
inline constexpr std::uint8_t kStatusAttr = 0x70;

inline constexpr const char* kQuitHelp = "         ^K^D quit and save, ^K^Q quit no save ";
inline constexpr const char* kAbandonQuestion = " Changes made. Abandon all windows? (Y/N) ";
inline constexpr const char* kChangedQuestion =
    " FILE CHANGED SINCE IT WAS OPENED: SAVE OVER IT? ";
inline constexpr const char* kYesAnswer = " YES ";
inline constexpr const char* kNoAnswer = " NO ";
inline constexpr const char* kKeptChangedFile =
    " Not saved: the file keeps the other program's change ";
inline constexpr const char* kFindPrompt = " Find: ";
inline constexpr std::size_t kMaxFindUnits = 60;
inline constexpr const char* kNothingToUndo = " Nothing to undo ";
inline constexpr const char* kNothingToRedo = " Nothing to redo ";

}  // namespace editor_layout

}  // namespace sidewise
