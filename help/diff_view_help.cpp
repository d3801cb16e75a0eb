/*
 * Builds the help lines from the view's own keymap, not a separate list.
 */
#include "help/diff_view_help.h"

#include "ui/diff_view.h"

namespace sidewise {

std::vector<HelpEntry> DiffViewHelpEntries() {
  return HelpEntriesOf(kDiffViewHelpTitle, DiffViewKeymap());
}

}  // namespace sidewise
