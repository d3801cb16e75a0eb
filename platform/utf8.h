#pragma once
// UTF-8 decoding for the screen and the printer: every character that the
// program shows takes one terminal column, or two in two cells, so nothing
// read from the disk reaches the terminal raw.

#include <string>
#include <string_view>

namespace sidewise {

// The characters of a UTF-8 text as they may be shown: a control character, a
// byte that is not valid UTF-8 and a character that does not take exactly one
// column each become "?".
[[nodiscard]] std::u32string DisplayChars(std::string_view utf8);

// The cell that continues a character of two columns: it stands right after
// the character's own cell and shows nothing of its own.
inline constexpr char32_t kWideTail = 0x110000;

// The cells of a UTF-8 text: a character of one column in one cell, one of two
// columns (CJK, most emoji) in its cell and a kWideTail after it; a control
// character, a byte that is not valid UTF-8, and a character of no column (a
// combining mark, a zero-width character) each a "?".
[[nodiscard]] std::u32string CellChars(std::string_view utf8);

// The cells a UTF-8 text takes as CellChars shows it.
[[nodiscard]] std::size_t CellWidth(std::string_view utf8);

// The text cut to at most `cells` cells, never inside a character of two
// columns: the characters that fit whole, as UTF-8, and the cells they take.
[[nodiscard]] std::pair<std::string, std::size_t> FitCells(std::string_view utf8,
                                                          std::size_t cells);

// The same from the text's end: the last characters that fit whole.
[[nodiscard]] std::pair<std::string, std::size_t> FitCellsFromEnd(std::string_view utf8,
                                                                 std::size_t cells);

// The characters of a UTF-8 text as they are, for text that is edited and kept:
// only a byte that is not valid UTF-8 becomes "?".
[[nodiscard]] std::u32string DecodeUtf8(std::string_view utf8);

// Plain UTF-8 encoding of characters.
[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);

// True when the character takes exactly one terminal column and is no control
// character.
[[nodiscard]] bool ShowsAsOneColumn(char32_t ch);
// True when the character takes two terminal columns.
[[nodiscard]] bool ShowsAsTwoColumns(char32_t ch);

}  // namespace sidewise
