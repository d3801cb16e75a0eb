#pragma once
// The program-wide state: both sides' tables, the view of both columns, the
// colour scheme, the flags and the text screen. Built once at start and handed
// by reference, with the platform, to every operation.

#include <cstdint>
#include <string>

#include "dirmodel/dir_list.h"
#include "dirmodel/pair_comparisons.h"
#include "platform/message_code.h"
#include "platform/platform.h"
#include "screen/colour_scheme.h"
#include "screen/screen.h"

namespace sidewise {

// Screen columns where the two list columns start.
inline constexpr int kLeftColumn = 1;
inline constexpr int kRightColumn = 42;
inline constexpr int kColumnWidth = 39;
// The list area rows.
inline constexpr int kFirstListRow = 6;
inline constexpr int kLastListRow = 18;

[[nodiscard]] inline Side SideOfColumn(int column) {
  return column < 40 ? Side::kLeft : Side::kRight;
}
[[nodiscard]] inline int ColumnOfSide(Side side) {
  return side == Side::kLeft ? kLeftColumn : kRightColumn;
}
[[nodiscard]] inline Side OtherSide(Side side) {
  return side == Side::kLeft ? Side::kRight : Side::kLeft;
}

using RowMap = std::uint16_t;

// The view state of one column: the entry just above the page, the first
// entry below it, and which rows show an entry (row r is bit 21 - r).
struct ColumnView {
  Slot top = 0;
  Slot below = 1;
  RowMap rowMap = 0;
  friend bool operator==(const ColumnView&, const ColumnView&) = default;
};

// The main loop's selection bar.
struct Selection {
  bool barOn = false;
  int row = kFirstListRow;
  int column = kLeftColumn;
  Slot slot = 0;
};

// Settings given on the command line or in the environment.
struct Settings {
  bool noMouse = false;
  std::string printerTarget;  // empty: the default printer
  std::string country;        // COUNTRY, read once at start
  DateTolerance dates;        // how far apart dates may be and still count as the same
};

// Thrown to end the program at once with an exit code, after the terminal has
// been given back (a printer fault the user aborts, an editor that cannot load).
struct ProgramHalt {
  int exitCode;
  std::string message;  // printed on the restored terminal, if not empty
};

struct ProgramState {
  explicit ProgramState(Platform& platform) : screen(platform.display) {}

  Screen screen;  // cursor, current attribute, last status and the primitives
  ColourScheme colours = kColourScheme;
  DirList left;
  DirList right;
  ColumnView leftView;
  ColumnView rightView;
  bool safety = true;
  bool mousePresent = false;
  int hoverState = 0;  // the lit mouse label, 0 for none
  // The pointer's cell at the previous pass of the input wait (0 before the
  // first), so that the bar follows the pointer only when the pointer moves.
  int pointerColumn = 0;
  int pointerRow = 0;
  MessageCode startError = 0;
  Settings settings;
  PairComparisons comparisons;  // what comparing the contents of pairs found
  std::uint8_t printTimeout = 0;  // seconds a printed character may wait; 0 means 3

  DirList& List(Side side) { return side == Side::kLeft ? left : right; }
  const DirList& List(Side side) const { return side == Side::kLeft ? left : right; }
  ColumnView& View(Side side) { return side == Side::kLeft ? leftView : rightView; }
  const ColumnView& View(Side side) const { return side == Side::kLeft ? leftView : rightView; }
};

}  // namespace sidewise
