#pragma once
// The "PRINT OPTIONS" box: seven reports to choose from with the arrow keys,
// Enter or the mouse.

#include <string>

#include "platform/input_event.h"
#include "screen/canvas.h"

namespace sidewise {

// What the menu chose: 0 side by side, 1 to 3 the first path in name, date
// and size order, 4 to 6 the second path likewise, 7 nothing (Esc).
inline constexpr int kReportSideBySide = 0;
inline constexpr int kReportNone = 7;

// Opens the box over the view with the reports of both paths, returns the
// chosen kind and puts the view back.
[[nodiscard]] int PrintMenu(const Canvas& canvas, EventSource& events, const std::string& leftPath,
                            const std::string& rightPath);

}  // namespace sidewise
