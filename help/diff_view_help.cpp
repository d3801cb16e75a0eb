#include "help/diff_view_help.h"

#include "platform/keymap.h"
#include "ui/diff_view.h"

namespace sidewise {

std::vector<HelpEntry> DiffViewHelpEntries() {
  std::vector<HelpEntry> entries{{"", kDiffViewHelpTitle}};
  const KeyRow<DiffAction>* last = nullptr;
  for (const KeyRow<DiffAction>& row : DiffViewKeymap()) {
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

}  // namespace sidewise
