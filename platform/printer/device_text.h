#pragma once
// Report text as a printer device takes it: code page 437 bytes.

#include <string>
#include <string_view>

namespace sidewise {

// The code page 437 bytes of UTF-8 text, one for each cell the text takes:
// ASCII control characters (line ends and form feeds) as they are, other
// characters by the code page, "?" where it has none (a character of two
// columns "??", so that the columns stay where the cells put them).
[[nodiscard]] std::string DeviceBytes(std::string_view utf8);

}  // namespace sidewise
