#pragma once
// The lines of the help pages for the keys of the difference view: a title
// line, then each key of its keymap with its help text.

#include <vector>

#include "help/help_screens.h"

namespace sidewise {

// The title line of the difference view's keys on the help pages.
inline constexpr std::string_view kDiffViewHelpTitle = "IN THE DIFFERENCE VIEW OF A PAIR (F3):";

// The view's lines, for the later pages: its title, then a line for the
// keys of each action (rows of one action in a row share a line: "ESC, ^C").
[[nodiscard]] std::vector<HelpEntry> DiffViewHelpEntries();

}  // namespace sidewise
