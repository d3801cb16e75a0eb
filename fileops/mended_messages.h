#pragma once
// The texts of the refusals and faults of the file operations that go beyond
// the classic message table: one file, a full disk, a changed source...

#include <string_view>

#include "platform/message_code.h"

namespace sidewise {

// The text of one of these codes, empty for any other code.
[[nodiscard]] std::string_view MendedMessageText(MessageCode code);

}  // namespace sidewise
