#pragma once
// The one place where the host's error numbers become the program's message codes.

#include <string>

#include "platform/message_code.h"

namespace sidewise {

// The message code of an errno value (0 gives 0).
[[nodiscard]] MessageCode CodeOfErrno(int error);

// The message code of an errno value that a step on `path` gave: a missing
// entry is code 2 when its directory exists and code 3 when a directory on the
// way is missing; every other value as CodeOfErrno.
[[nodiscard]] MessageCode CodeOfPathErrno(int error, const std::string& path);

}  // namespace sidewise
