#include "help/help_screens.h"

namespace sidewise {

void HelpScreens(ProgramState&, Platform&) {}

}  // namespace sidewise
