/*
 * Reads a filter typed on the detail row and narrows the rows to it, keeping the view near the row
 * it was on. FilterCommand gets the text from ReadDetailLine, which runs its own key loop, and
 * hands it to ApplyFilter, which asks nothing and works on the comparison and the view alone.
 */
#include "app/filter_command.h"

#include <algorithm>

#include "app/main_screen.h"
#include "dirmodel/merged_rows.h"
#include "platform/event_reader.h"
#include "platform/utf8.h"
#include "screen/view.h"

namespace sidewise {

namespace {

// The line typed on the detail row after `prompt`, from `typed`; none on Esc.
std::optional<std::string> ReadDetailLine(ProgramState& state, Platform& platform,
                                          const std::string& prompt, std::u32string typed) {
  for (;;) {
    state.view.detail = prompt + EncodeUtf8(typed);
    RenderMainScreen(state);
    const InputEvent event = WaitKey(platform.events);
    if (event.kind == EventKind::kResize) {
      // The main screen is laid out at the new size at once, the prompt on it.
      (void)state.boxes.LayOutAnew();
      continue;
    }
    if (event.IsKey(KeyName::kEsc)) return std::nullopt;
    if (event.IsKey(KeyName::kEnter)) return EncodeUtf8(typed);
    if (event.IsKey(KeyName::kBackspace)) {
      // One code point goes per key, as the text is held as char32_t; on an empty line the key
      // does nothing.
      if (!typed.empty()) typed.pop_back();
    } else if (event.kind == EventKind::kCharacter && !event.ctrl && event.character >= U' ') {
      typed.push_back(event.character);
    }
  }
}

}  // namespace

void ApplyFilter(ProgramState& state, const std::string& filter) {
  ViewState& view = state.view;
  std::string name;
  // The name is taken before SetFilter, since an index into the old rows may mean another row in
  // the new ones.
  const std::size_t index = view.barOn ? view.cursor : view.first;
  if (index < state.rows.size()) name = NameOfRow(state.left, state.right, state.rows[index]);
  state.comparison.SetFilter(filter);
  const PairedRows& rows = state.rows;
  std::size_t at = RowAtOrAfter(rows, state.left, state.right, name);
  // Past the end the last row is taken: with 3 rows left, 3 becomes 2; with none left, 0.
  if (at >= rows.size()) at = rows.empty() ? 0 : rows.size() - 1;
  view.first = std::min(view.first, at);
  if (view.barOn) {
    Reveal(state, at);
  } else {
    view.first = at;
  }
}

std::string FilterCommand(ProgramState& state, Platform& platform) {
  const std::optional<std::string> answer =
      ReadDetailLine(state, platform, "show only the names that hold (empty: all): ", {});
  state.view.detail.clear();
  // Only a missing answer (Esc) leaves the filter alone; an empty one goes on and removes it.
  if (!answer) return {};
  ApplyFilter(state, *answer);
  if (answer->empty()) return "every row shows again";
  return std::to_string(state.rows.size()) + (state.rows.size() == 1 ? " row holds" : " rows hold") +
         " \"" + *answer + "\"";
}

}  // namespace sidewise
