#include "fileops/entry_operations.h"

namespace sidewise {

void EditEntry(ProgramState&, Platform&, int, Slot, int) {}

}  // namespace sidewise
