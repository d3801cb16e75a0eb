#pragma once
// UTF-8 decoding for the screen and the printer: every character that the
// program shows takes exactly one terminal column, so nothing read from the
// disk reaches the terminal raw.

#include <string>
#include <string_view>

namespace sidewise {

// The characters of a UTF-8 text as they may be shown: a control character, a
// byte that is not valid UTF-8 and a character that does not take exactly one
// column each become "?".
[[nodiscard]] std::u32string DisplayChars(std::string_view utf8);

// The characters of a UTF-8 text as they are, for text that is edited and kept:
// only a byte that is not valid UTF-8 becomes "?".
[[nodiscard]] std::u32string DecodeUtf8(std::string_view utf8);

// Plain UTF-8 encoding of characters.
[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);

// True when the character takes exactly one terminal column and is no control
// character.
[[nodiscard]] bool ShowsAsOneColumn(char32_t ch);

}  // namespace sidewise
