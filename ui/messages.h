#pragma once
// The error dialog and the warning box with its YES/NO choice.

#include <string_view>

#include "platform/clock.h"
#include "platform/input_event.h"
#include "platform/message_code.h"
#include "screen/canvas.h"

namespace sidewise {

// The questions of the warning box.
enum class WarningKind { kCopyOver = 1, kDelete = 2, kCopy = 3, kMove = 4, kRename = 5, kUndo = 6 };

// Shows the text of a message code in the error dialog and waits for a key or a
// click; a code without a text returns at once.
void ShowError(const Canvas& canvas, EventSource& events, Clock& clock, MessageCode code);
// The same with a line of detail below the text (what a printer command said),
// shown when it fits the box.
void ShowError(const Canvas& canvas, EventSource& events, Clock& clock, MessageCode code,
               std::string_view detail);

// Asks the question of the kind; true for YES.
[[nodiscard]] bool AskWarning(const Canvas& canvas, EventSource& events, Clock& clock,
                              WarningKind kind);

// What a question may add to the box: a note after the title ("WARNING:
// note"), a line of detail below the question (shown when it fits), NO
// selected at first in place of YES, and a question of its own in place of
// the kind's ("COPY 12 FILES, 3.4 MB, TO THE RIGHT?").
struct WarningExtras {
  std::string_view note;
  std::string_view detail;
  bool yesFirst = true;
  std::string_view question = {};
};
[[nodiscard]] bool AskWarning(const Canvas& canvas, EventSource& events, Clock& clock,
                              WarningKind kind, const WarningExtras& extras);

}  // namespace sidewise
