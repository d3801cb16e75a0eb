#pragma once
// Code page 437, the PC character set of the screen and the printer, as Unicode.

#include <cstdint>
#include <optional>
#include <string>

namespace sidewise {

// The Unicode character of a code page 437 code, with the PC glyphs for the
// codes below 32 and for 127.
[[nodiscard]] char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a Unicode character, when the code page holds it.
// Codes below 32 and 127 are the control characters themselves.
[[nodiscard]] std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// UTF-8 text of one code page 437 character, for building texts with box
// drawing and other PC characters.
[[nodiscard]] std::string Cp437(std::uint8_t code, std::size_t count = 1);

}  // namespace sidewise
