/*
 * Asks once what to do about targets that already exist and gives back the answer. The message is
 * built from the two counts, the three answers are written on the box's empty detail row, and a
 * loop then reads keys and mouse events until one of them settles the choice. One table holds the
 * labels, places and letters, so drawing, highlighting, pointer hits and letter keys all follow
 * it. The selected index lives in the asking function and is repainted whenever it changes; the
 * covered cells are put back before the answer returns.
 */
#include "ui/existing_targets_box.h"

#include <array>
#include <string_view>

#include "platform/event_reader.h"
#include "screen/classic_area.h"
#include "ui/message_box.h"

namespace sidewise {

namespace {

// The answers on the box's detail row, with their places in the classic area.
struct Answer {
  TargetsAnswer answer;
  std::string_view label;
  int column;
  char key;
};
constexpr int kAnswerRow = 23;
constexpr std::array<Answer, 3> kAnswers{{
    {TargetsAnswer::kReplaceAll, "REPLACE ALL", 21, 'A'},
    {TargetsAnswer::kReplaceOlder, "REPLACE OLDER", 35, 'O'},
    {TargetsAnswer::kSkipAll, "SKIP ALL", 51, 'S'},
}};

void Highlight(ProgramState& state, std::size_t selected) {
  for (std::size_t k = 0; k < kAnswers.size(); ++k) {
    const Answer& a = kAnswers[k];
    state.screen.PaintAttr(a.column, kAnswerRow, static_cast<int>(a.label.size()),
                           k == selected ? state.colours.buttonAttr : state.colours.warningAttr);
  }
}

// The answer under the pointer, or none.
std::optional<std::size_t> AnswerAt(const PointerState& pointer) {
  for (std::size_t k = 0; k < kAnswers.size(); ++k) {
    const Answer& a = kAnswers[k];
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
  // The long form takes 40 characters besides the digits, so it fits the box's 48 cells up to
  // eight digits in all: 1000 and 1000 fit, 10000 and 1000 get the short form.
  return full.size() <= 48 ? full : text + ", " + std::to_string(newer) + " NEWER";
}

TargetsAnswer AskAboutTargets(ProgramState& state, Platform& outer, std::size_t existing,
                              std::size_t newer) {
  ClassicArea area(state, outer, Edge::kBottom);
  Platform& platform = area.platform();
  CellBuffer saved;
  const std::string message = ExistingTargetsText(existing, newer);
  OpenMessageBox(state, saved, state.colours.warningAttr,
                 {"WARNING", message, "CHOOSE WITH ENTER, A, O OR S; ESC CANCELS", ""});
  for (const Answer& a : kAnswers) {
    state.screen.MoveCursor(a.column, kAnswerRow);
    state.screen.WriteText(a.label);
  }
  // With newer targets REPLACE OLDER is selected at first, so a bare Enter does not answer REPLACE
  // ALL.
  std::size_t selected = newer > 0 ? 1 : 0;
  Highlight(state, selected);
  if (state.mousePresent) platform.mouse.ShowPointer();

  std::optional<TargetsAnswer> chosen;
  EventReader reader(platform.events);
  while (!chosen) {
    platform.display.Flush();
    const InputEvent event = reader.Next();
    if (event.kind == EventKind::kMouse) {
      const std::optional<std::size_t> over = AnswerAt(platform.mouse.State());
      // Any mouse event over a label selects it, but only a release answers; elsewhere the
      // selection stays.
      if (!over) continue;
      selected = *over;
      Highlight(state, selected);
      if (event.action == MouseAction::kRelease) chosen = kAnswers[selected].answer;
      continue;
    }
    const std::optional<PcKey> key = PcKeyOf(event);
    if (!key) continue;
    if (key->extended) {
      // The count is added before the subtraction because the index is unsigned: from 0, (0 + 3 -
      // 1) % 3 gives 2, the last answer.
      if (key->code == scan::kLeft) selected = (selected + kAnswers.size() - 1) % kAnswers.size();
      if (key->code == scan::kRight) selected = (selected + 1) % kAnswers.size();
      Highlight(state, selected);
    } else if (key->code == keychar::kEnter) {
      chosen = kAnswers[selected].answer;
    } else if (key->code == keychar::kEsc) {
      chosen = TargetsAnswer::kCancel;
    } else {
      for (const Answer& a : kAnswers) {
        if (key->code == a.key || key->code == a.key + ('a' - 'A')) chosen = a.answer;
      }
    }
  }
  if (state.mousePresent) platform.mouse.HidePointer();
  CloseMessageBox(state, saved);
  return *chosen;
}

}  // namespace sidewise
