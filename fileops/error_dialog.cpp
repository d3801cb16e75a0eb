#include "fileops/messages.h"

namespace sidewise {

void ShowError(ProgramState&, Platform&, MessageCode) {}

}  // namespace sidewise
