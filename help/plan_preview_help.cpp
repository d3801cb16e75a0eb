#include "help/plan_preview_help.h"

#include "platform/keymap.h"
#include "ui/plan_preview.h"

namespace sidewise {

std::vector<HelpEntry> PlanPreviewHelpEntries() {
  std::vector<HelpEntry> entries{{"", kPlanPreviewHelpTitle}};
  const KeyRow<PreviewAction>* last = nullptr;
  for (const KeyRow<PreviewAction>& row : PlanPreviewKeymap()) {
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
