#include "fileops/entry_operations.h"

namespace sidewise {

void CopyEntry(ProgramState&, Platform&, Slot&, int, Side) {}
void MoveEntry(ProgramState&, Platform&, Slot&, int, Side) {}

}  // namespace sidewise
