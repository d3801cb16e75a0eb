#pragma once
// The program-wide state: both sides' tables, their paired rows and the window
// of the list area on them, the colour scheme, the flags and the text screen. Built once at start and handed
// by reference, with the platform, to every operation.

#include <array>
#include <cstdint>
#include <string>

#include "dirmodel/dir_list.h"
#include "dirmodel/marks.h"
#include "dirmodel/merged_rows.h"
#include "dirmodel/pair_comparisons.h"
#include "platform/message_code.h"
#include "platform/platform.h"
#include "screen/colour_scheme.h"
#include "screen/layout.h"
#include "screen/screen.h"

namespace sidewise {

// The window of the list area on the paired rows: the index of the row shown
// on the first list row.
struct ListWindow {
  std::size_t first = 0;
  friend bool operator==(const ListWindow&, const ListWindow&) = default;
};

// The main loop's selection bar: its list row and the column of its half.
struct Selection {
  bool barOn = false;
  int row = kFirstListRow;
  int column = kLeftColumn;
  Slot slot = 0;
};

// Settings given on the command line or in the environment.
struct Settings {
  bool noMouse = false;
  bool startInTree = false;   // --tree: the tree view from the start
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
  Layout layout = LayoutFor(kMinColumns, kClassicRows);  // where everything of the main screen stands
  ColourScheme colours = kColourScheme;
  DirList left;
  DirList right;
  PairedRows rows;   // both sides paired by name, first to last
  ListWindow view;   // which of the rows the list area shows
  bool onlyDifferences = false;  // the rows are only those that differ ("V")
  // The sides hold the whole trees below their directories, each entry named
  // by its path relative to its side ("T").
  bool treeView = false;
  std::size_t allRows = 0;       // the rows of the whole merge, while only differences show
  // Counts the changes of `rows`, so that what a lookup remembers of them is
  // known to be stale; every change of `rows` goes through screen/view.cpp.
  std::uint64_t rowsVersion = 0;
  // The last nearest entry found for a blank cell of each side (left, right) and
  // the version of the rows it was found in: the next key's lookup starts there.
  struct RememberedEntry {
    std::uint64_t version = 0;
    NearestEntry found;
  };
  mutable std::array<RememberedEntry, 2> nearest{};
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
  // The marks of each side's directories not shown now (left, right).
  std::array<MarksLeftBehind, 2> marksLeftBehind{};
  std::uint8_t printTimeout = 0;  // seconds a printed character may wait; 0 means 3
  std::string detailSaid;         // a key's own text on the detail row, kept until the next key

  DirList& List(Side side) { return side == Side::kLeft ? left : right; }
  const DirList& List(Side side) const { return side == Side::kLeft ? left : right; }
};

}  // namespace sidewise
