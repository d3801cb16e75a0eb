#pragma once
// The YES/NO buttons of the warning box.

#include "platform/clock.h"
#include "platform/input_event.h"
#include "screen/canvas.h"

namespace sidewise {

// Shows the YES and NO buttons and lets the user choose, with keys or the
// mouse; true for YES. YES is selected at first unless `yesFirst` is false.
// The cells under the buttons are given back.
[[nodiscard]] bool ChooseYesNo(const Canvas& canvas, EventSource& events, Clock& clock,
                               bool yesFirst = true);

}  // namespace sidewise
