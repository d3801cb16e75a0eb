#pragma once
// Report text as a printer device takes it: code page 437 bytes.

#include <string>
#include <string_view>

namespace sidewise {

// The code page 437 bytes of UTF-8 text: ASCII (line ends and form feeds
// included) as it is, other characters by the code page, "?" where it has none.
[[nodiscard]] std::string DeviceBytes(std::string_view utf8);

}  // namespace sidewise
