#pragma once
// The one question before a copy or a move of many entries replaces any:
// how many targets exist and how many of them are newer than their source,
// answered with REPLACE ALL, REPLACE OLDER or SKIP ALL (or Esc: nothing is done).

#include <cstddef>
#include <string>

#include "platform/input_event.h"
#include "screen/canvas.h"

namespace sidewise {

enum class TargetsAnswer { kReplaceAll, kReplaceOlder, kSkipAll, kCancel };

// The question's line: "3 TARGETS EXIST, 1 NEWER THAN ITS SOURCE", at most 48 cells.
[[nodiscard]] std::string ExistingTargetsText(std::size_t existing, std::size_t newer);

// Asks in the warning box's place; the arrow keys move between the answers,
// Enter or a click takes one, "A", "O" and "S" take theirs at once. REPLACE
// OLDER is selected first when a target is newer, else REPLACE ALL.
[[nodiscard]] TargetsAnswer AskAboutTargets(const Canvas& canvas, EventSource& events,
                                            std::size_t existing, std::size_t newer);

}  // namespace sidewise
