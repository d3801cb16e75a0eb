#include "screen/status_area.h"

namespace sidewise {

void ShowCounts(ProgramState&, Platform&) {}

}  // namespace sidewise
