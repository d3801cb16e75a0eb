#pragma once
// The "RENAME FILE" box: the entry's current name and a field for the new one.

#include <optional>
#include <string>
#include <string_view>

#include "platform/input_event.h"
#include "screen/canvas.h"

namespace sidewise {

// Shows the box over the view with the entry's current name (the last part of
// a tree row's path) and returns the name typed, or nothing when the user
// left with Esc; the cells under the box are given back.
[[nodiscard]] std::optional<std::string> AskNewName(const Canvas& canvas, EventSource& events,
                                                    std::string_view currentName);

}  // namespace sidewise
