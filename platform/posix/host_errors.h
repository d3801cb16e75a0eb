#pragma once
// The one place where the host's error numbers become the program's message codes.

#include "platform/message_code.h"

namespace sidewise {

// The message code of an errno value (0 gives 0).
[[nodiscard]] MessageCode CodeOfErrno(int error);

}  // namespace sidewise
