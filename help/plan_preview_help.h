#pragma once
// The lines of the help pages for the keys of the plan preview: a title
// line, then each key of its keymap with its help text.

#include <vector>

#include "help/help_screens.h"

namespace sidewise {

// The title line of the preview's keys on the help pages.
inline constexpr std::string_view kPlanPreviewHelpTitle = "IN THE PLAN PREVIEW, BEFORE A RUN:";

// The preview's lines, for the later pages: its title, then a line for the
// keys of each action (rows of one action in a row share a line: "ESC, ^C").
[[nodiscard]] std::vector<HelpEntry> PlanPreviewHelpEntries();

}  // namespace sidewise
