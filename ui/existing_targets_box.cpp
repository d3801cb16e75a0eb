/*
 * Asks one question in a box at the bottom edge and blocks until it has an answer. The answers sit
 * in one table that drawing, highlighting and pointer hit-testing share, so a label and its
 * clickable cells stay together. Keys go through a keymap whose rows step the selection, take the
 * selected answer or name one outright. Both the pointer and the keys change the same selected
 * index, and the loop ends once an answer is chosen.
 */
#include "ui/existing_targets_box.h"

#include <array>
#include <string_view>

#include "platform/event_reader.h"
#include "platform/keymap.h"
#include "screen/classic_area.h"
#include "ui/message_box.h"

namespace sidewise {

namespace {

// The answers on the box's detail row, with their places in the classic area.
struct Answer {
  TargetsAnswer answer;
  std::string_view label;
  int column;
};
constexpr int kAnswerRow = 23;
// The order matters: Left and Right walk it, and the first selection picks index 0 or 1 by
// position. Each column leaves three blank cells after the label before it: 21 + 11 = 32, and the
// next starts at 35.
constexpr std::array<Answer, 3> kAnswers{{
    {TargetsAnswer::kReplaceAll, "REPLACE ALL", 21},
    {TargetsAnswer::kReplaceOlder, "REPLACE OLDER", 35},
    {TargetsAnswer::kSkipAll, "SKIP ALL", 51},
}};

// What a key of the box does: moves the selection by `step`, or gives an
// answer, or (`takeSelected`) gives the one selected.
struct BoxKey {
  int step = 0;
  std::optional<TargetsAnswer> answer;
  bool takeSelected = false;
};

// The keys of the box; letters in either case.
using Row = KeyRow<BoxKey>;
constexpr std::array kTargetsKeymap{
    Row{Chord::Named(KeyName::kLeft), {-1, std::nullopt, false}, "the answer to the left"},
    Row{Chord::Named(KeyName::kRight), {1, std::nullopt, false}, "the answer to the right"},
    Row{Chord::Named(KeyName::kEnter), {0, std::nullopt, true}, "the answer selected"},
    Row{Chord::Named(KeyName::kEsc), {0, TargetsAnswer::kCancel, false}, "do nothing"},
    Row{Chord::Ctrl('C'), {0, TargetsAnswer::kCancel, false}, "do nothing"},
    Row{Chord::Char('A'), {0, TargetsAnswer::kReplaceAll, false}, "replace all"},
    Row{Chord::Char('O'), {0, TargetsAnswer::kReplaceOlder, false}, "replace the older"},
    Row{Chord::Char('S'), {0, TargetsAnswer::kSkipAll, false}, "skip all"},
};

// Repaints every answer, not just the selected one, so the previous highlight is cleared without
// having to be remembered.
void Highlight(const Canvas& canvas, std::size_t selected) {
  for (std::size_t k = 0; k < kAnswers.size(); ++k) {
    const Answer& a = kAnswers[k];
    canvas.screen.PaintAttr(a.column, kAnswerRow, static_cast<int>(a.label.size()),
                            k == selected ? canvas.colours.buttonAttr : canvas.colours.warningAttr);
  }
}

// The answer under the pointer, or none.
std::optional<std::size_t> AnswerAt(const PointerState& pointer) {
  for (std::size_t k = 0; k < kAnswers.size(); ++k) {
    const Answer& a = kAnswers[k];
    // The right end is exclusive: REPLACE ALL covers columns 21 to 31, and the gap from 32 to 34
    // hits nothing.
    if (pointer.row == kAnswerRow && pointer.column >= a.column &&
        pointer.column < a.column + static_cast<int>(a.label.size())) {
      return k;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string ExistingTargetsText(std::size_t existing, std::size_t newer) {
  const std::string count = std::to_string(existing);
  std::string text = existing == 1 ? "1 TARGET EXISTS" : count + " TARGETS EXIST";
  if (newer == 0) return text;
  if (existing == 1) return text + ", NEWER THAN ITS SOURCE";
  const std::string full = text + ", " + std::to_string(newer) + " NEWER THAN THEIR SOURCE";
  // The long form takes 40 cells plus the digits of both counts. With 1000 and 1000 it is exactly
  // 48 and stays; with 10000 and 1000 it would be 49, so the shorter ending is used.
  return full.size() <= 48 ? full : text + ", " + std::to_string(newer) + " NEWER";
}

TargetsAnswer AskAboutTargets(const Canvas& outer, EventSource& events, std::size_t existing,
                              std::size_t newer) {
  ClassicArea area(outer, Edge::kBottom);
  const Canvas& canvas = area.canvas();
  CellBuffer saved;
  const std::string message = ExistingTargetsText(existing, newer);
  std::size_t selected = newer > 0 ? 1 : 0;
  // Captures the selection by reference, so a redraw after a resize keeps the answer the user had
  // reached.
  const auto draw = [&] {
    OpenMessageBox(canvas, saved, canvas.colours.warningAttr,
                   {"WARNING", message, "CHOOSE WITH ENTER, A, O OR S; ESC CANCELS", ""});
    for (const Answer& a : kAnswers) {
      canvas.screen.MoveCursor(a.column, kAnswerRow);
      canvas.screen.WriteText(a.label);
    }
    Highlight(canvas, selected);
  };
  draw();
  const BoxLayer layer(canvas.layers, [&] {
    area.Follow();
    draw();
  });
  if (canvas.mousePresent) canvas.mouse.ShowPointer();

  std::optional<TargetsAnswer> chosen;
  EventReader reader(events);
  while (!chosen) {
    canvas.Flush();
    const InputEvent event = reader.Next();
    if (event.kind == EventKind::kResize) canvas.LayOutAnew();
    if (event.kind == EventKind::kMouse) {
      // Moving or pressing over an answer only selects it; the release takes it. Off the answers,
      // mouse events change nothing.
      const std::optional<std::size_t> over = AnswerAt(canvas.mouse.State());
      if (!over) continue;
      selected = *over;
      Highlight(canvas, selected);
      if (event.action == MouseAction::kRelease) chosen = kAnswers[selected].answer;
      continue;
    }
    const auto* row = FindKey(kTargetsKeymap, event);
    if (row == nullptr) continue;
    const BoxKey& key = row->action;
    if (key.step != 0) {
      const std::size_t count = kAnswers.size();
      // Wraps at both ends. Adding count - 1 steps left without going below zero in an unsigned
      // type: from 0, (0 + 2) % 3 gives 2.
      selected = key.step > 0 ? (selected + 1) % count : (selected + count - 1) % count;
      Highlight(canvas, selected);
    } else if (key.takeSelected) {
      chosen = kAnswers[selected].answer;
    } else {
      // Cancelling is an answer too, so Esc and Ctrl+C end the loop here and the dereference at
      // the return always has a value.
      chosen = key.answer;
    }
  }
  if (canvas.mousePresent) canvas.mouse.HidePointer();
  CloseMessageBox(canvas, saved);
  return *chosen;
}

}  // namespace sidewise
