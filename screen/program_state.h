#pragma once
// The program-wide state: the comparison model (both sides' tables, their
// paired rows, its modes), the view state (the bar, the window on the rows), the colour
// scheme, the flags and the text screen. Built once at start and handed
// by reference, with the platform, to every operation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dirmodel/comparison.h"
#include "dirmodel/dir_list.h"
#include "dirmodel/merged_rows.h"
#include "dirmodel/plan.h"
#include "platform/lines_on_signal.h"
#include "platform/message_code.h"
#include "platform/platform.h"
#include "screen/box_layers.h"
#include "screen/canvas.h"
#include "screen/colour_scheme.h"
#include "screen/kept_frame.h"
#include "screen/layout.h"
#include "screen/screen.h"
#include "screen/view_state.h"

namespace sidewise {

// Settings given in the settings file, on the command line or in the environment.
struct Settings {
  bool noMouse = false;
  bool startInTree = false;   // --tree: the tree view from the start
  std::string printerTarget;  // empty: the default printer
  std::string country;        // COUNTRY, read once at start
  // Deletes and replaces keep the old file in the desktop trash; false
  // (--no-trash) deletes and replaces for good.
  bool trash = true;
  bool safetyAtStart = true;
  Theme theme = Theme::kClassic;
  DateForm dates = DateForm::kMonthDayYear;  // the dates of rows, the detail line and listings
  bool titleScreen = true;                   // the one-second title at start
  std::string configFile;  // the settings file that F2 saves to; empty: none
  // The patterns that leave entries out of both sides (--exclude, the file's `exclude`).
  std::vector<std::string> exclude;
};

// Thrown to end the program at once with an exit code, after the terminal has
// been given back (a printer fault the user aborts, an editor that cannot load).
struct ProgramHalt {
  int exitCode;
  std::string message;  // printed on the restored terminal, if not empty
};

struct ProgramState {
  explicit ProgramState(Platform& platform) : screen(platform.display) {}
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  Screen screen;  // cursor, current attribute, last status and the primitives
  Layout layout = LayoutFor(kMinColumns, kClassicRows);  // where everything of the main screen stands
  ColourScheme colours = kColourScheme;
  // Both lists, their paired rows, what comparing found, the marks kept, the
  // modes and the date tolerance.
  Comparison comparison;
  // The comparison's lists and rows under their former names, while callers
  // move over to `comparison`.
  DirList& left = comparison.Left();
  DirList& right = comparison.Right();
  const PairedRows& rows = comparison.Rows();
  ViewState view;  // the bar, the window on the rows and the detail row's own text
  std::int64_t freeBytes[2] = {0, 0};  // each side's bytes free, as last read from the disk
  bool safety = true;
  bool mousePresent = false;
  // The pointer's cell at the previous pass of the input wait (0 before the
  // first), so that the bar follows the pointer only when the pointer moves.
  int pointerColumn = 0;
  int pointerRow = 0;
  MessageCode startError = 0;
  Settings settings;
  std::uint8_t printTimeout = 0;  // seconds a printed character may wait; 0 means 3
  KeptFrame frame;  // the frame as the render last drew it
  std::vector<Journal> journals;  // what each plan of the session did, the newest last
  // While "U" follows "U": how many of the journals it can still reach, the
  // next one it takes back being the last of those; none once another key came.
  std::optional<std::size_t> undoReach;
  BoxLayers boxes;  // the boxes open over the main screen, laid out anew on a resize
  // The journal of the steps done to the disk (fileops/journal_log.h); empty: none kept.
  std::string journalPath;
  // Writes the log's gathered lines when a signal ends the program; none: they are lost.
  LinesOnSignal* journalOnSignal = nullptr;
  bool journalFaultSaid = false;  // a journal that cannot be written was said so once
  std::string journalNote;        // that saying, for the detail line after the command

  DirList& List(Side side) { return comparison.List(side); }
  const DirList& List(Side side) const { return comparison.List(side); }
};

// The canvas that the dialogs draw on: the program's screen, layout and colours
// and the platform's mouse.
inline Canvas CanvasOf(ProgramState& state, Platform& platform) {
  return Canvas{state.screen, state.layout, state.colours, platform.mouse, state.mousePresent,
                &state.boxes};
}

}  // namespace sidewise
