/*
 * Answers yes to each warning at once, without drawing or waiting.
 */
#include "fileops/messages.h"

namespace sidewise {

bool AskWarning(ProgramState&, Platform&, WarningKind) { return true; }

}  // namespace sidewise
