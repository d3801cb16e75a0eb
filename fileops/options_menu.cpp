#include "fileops/entry_operations.h"

namespace sidewise {

void OptionsMenu(ProgramState&, Platform&, Slot&, int, Side) {}

}  // namespace sidewise
