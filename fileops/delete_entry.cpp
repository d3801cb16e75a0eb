#include "fileops/entry_operations.h"

namespace sidewise {

void DeleteEntry(ProgramState&, Platform&, Slot&, int, Side) {}

}  // namespace sidewise
