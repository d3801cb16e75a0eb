#pragma once
// UTF-8 decoding for the screen, the editor and the printer: characters
// grouped into grapheme clusters and measured as the terminal shows them
// (widths, clusters and categories from utf8proc), so that nothing read from
// the disk reaches the terminal raw and no cut falls inside a character.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace sidewise {

// The cell that continues a character of two columns: it stands right after
// the character's own cell and shows nothing of its own.
inline constexpr char32_t kWideTail = 0x110000;

// The zero-width characters (combining marks, joiners, variation selectors)
// that one cell holds beside its own character; a cell that would need more
// shows "?".
inline constexpr std::size_t kMarksPerCell = 2;

// The columns a character takes on the terminal: 1 or 2; 0 for one that joins
// the cell before it (a combining mark, a zero-width joiner, a variation
// selector, a tag of a flag); -1 for one that is not shown as itself (a
// control character, a format or separator character other than those
// joiners, an unassigned code point).
[[nodiscard]] int ColumnsOf(char32_t ch);

// True when the character takes exactly one terminal column and is no control
// character.
[[nodiscard]] bool ShowsAsOneColumn(char32_t ch);
// True when the character takes two terminal columns.
[[nodiscard]] bool ShowsAsTwoColumns(char32_t ch);
// True when the character joins the cell before it (ColumnsOf gives 0).
[[nodiscard]] bool JoinsCell(char32_t ch);

// The characters of a UTF-8 text as they may be shown one column each (the
// printer): a control character, a byte that is not valid UTF-8 and a
// character that does not take exactly one column each become "?".
[[nodiscard]] std::u32string DisplayChars(std::string_view utf8);

// The cells of a UTF-8 text, grapheme cluster by cluster: a character of one
// column in one cell, one of two columns (CJK, most emoji) in its cell and a
// kWideTail after it, a combining mark or joiner right after the character
// whose cell it joins (the cell keeps it); a control character, a byte that is
// not valid UTF-8, a character not shown as itself, a mark with no character
// before it and a cell of more than kMarksPerCell marks each a "?" cell.
[[nodiscard]] std::u32string CellChars(std::string_view utf8);

// The cells a UTF-8 text takes as CellChars shows it.
[[nodiscard]] std::size_t CellWidth(std::string_view utf8);

// The cells of a text that CellChars gave (its joined marks take none).
[[nodiscard]] std::size_t CellCount(std::u32string_view cells);

// Cells that CellChars gave, cut after `count` cells (a mark stays with its
// cell) or padded with blanks to `count`.
void ResizeCells(std::u32string& cells, std::size_t count);

// The text cut to at most `cells` cells, never inside a grapheme cluster: the
// clusters that fit whole, as they show (as UTF-8), and the cells they take.
[[nodiscard]] std::pair<std::string, std::size_t> FitCells(std::string_view utf8,
                                                          std::size_t cells);

// The same from the text's end: the last clusters that fit whole.
[[nodiscard]] std::pair<std::string, std::size_t> FitCellsFromEnd(std::string_view utf8,
                                                                 std::size_t cells);

// The text in at most `cells` cells, cut in its middle where it is wider: its
// first cells, "~" and its last cells, the end a cell shorter than the start
// or as long as the extension (a last "." and what follows it) where that
// takes at most two thirds of the room;
// never inside a grapheme cluster; as it shows, as UTF-8, and the cells taken.
[[nodiscard]] std::pair<std::string, std::size_t> MiddleCut(std::string_view utf8,
                                                           std::size_t cells);

// The start of the grapheme cluster after the one at byte `at` of a UTF-8
// text (a byte that is not valid UTF-8 is a cluster of its own), or the end.
[[nodiscard]] std::size_t NextCluster(std::string_view utf8, std::size_t at);

// The bytes of the character at byte `at` of a UTF-8 text: its whole sequence
// when that is valid UTF-8, else 1.
[[nodiscard]] std::size_t CharLength(std::string_view utf8, std::size_t at);

// The characters of a UTF-8 text as they are, for text that is edited and kept:
// only a byte that is not valid UTF-8 becomes "?".
[[nodiscard]] std::u32string DecodeUtf8(std::string_view utf8);

// Plain UTF-8 encoding of characters.
[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);

}  // namespace sidewise
