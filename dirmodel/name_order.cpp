#include "dirmodel/name_order.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace sidewise {

namespace {

// The length of the bytes that a and b share from their start, up to `most`:
// eight bytes at a time, the first that differs found in the word that holds it.
std::size_t SharedLength(const char* a, const char* b, std::size_t most) {
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 8 <= most; at += 8) {
      std::uint64_t wordA = 0;
      std::uint64_t wordB = 0;
      std::memcpy(&wordA, a + at, 8);
      std::memcpy(&wordB, b + at, 8);
      if (wordA != wordB) return at + static_cast<std::size_t>(std::countr_zero(wordA ^ wordB)) / 8;
    }
  }
  while (at < most && a[at] == b[at]) ++at;
  return at;
}

}  // namespace

int CompareInNameOrder(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  const std::size_t shared = SharedLength(a.data(), b.data(), common);
  if (shared == common) {
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;  // a prefix first
  }
  const auto rank = [](char c) {
    return c == '/' ? 0u : static_cast<unsigned>(static_cast<unsigned char>(c)) + 1;
  };
  return rank(a[shared]) < rank(b[shared]) ? -1 : 1;
}

}  // namespace sidewise
