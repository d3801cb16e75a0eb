#pragma once
// The units of one line of text as the editor steps over them: a grapheme
// cluster of valid UTF-8 (a letter with its combining marks, a joined emoji
// sequence), or a single byte that is not part of one. Positions are byte
// offsets into the line; columns count from 0, with tab stops every 8 columns.
// A column is one cell of the screen: a unit takes the cells that the screen
// gives it (CellWidth: a character of two columns two), a tab up to its stop.

#include <cstddef>
#include <string_view>

namespace sidewise {

inline constexpr std::size_t kTabWidth = 8;

// One unit: its first character (for a valid one), its length in bytes and
// the cells it takes (a tab: 0, its stop decides).
struct TextUnit {
  char32_t ch = 0;
  std::size_t length = 1;
  bool valid = false;  // false: a byte that is not valid UTF-8
  std::size_t cells = 1;
};

// The unit that starts at byte `at` (which must be inside the line).
[[nodiscard]] TextUnit UnitAt(std::string_view line, std::size_t at);

// True for the byte at `at` when it is a one-column unit by itself (ASCII other
// than tab, and no mark after it), which the column walks take without decoding.
[[nodiscard]] bool PlainByte(std::string_view line, std::size_t at);

// The start of the unit after / before the one at `at` (the one before is
// found from at most 64 bytes back).
[[nodiscard]] std::size_t NextUnit(std::string_view line, std::size_t at);
[[nodiscard]] std::size_t PreviousUnit(std::string_view line, std::size_t at);

// How many columns the unit takes when it starts at `column`.
[[nodiscard]] std::size_t UnitWidth(const TextUnit& unit, std::size_t column);

// The column at which the unit at byte `at` starts (or the line's width for its end).
[[nodiscard]] std::size_t ColumnOf(std::string_view line, std::size_t at);

// The start of the unit that covers `column` (so never the second cell of a
// character of two columns), or the line's end when the line is shorter.
[[nodiscard]] std::size_t ByteAtColumn(std::string_view line, std::size_t column);

// The kinds of unit that words are made of, for the word commands.
enum class UnitClass { kBlank, kWord, kPunctuation };
[[nodiscard]] UnitClass ClassOf(std::string_view line, std::size_t at);

// The first byte at or after `at` that is no blank, or the line's end.
[[nodiscard]] std::size_t SkipBlanks(std::string_view line, std::size_t at);

// Where the next word starts after the word or blanks at `at`: past the run of
// units of the class at `at`, then past the blanks after it (or the line's end).
[[nodiscard]] std::size_t NextWordStart(std::string_view line, std::size_t at);

}  // namespace sidewise
