#pragma once
// Reading runs of cells back from the terminal of a PtyTerm.

#include <cstdint>
#include <string>

#include "tests/e2e/pty_term.h"

namespace sidewise::e2e {

// The colour scheme's attributes that the journeys read back.
inline constexpr std::uint8_t kBar = 0x79;     // the selection bar
inline constexpr std::uint8_t kNormal = 0x07;  // a list half of one entry
inline constexpr std::uint8_t kNewer = 0x61;   // the newer half of a pair
inline constexpr std::uint8_t kOlder = 0x60;   // the older half of a pair
inline constexpr std::uint8_t kUnlike = 0x5F;  // a pair of one date that differs
inline constexpr std::uint8_t kMarked = 0x0E;     // a marked entry
inline constexpr std::uint8_t kMarkedBar = 0x76;  // the bar on a marked entry

// The characters of `count` cells from (column, row); a character outside
// ASCII (a box line) reads as "#".
inline std::string Cells(const PtyTerm& term, int column, int row, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) {
    const char32_t ch = term.CellChar(c, row);
    out += ch < 0x80 ? static_cast<char>(ch) : '#';
  }
  return out;
}

// True when all `count` cells from (column, row) have the attribute.
inline bool AttrRun(const PtyTerm& term, int column, int row, int count, std::uint8_t attr) {
  for (int c = column; c < column + count; ++c) {
    if (term.CellAttr(c, row) != attr) return false;
  }
  return true;
}

}  // namespace sidewise::e2e
