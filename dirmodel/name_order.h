#pragma once
// The one order of names, on both sides and in both views: bytes compared
// unsigned, "/" below every other byte, so that the entries below a directory
// follow it directly ("a", "a/b", "a-b", "a.b").

#include <string_view>

namespace sidewise {

// Negative when `a` comes first, 0 for equal names, positive when `b` does.
[[nodiscard]] int CompareInNameOrder(std::string_view a, std::string_view b);

[[nodiscard]] inline bool NameBefore(std::string_view a, std::string_view b) {
  return CompareInNameOrder(a, b) < 0;
}

}  // namespace sidewise
