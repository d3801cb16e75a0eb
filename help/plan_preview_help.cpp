/*
 * Builds the preview's help lines from its keymap, so both stay in step.
 */
#include "help/plan_preview_help.h"

#include "ui/plan_preview.h"

namespace sidewise {

std::vector<HelpEntry> PlanPreviewHelpEntries() {
  return HelpEntriesOf(kPlanPreviewHelpTitle, PlanPreviewKeymap());
}

}  // namespace sidewise
