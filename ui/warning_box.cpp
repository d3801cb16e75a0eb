/*
 * Asks a yes or no question in two layers: a message box with the warning, and above it the two
 * buttons with their own input loop. Mouse actions are turned into a selection and an Enter key,
 * so keys and clicks end in the same key table. Each layer saves the cells it covers, registers a
 * redraw for resizes and gives its cells back, the buttons before the message box. The selected
 * button is kept in one Choice, which the drawing, the mouse and the keys share.
 */
#include "ui/warning_box.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/event_reader.h"
#include "platform/keymap.h"
#include "screen/classic_area.h"
#include "ui/message_box.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

// The two buttons: frames on rows 2 to 4, labels on row 3.
constexpr int kButtonRow = 2;
constexpr int kButtonHeight = 3;
constexpr int kLabelRow = 3;
constexpr int kYesColumn = 32;
constexpr int kYesWidth = 5;
constexpr int kYesLabelColumn = 33;
constexpr int kYesLabelCells = 3;
constexpr int kNoColumn = 43;
constexpr int kNoWidth = 4;
constexpr int kNoLabelColumn = 44;
constexpr int kNoLabelCells = 2;

// The pause after the pointer is put on YES.
constexpr int kPointerSettle = 250;

// kSwitch is the one action that keeps the loop going; kYes and kNo select and finish, and kTake
// finishes with the selection as it stands.
enum class Answer : std::uint8_t { kSwitch, kYes, kNo, kTake };

// The keys of the YES/NO choice; letters in either case.
constexpr std::array kYesNoKeymap{
    KeyRow<Answer>{Chord::Named(KeyName::kLeft), Answer::kSwitch, "the other answer"},
    KeyRow<Answer>{Chord::Named(KeyName::kRight), Answer::kSwitch, "the other answer"},
    KeyRow<Answer>{Chord::Char('Y'), Answer::kYes, "yes"},
    KeyRow<Answer>{Chord::Char('N'), Answer::kNo, "no"},
    KeyRow<Answer>{Chord::Named(KeyName::kEsc), Answer::kNo, "no"},
    KeyRow<Answer>{Chord::Ctrl('C'), Answer::kNo, "no"},
    KeyRow<Answer>{Chord::Named(KeyName::kEnter), Answer::kTake, "the answer selected"},
};

std::string_view QuestionOf(WarningKind kind) {
  switch (kind) {
    case WarningKind::kCopyOver: return "COPY OVER FILE ?";
    case WarningKind::kDelete: return "DELETE FILE?";
    case WarningKind::kCopy: return "COPY FILE?";
    case WarningKind::kMove: return "MOVE FILE?";
    case WarningKind::kRename: return "RENAME FILE?";
    case WarningKind::kUndo: return "UNDO?";
  }
  // Reached only by a value outside the cases above, which gets an empty question.
  return {};
}

// The range is half open and covers the letters alone: columns 33, 34 and 35 on row 3 count, while
// the frame at 32 and 36 does not.
bool OverYes(const PointerState& p) {
  return p.row == kLabelRow && p.column >= kYesLabelColumn &&
         p.column < kYesLabelColumn + kYesLabelCells;
}
bool OverNo(const PointerState& p) {
  return p.row == kLabelRow && p.column >= kNoLabelColumn &&
         p.column < kNoLabelColumn + kNoLabelCells;
}

// The choice under way: which button is selected, shown on the labels.
struct Choice {
  const Canvas& canvas;
  bool yes = true;

  void Select(bool toYes) {
    // The flag and both labels change together, so exactly one label has the button colour. Only
    // attributes are painted, which leaves the letters alone.
    yes = toYes;
    const ColourScheme& colours = canvas.colours;
    canvas.screen.PaintAttr(kYesLabelColumn, kLabelRow, kYesLabelCells,
                            yes ? colours.buttonAttr : colours.normalAttr);
    canvas.screen.PaintAttr(kNoLabelColumn, kLabelRow, kNoLabelCells,
                            yes ? colours.normalAttr : colours.buttonAttr);
  }
};

// Waits for a key or the mouse; the pointer over a label selects it, and a
// release over a label counts as Enter (a click from before the box opened does not).
InputEvent WaitWithMouse(Choice& choice, EventSource& events) {
  Mouse& mouse = choice.canvas.mouse;
  EventReader reader(events);
  for (;;) {
    const InputEvent event = reader.Next();
    // A resize goes back to the caller as well, since the layout is done there.
    if (event.IsInput() || event.kind == EventKind::kResize) return event;
    if (event.kind != EventKind::kMouse) continue;
    const PointerState pointer = mouse.State();
    // The selection follows the pointer before the release is looked at, so a click takes the
    // label under it. With YES selected, a release at column 44 on row 3 first selects NO and then
    // returns Enter, which answers no.
    if (OverYes(pointer) && !choice.yes) {
      mouse.HidePointer();
      choice.Select(true);
      mouse.ShowPointer();
    } else if (OverNo(pointer) && choice.yes) {
      mouse.HidePointer();
      choice.Select(false);
      mouse.ShowPointer();
    }
    if (event.action == MouseAction::kRelease && (OverYes(pointer) || OverNo(pointer))) {
      return InputEvent::Key(KeyName::kEnter);
    }
  }
}

}  // namespace

bool ChooseYesNo(const Canvas& outer, EventSource& events, Clock& clock, bool yesFirst) {
  // The buttons stand at the top of the classic screen.
  ClassicArea area(outer, Edge::kTop);
  const Canvas& canvas = area.canvas();
  Screen& screen = canvas.screen;
  const ColourScheme& colours = canvas.colours;
  // Two buffers, because the cells between the buttons, columns 37 to 42, are never touched.
  CellBuffer savedYes;
  CellBuffer savedNo;
  Choice choice{canvas};
  // Set directly, since Select would paint labels that are not drawn yet.
  choice.yes = yesFirst;
  const auto draw = [&] {
    screen.SaveAndClear(savedYes, kYesColumn, kButtonRow, kYesWidth, kButtonHeight,
                        colours.buttonAttr);
    screen.DrawBox('S', 'S', kYesColumn, kButtonRow, kYesWidth, kButtonHeight,
                   colours.normalAttr);
    screen.MoveCursor(kYesLabelColumn, kLabelRow);
    screen.WriteText("YES");
    screen.SaveAndClear(savedNo, kNoColumn, kButtonRow, kNoWidth, kButtonHeight,
                        colours.normalAttr);
    screen.DrawBox('S', 'S', kNoColumn, kButtonRow, kNoWidth, kButtonHeight, colours.normalAttr);
    screen.MoveCursor(kNoLabelColumn, kLabelRow);
    const std::uint8_t textAttr = screen.CurrentAttr();
    screen.SetCurrentAttr(colours.normalAttr);
    screen.WriteText("NO");
    screen.SetCurrentAttr(textAttr);
    // Comes last, as the steps above write over the label colours. It uses the current choice and
    // not yesFirst, so a redraw after a resize keeps what the user has selected.
    choice.Select(choice.yes);
  };
  draw();
  // The callback moves the area before drawing, so that the buttons are saved and drawn at their
  // new place.
  const BoxLayer layer(canvas.layers, [&] {
    area.Follow();
    draw();
  });

  Mouse& mouse = canvas.mouse;
  PointerState remembered;
  if (canvas.mousePresent) {
    remembered = mouse.State();
    // The pointer starts on the answer selected.
    mouse.SetPosition(yesFirst ? kYesLabelColumn : kNoLabelColumn, kLabelRow);
    Pause(canvas, clock, kPointerSettle);
    mouse.ShowPointer();
  }

  for (;;) {
    // Sends out what has been drawn so far, so the current selection is visible before the wait.
    canvas.Flush();
    InputEvent key;
    if (canvas.mousePresent) {
      key = WaitWithMouse(choice, events);
      mouse.HidePointer();
    } else {
      key = WaitKey(events);
    }
    // The table below has only key chords, so after the new layout a resize selects nothing and
    // the loop waits again.
    if (key.kind == EventKind::kResize) canvas.LayOutAnew();
    const auto* row = FindKey(kYesNoKeymap, key);
    bool done = false;
    if (row != nullptr) {
      if (row->action == Answer::kSwitch) choice.Select(!choice.yes);
      if (row->action == Answer::kYes || row->action == Answer::kNo) {
        choice.Select(row->action == Answer::kYes);
      }
      done = row->action != Answer::kSwitch;
    }
    // The pointer was hidden after the wait. It returns to where it stood before the buttons
    // opened, on each pass and not only on the last.
    if (canvas.mousePresent) {
      mouse.SetPosition(remembered.column, remembered.row);
      mouse.ShowPointer();
    }
    if (done) break;
  }

  screen.RestoreCells(savedYes, kYesColumn, kButtonRow, kYesWidth, kButtonHeight);
  screen.RestoreCells(savedNo, kNoColumn, kButtonRow, kNoWidth, kButtonHeight);
  return choice.yes;
}

bool AskWarning(const Canvas& canvas, EventSource& events, Clock& clock, WarningKind kind) {
  // An empty question in the extras falls back to the text for the kind.
  return AskWarning(canvas, events, clock, kind, WarningExtras{});
}

bool AskWarning(const Canvas& canvas, EventSource& events, Clock& clock, WarningKind kind,
                const WarningExtras& extras) {
  ClassicArea area(canvas, Edge::kBottom);
  CellBuffer saved;
  // A note is added after a colon, so the note "DISK" would give the title "WARNING: DISK".
  const std::string title =
      extras.note.empty() ? std::string("WARNING") : "WARNING: " + std::string(extras.note);
  const BoxText box{title, extras.question.empty() ? QuestionOf(kind) : extras.question,
                    "PRESS ENTER KEY TO CONTINUE", extras.detail};
  // The texts are put together once and captured by reference, so each redraw shows the same box
  // and refills the same buffer.
  const auto draw = [&] { OpenMessageBox(canvas, saved, canvas.colours.warningAttr, box); };
  draw();
  const BoxLayer layer(canvas.layers, [&] {
    area.Follow();
    draw();
  });
  // The buttons take an area of their own, their mouse shifted from the caller's.
  const bool yes = ChooseYesNo(canvas, events, clock, extras.yesFirst);
  // Where the box stands now, should a resize have moved it.
  area.Follow();
  // The buttons have already given their cells back inside ChooseYesNo, so the layers close in the
  // reverse of the order they opened.
  CloseMessageBox(canvas, saved);
  return yes;
}

}  // namespace sidewise
