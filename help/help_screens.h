#pragma once
// The help pages of keys: the three fixed pages, then the pages of the keys
// that those do not name, from their keymap's help texts.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keymap.h"
#include "screen/program_state.h"

namespace sidewise {

// One line of a later page: the names of its keys ("^PGDN, O") and what they
// do; without keys, the text alone is a title over the lines after it.
struct HelpEntry {
  std::string keys;
  std::string_view text;
};

// The lines of a mode's keys for the later pages: a title line, then a line for
// the keys of each action (rows of one action in a row share a line: "ESC, ^C").
template <typename Action>
[[nodiscard]] std::vector<HelpEntry> HelpEntriesOf(std::string_view title,
                                                   std::span<const KeyRow<Action>> keymap) {
  std::vector<HelpEntry> entries{{"", title}};
  const KeyRow<Action>* last = nullptr;
  for (const KeyRow<Action>& row : keymap) {
    const std::string name = ChordHelpName(row.chord);
    if (last != nullptr && last->action == row.action) {
      entries.back().keys += ", " + name;
    } else {
      entries.push_back({name, row.help});
    }
    last = &row;
  }
  return entries;
}

// The lines of a later page; beyond it the next page begins.
inline constexpr int kLinesPerLaterPage = 18;

// Shows the pages from the first, turned with PgDn and PgUp (and "Q" and
// "I", the characters of their second codes), until Esc.
void HelpScreens(ProgramState& state, Platform& platform, std::span<const HelpEntry> later = {});

// True when a line of the fixed pages names the key (by its help name, "^PGDN").
[[nodiscard]] bool FixedPagesName(std::string_view helpName);

}  // namespace sidewise
