/*
 * Orders two names by their first differing byte, or by length when one is a prefix of the other.
 */
#include "dirmodel/name_order.h"

#include <algorithm>

namespace sidewise {

int CompareInNameOrder(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  const auto [inA, inB] =
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
  if (inA == a.begin() + static_cast<std::ptrdiff_t>(common)) {
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;  // a prefix first
  }
  // Other bytes move up by one to leave 0 for "/": "-" (45) ranks 46.
  const auto rank = [](char c) {
    return c == '/' ? 0u : static_cast<unsigned>(static_cast<unsigned char>(c)) + 1;
  };
  return rank(*inA) < rank(*inB) ? -1 : 1;
}

}  // namespace sidewise
