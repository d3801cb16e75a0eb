#include "screen/scrolling.h"

namespace sidewise {

void ScrollUp(ProgramState&, bool) {}
void ScrollDown(ProgramState&, bool) {}
void PageUpAnchors(const ProgramState&, Slot&, Slot&) {}
void PageDownAnchors(const ProgramState&, Slot&, Slot&) {}

}  // namespace sidewise
