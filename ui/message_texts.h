#pragma once
// The one table of the texts of the message codes that the error dialog shows.

#include <span>
#include <string_view>

#include "platform/message_code.h"

namespace sidewise {

struct MessageText {
  MessageCode code;
  std::string_view text;
};

// Every code that has a text; a code that is not here shows nothing.
[[nodiscard]] std::span<const MessageText> MessageTexts();

// The text of a code, empty when it has none.
[[nodiscard]] std::string_view TextOfCode(MessageCode code);

}  // namespace sidewise
