#include "fileops/entry_operations.h"

namespace sidewise {

void RenameEntry(ProgramState&, Platform&, Slot&, int, Side) {}

}  // namespace sidewise
