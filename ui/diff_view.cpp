/*
 * Runs the loop that shows a pair of files over the whole terminal and carries out the user's
 * keys. The bytes go into a Shown, which compares them as text or as bytes and then answers in
 * rows and changes, so that moving and clamping need not know which kind of pair it is. Each pass
 * clamps the window, draws, waits for an event and alters the window or the comparison for the
 * next pass to show. Lines taken across stay in memory, and the changed texts go back to the
 * caller once the user has said YES.
 */
#include "ui/diff_view.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "platform/event_reader.h"
#include "platform/utf8.h"
#include "ui/diff_view_draw.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

using enum DiffAction;
using Key = KeyRow<DiffAction>;

// Both the key lookup in ShowDifference and the help of ShowKeys read this table, so a new row
// shows up in both. The help lists the rows in this order and drops the last ones on a short
// terminal: the 18 rows need 22 screen rows.
constexpr std::array kDiffKeymap{
    Key{Chord::Named(KeyName::kUp), kUp, "Move Up A Line"},
    Key{Chord::Named(KeyName::kDown), kDown, "Move Down A Line"},
    Key{Chord::Named(KeyName::kPgUp), kPageUp, "Move Up A Window"},
    Key{Chord::Named(KeyName::kPgDn), kPageDown, "Move Down A Window"},
    Key{Chord::Named(KeyName::kHome), kFirst, "Go To The First Line"},
    Key{Chord::Named(KeyName::kEnd), kLast, "Go To The Last Line"},
    Key{Chord::Named(KeyName::kLeft), kShiftLeft, "Scroll The Lines Right"},
    Key{Chord::Named(KeyName::kRight), kShiftRight, "Scroll The Lines Left"},
    Key{Chord::Char('N'), kNextChange, "Go To The Next Change"},
    Key{Chord::Char('B'), kPreviousChange, "Go To The Previous Change"},
    Key{Chord::Char('W'), kBlanks, "Ignore Blanks, Or Count Them Again"},
    Key{Chord::Char('>'), kTakeToRight, "Make The Right File Hold The Left's Lines Of The Change"},
    Key{Chord::Char('<'), kTakeToLeft, "Make The Left File Hold The Right's Lines Of The Change"},
    Key{Chord::Ctrl('U'), kTakeBack, "Take The Last Change Taken Across Back"},
    Key{Chord::Char('E'), kEdit, "Edit The Lit Side's File At The Change"},
    Key{Chord::Named(KeyName::kF1), kHelp, "Show These Keys"},
    Key{Chord::Named(KeyName::kEsc), kClose, "Back To The Lists, Asking To Save Changes Taken"},
    Key{Chord::Ctrl('C'), kClose, "Back To The Lists, Asking To Save Changes Taken"},
};

constexpr std::size_t kShiftStep = 8;

// Follows a resize of the terminal: the grid takes the new size at once.
void FollowSize(Display& display) {
  const ScreenSize size = display.Size();
  if (size != display.GridSize()) display.ResizeGrid(size);
}

// What the view moves over: the rows of a text pair, or the hex rows and
// the runs of differing bytes of a binary one.
struct Shown {
  // The caller's own object, not a copy. While a text pair is being compared its two byte strings
  // have been moved away, so read them through `text`; a binary pair's bytes stay here.
  DiffFiles& files;
  std::optional<TextDifference> text;
  std::vector<ByteRun> runs;

  // Compares the files as they are now; a text pair's bytes move into the
  // comparison, so that they are held once.
  void Compare() {
    // The old result goes first, so that exactly one of the two kinds is filled afterwards. For a
    // text pair the bytes must be back in `files` before a second call, through GiveBack or by
    // reading them again.
    text.reset();
    runs.clear();
    if (LooksBinary(files.left) || LooksBinary(files.right)) {
      runs = DifferingRuns(files.left, files.right);
    } else {
      text.emplace(std::move(files.left), std::move(files.right));
    }
  }
  // The texts back in the files, as they are now (for the editor's side to be read again).
  void GiveBack() {
    // A binary pair's bytes never left the files. After this call there is no comparison until
    // Compare runs again, so anything needed from it must be read beforehand.
    if (!text) return;
    files.left = text->Text(Side::kLeft);
    files.right = text->Text(Side::kRight);
    text.reset();
  }

  [[nodiscard]] std::size_t RowCount(int columns) const {
    if (text) return text->Rows().size();
    const std::size_t longer = std::max(files.left.size(), files.right.size());
    const std::size_t perRow = HexBytesPerRow(columns);
    // Rounds up, so that a last row that is partly filled counts: 20 bytes at 8 a row give (20 +
    // 7) / 8 = 3 rows.
    return (longer + perRow - 1) / perRow;
  }
  [[nodiscard]] std::size_t Changes() const { return text ? text->Changes().size() : runs.size(); }
  // The change must be below Changes(); neither branch checks it here. A run at offset 37 with 8
  // bytes a row lies on row 4, and on row 2 with 16, so the answer holds for one width of the
  // terminal.
  [[nodiscard]] std::size_t RowOf(std::size_t change, int columns) const {
    if (text) return text->FirstRowOf(change);
    return static_cast<std::size_t>(runs[change].offset) / HexBytesPerRow(columns);
  }
};

// The window's first row that puts the row of a change a few rows below the top.
std::size_t TopFor(std::size_t row) { return row > 2 ? row - 2 : 0; }

// Keeps the last window full: 100 rows in a list of 20 allow a top of 80 at most, and a text
// shorter than the list stays at 0. A list height of zero or less, on a very low terminal, counts
// as one row.
void Clamp(DiffWindow& window, std::size_t rowCount, int listRows) {
  const auto rows = static_cast<std::size_t>(std::max(listRows, 1));
  const std::size_t last = rowCount > rows ? rowCount - rows : 0;
  window.top = std::min(window.top, last);
}

// The current change follows the window: once it is off the window, the
// first change that the window shows (if any) becomes current.
void FollowWindow(const Shown& shown, DiffWindow& window, int columns, int listRows) {
  // With no changes there is no row to ask for, and RowOf would index an empty list.
  if (shown.Changes() == 0) return;
  const auto rows = static_cast<std::size_t>(listRows);
  // A change counts as on the window by its first row alone, so a long change whose start has
  // scrolled off the top gives way to the next one that begins on the window. If none begins
  // there, the current change stays as it was.
  const auto onWindow = [&](std::size_t change) {
    const std::size_t row = shown.RowOf(change, columns);
    return row >= window.top && row < window.top + rows;
  };
  if (onWindow(window.current)) return;
  for (std::size_t change = 0; change < shown.Changes(); ++change) {
    if (onWindow(change)) {
      window.current = change;
      return;
    }
  }
}

void Draw(const Canvas& canvas, const Shown& shown, const DiffWindow& window) {
  if (shown.text) {
    DrawTextDifference(canvas, shown.files, *shown.text, window);
  } else {
    DrawHexDifference(canvas, shown.files, shown.runs, window);
  }
}

// F1: the view's keys over the whole terminal, until a key.
void ShowKeys(const Canvas& canvas, EventReader& reader) {
  Screen& screen = canvas.screen;
  for (;;) {
    // The size is read again on each pass, because a resize comes back here to draw the whole page
    // anew.
    const auto width = static_cast<std::size_t>(screen.Columns());
    for (int row = 1; row <= screen.Rows(); ++row) {
      screen.PutText(1, row, std::u32string(width, U' '), canvas.colours.warningAttr);
    }
    screen.PutText(2, 1, CellChars("KEYS OF THE DIFFERENCE VIEW"), canvas.colours.warningAttr);
    int row = 3;
    for (const Key& key : kDiffKeymap) {
      if (row > screen.Rows() - 2) break;
      std::string name(ChordHelpName(key.chord));
      // Names shorter than ten characters are padded, so that the help texts line up in one
      // column.
      name.resize(std::max<std::size_t>(name.size(), 10), ' ');
      const auto [text, used] = FitCells(name + " " + std::string(key.help), width - 4);
      screen.PutText(3, row++, CellChars(text), canvas.colours.warningAttr);
    }
    screen.PutText(2, screen.Rows(), CellChars("PRESS ANY KEY TO GO BACK"),
                   canvas.colours.warningAttr);
    const InputEvent event = reader.Next();
    if (event.kind == EventKind::kResize) {
      FollowSize(screen.display());
      continue;
    }
    // The key that ends the help is used up here and does nothing in the view. Other events, such
    // as the wheel, only cause the page to be drawn again.
    if (event.kind == EventKind::kKey || event.kind == EventKind::kCharacter) {
      return;
    }
  }
}

void Move(DiffAction action, const Shown& shown, DiffWindow& window, int columns, int listRows) {
  // A page is one row less than the list, so that one row of the old window stays in sight: 20
  // rows move by 19.
  const auto page = static_cast<std::size_t>(std::max(listRows - 1, 1));
  const std::size_t count = shown.RowCount(columns);
  switch (action) {
    case kUp: window.top = window.top > 0 ? window.top - 1 : 0; break;
    // Down, page down and last may set a top past the end; the Clamp below pulls it back. The
    // upward moves test first, because an unsigned top would wrap round below 0.
    case kDown: ++window.top; break;
    case kPageUp: window.top = window.top > page ? window.top - page : 0; break;
    case kPageDown: window.top += page; break;
    case kFirst: window.top = 0; break;
    case kLast: window.top = count; break;
    case kShiftLeft: window.shift = window.shift > kShiftStep ? window.shift - kShiftStep : 0; break;
    case kShiftRight: window.shift += kShiftStep; break;
    default: break;
  }
  // Clamping comes first, since FollowWindow picks the current change by the top that will really
  // be shown.
  Clamp(window, count, listRows);
  FollowWindow(shown, window, columns, listRows);
}

// N and B: the next or previous change, its first row near the window's top.
void GoToChange(bool next, const Shown& shown, DiffWindow& window, int columns, int listRows) {
  const std::size_t changes = shown.Changes();
  if (changes == 0) {
    window.message = "no changes";
    return;
  }
  // The search does not wrap round. At the last change N leaves the window where it is and says
  // so, as B does at the first.
  if (next && window.current + 1 >= changes) {
    window.message = "no change after this one";
    return;
  }
  if (!next && window.current == 0) {
    window.message = "no change before this one";
    return;
  }
  window.current = next ? window.current + 1 : window.current - 1;
  // A change on row 10 puts the top at 8, so that two rows before it can be read. Near the end of
  // the files the clamp may leave it lower on the window.
  window.top = TopFor(shown.RowOf(window.current, columns));
  Clamp(window, shown.RowCount(columns), listRows);
}

// The line (from 1) of the side where the current change begins.
std::size_t LineOfChange(const Shown& shown, const DiffWindow& window) {
  if (!shown.text || shown.text->Changes().empty()) return 1;
  const LineChange& change = shown.text->Changes()[window.current];
  return (window.side == Side::kLeft ? change.leftStart : change.rightStart) + 1;
}

}  // namespace

// The span points at a constant table that lives as long as the program, so callers may keep it.
std::span<const KeyRow<DiffAction>> DiffViewKeymap() { return kDiffKeymap; }

std::vector<ChangedFile> ShowDifference(const Canvas& canvas, EventSource& events, Clock& clock,
                                        DiffFiles& files, Side side, const DiffEditor& edit) {
  Screen& screen = canvas.screen;
  Display& display = screen.display();
  // The screen's area is kept here and put back after the loop. The ways out of the loop are
  // therefore a break and not a return, which would leave the main screen without its area.
  const ScreenArea area = screen.Area();
  screen.SetArea({});

  Shown shown{files, std::nullopt, {}};
  shown.Compare();
  DiffWindow window;
  window.side = side;
  // The view opens at the first change, not at the head of the files.
  if (shown.Changes() > 0) window.top = TopFor(shown.RowOf(0, screen.Columns()));
  if (shown.text && shown.text->Failed()) window.message = "the files could not be compared";

  bool save = false;
  EventReader reader(events);
  for (;;) {
    // Both sizes are taken anew on each pass, as a resize here, in the help or after the editor
    // may have changed them.
    const int columns = screen.Columns();
    const int listRows = DiffListRows(screen.Rows());
    // Taking lines across, a switch of blanks and a resize can all change the number of rows
    // without touching the top, so it is clamped before each drawing.
    Clamp(window, shown.RowCount(columns), listRows);
    Draw(canvas, shown, window);
    const InputEvent event = reader.Next();
    if (event.kind == EventKind::kResize) {
      FollowSize(display);
      continue;
    }
    if (event.kind == EventKind::kWheel) {
      // A negative count moves up. A count of 3 makes three single-line moves, each clamped, so
      // the wheel stops at either end like the arrow keys.
      const int notch = event.WheelRows();
      for (int i = 0; i < std::abs(notch); ++i) {
        Move(notch < 0 ? kUp : kDown, shown, window, columns, listRows);
      }
      continue;
    }
    const Key* row = FindKey(kDiffKeymap, event);
    if (row == nullptr) continue;
    // A message stays through resizes, the wheel and unknown keys, and goes at the next key that
    // the view knows.
    window.message.clear();
    const DiffAction action = row->action;
    if (action == kClose) {
      // With nothing taken across there is nothing to save, so the view closes without a question
      // and `save` stays false.
      if (!shown.text || shown.text->Taken().empty()) break;
      // After a resize the question's box stands where the main screen, laid
      // out anew behind the view, puts it.
      const ScreenSize grid = display.GridSize();
      if (grid.columns != canvas.layout.columns || grid.rows != canvas.layout.rows) {
        (void)canvas.LayOutAnew();
        Draw(canvas, shown, window);
      }
      const std::string question = "SAVE THE CHANGES TAKEN ACROSS?";
      // Either answer closes the view, and NO drops what was taken across. The `true` lights YES
      // at first.
      save = AskWarning(canvas, events, clock, WarningKind::kCopyOver,
                        WarningExtras{"", files.name, true, question});
      break;
    }
    if (action == kHelp) {
      ShowKeys(canvas, reader);
    } else if (action == kEdit) {
      // The editor works on the file, and both files are read again after it, so lines taken
      // across but not yet saved would be lost.
      if (shown.text && !shown.text->Taken().empty()) {
        window.message = "save the changes taken across (Esc) or take them back (^U) first";
      } else if (edit) {
        // The line must be found before GiveBack, which ends the comparison that it is read from.
        const std::size_t line = LineOfChange(shown, window);
        shown.GiveBack();
        // On failure the comparison is already gone. Leaving is still sound because `save` is
        // false, so the code after the loop returns before it reads the text.
        if (!edit(window.side, line)) break;
        FollowSize(display);
        const bool ignoreBlanks = shown.text && shown.text->IgnoreBlanks();
        shown.Compare();
        if (shown.text && ignoreBlanks) shown.text->SetIgnoreBlanks(true);
        // The old number may mean another change now, or none. Counting starts again at the first,
        // and FollowWindow then picks one on the window, by sizes read anew after the editor.
        window.current = 0;
        FollowWindow(shown, window, screen.Columns(), DiffListRows(screen.Rows()));
        window.message = "read again";
      }
    } else if (action == kNextChange || action == kPreviousChange) {
      GoToChange(action == kNextChange, shown, window, columns, listRows);
    } else if (action == kBlanks) {
      if (shown.text) {
        shown.text->SetIgnoreBlanks(!shown.text->IgnoreBlanks());
        window.current = 0;
        FollowWindow(shown, window, columns, listRows);
        window.message = shown.text->IgnoreBlanks() ? "blanks ignored" : "blanks count";
      }
    } else if (action == kTakeToRight || action == kTakeToLeft) {
      if (!shown.text) {
        // TakeAcross is given the side that the lines come from: `>` copies from the left, `<`
        // from the right.
        window.message = "a binary pair: nothing to take across";
      } else if (!shown.text->TakeAcross(window.current,
                                         action == kTakeToRight ? Side::kLeft : Side::kRight)) {
        window.message = "no change to take across";
      } else {
        // If the last change went, the number steps back to the new last one: 4 becomes 3 when
        // four are left. The max keeps the subtraction from wrapping round when none is left,
        // which gives 0.
        window.current = std::min(window.current, std::max<std::size_t>(shown.Changes(), 1) - 1);
        window.message = action == kTakeToRight ? "taken to the right" : "taken to the left";
      }
    } else if (action == kTakeBack) {
      if (!shown.text || !shown.text->TakeBack()) {
        window.message = "nothing to take back";
      } else {
        window.current = std::min(window.current, std::max<std::size_t>(shown.Changes(), 1) - 1);
        window.message = "taken back";
      }
    } else {
      Move(action, shown, window, columns, listRows);
    }
  }
  screen.SetArea(area);
  std::vector<ChangedFile> changed;
  // Beyond this point the text is there, since `save` can become true only for a text pair with
  // something taken across.
  if (!save) return changed;
  for (const Side each : {Side::kLeft, Side::kRight}) {
    const std::vector<TakenChange>& taken = shown.text->Taken();
    // A side is listed once however many changes it received, with its whole text as it now
    // stands. A side that received none is left out, so its file need not be written.
    if (std::any_of(taken.begin(), taken.end(),
                    [each](const TakenChange& change) { return change.changed == each; })) {
      changed.push_back(ChangedFile{each, shown.text->Text(each)});
    }
  }
  return changed;
}

}  // namespace sidewise
