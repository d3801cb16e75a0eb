#include "app/search_command.h"

#include <algorithm>

#include "app/main_screen.h"
#include "dirmodel/merged_rows.h"
#include "dirmodel/held_text.h"
#include "platform/event_reader.h"
#include "platform/utf8.h"
#include "screen/view.h"

namespace sidewise {

namespace {

// The text of the prompt on the detail row.
std::string PromptText(const std::u32string& typed, bool missing) {
  std::string text = "/" + EncodeUtf8(typed);
  if (missing) text += "   (no name holds it)";
  return text;
}

}  // namespace

bool NameHolds(std::string_view name, std::string_view text) { return HeldText(text).In(name); }

std::optional<FoundRow> FindRow(const ProgramState& state, std::string_view text,
                                std::size_t from, bool wrap) {
  const PairedRows& rows = state.rows;
  const HeldText looked(text);
  for (std::size_t k = from; k < rows.size(); ++k) {
    if (looked.In(NameOfRow(state.left, state.right, rows[k]))) return FoundRow{k, false};
  }
  if (!wrap) return std::nullopt;
  for (std::size_t k = 0; k < std::min(from, rows.size()); ++k) {
    if (looked.In(NameOfRow(state.left, state.right, rows[k]))) return FoundRow{k, true};
  }
  return std::nullopt;
}

namespace {

std::string Search(ProgramState& state, Platform& platform) {
  ViewState& view = state.view;
  if (state.rows.empty()) return "no rows to search";
  const bool barWasOn = view.barOn;
  const std::size_t cursor = view.cursor;
  const std::size_t first = view.first;
  if (!view.barOn) {
    view.barOn = true;
    view.cursor = view.first;
  }
  const std::size_t start = std::min(view.cursor, state.rows.size() - 1);
  std::u32string typed;
  bool missing = false;
  // The row the text typed so far was found on: no row before it holds a
  // longer text, so that each character typed looks on from there.
  std::size_t from = start;
  for (;;) {
    view.detail = PromptText(typed, missing);
    RenderMainScreen(state);
    const InputEvent event = WaitKey(platform.events);
    if (event.kind == EventKind::kResize) {
      // The main screen is laid out at the new size at once, the prompt on it.
      (void)state.boxes.LayOutAnew();
      continue;
    }
    if (event.IsKey(KeyName::kEsc)) {
      view.barOn = barWasOn;
      view.cursor = cursor;
      view.first = first;
      return {};
    }
    if (event.IsKey(KeyName::kEnter)) {
      if (!typed.empty()) {
        view.lastSearch = EncodeUtf8(typed);
        return {};
      }
      // Enter at once: the last text again, from the row after the bar.
      if (view.lastSearch.empty()) return "nothing to look for yet: type a part of a name";
      const std::optional<FoundRow> found =
          FindRow(state, view.lastSearch, view.cursor + 1, true);
      if (!found) return "no name holds \"" + view.lastSearch + "\"";
      Reveal(state, found->index);
      return found->wrapped ? "\"" + view.lastSearch + "\" again, from the top" : std::string();
    }
    if (event.IsKey(KeyName::kBackspace)) {
      if (!typed.empty()) typed.pop_back();
      from = start;
    } else if (event.kind == EventKind::kCharacter && !event.ctrl && event.character >= U' ') {
      typed.push_back(event.character);
      if (missing) continue;  // no row holds the text before it either
    } else {
      continue;
    }
    const std::optional<FoundRow> found = FindRow(state, EncodeUtf8(typed), from, false);
    missing = !found;
    from = found ? found->index : start;
    Reveal(state, from);
  }
}

}  // namespace

std::string SearchCommand(ProgramState& state, Platform& platform) {
  std::string said = Search(state, platform);
  state.view.detail.clear();  // the prompt goes with the search
  return said;
}

}  // namespace sidewise
