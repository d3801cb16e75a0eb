#include "help/diff_view_help.h"

#include "platform/keymap.h"
#include "ui/diff_view.h"

namespace sidewise {

std::vector<HelpEntry> DiffViewHelpEntries() {
  std::vector<HelpEntry> entries{{"", kDiffViewHelpTitle}};
  for (const KeyRow<DiffAction>& row : DiffViewKeymap()) {
    entries.push_back({ChordHelpName(row.chord), row.help});
  }
  return entries;
}

}  // namespace sidewise
