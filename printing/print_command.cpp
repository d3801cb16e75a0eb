#include "printing/print_command.h"

namespace sidewise {

void PrintCommand(ProgramState&, Platform&) {}

}  // namespace sidewise
