/*
 * Shows nothing for an error and answers yes to a warning.
 */
#include "fileops/messages.h"

namespace sidewise {

void ShowError(ProgramState&, Platform&, MessageCode) {}

bool AskWarning(ProgramState&, Platform&, WarningKind) { return true; }

}  // namespace sidewise
