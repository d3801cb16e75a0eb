/*
 * Splits a line into units and converts between byte offsets and screen columns. UnitAt decodes
 * one unit, and the other walks are built on it, with PlainByte as a shortcut past the decoding
 * for simple ASCII. Columns are counted from the start of the line, since the width of a tab
 * depends on where it starts. The word functions step by the same units and compare their classes.
 * Nothing is kept between calls.
 */
#include "editor/text_units.h"

#include <utf8proc.h>

#include "platform/utf8.h"

namespace sidewise {

bool PlainByte(std::string_view line, std::size_t at) {
  const auto code = static_cast<unsigned char>(line[at]);
  // A mark after it would join its cell; marks are never ASCII.
  const bool nextAscii = at + 1 == line.size() || static_cast<unsigned char>(line[at + 1]) < 0x80;
  // The "e" of an "e" with a combining accent is not plain, so the walks hand it to UnitAt, which
  // takes letter and mark as one unit.
  return code < 0x80 && code != '\t' && nextAscii;
}

TextUnit UnitAt(std::string_view line, std::size_t at) {
  const auto lead = static_cast<unsigned char>(line[at]);
  // Four bytes hold the longest UTF-8 sequence; whatever else the slice catches is ignored, as
  // only the first character is used.
  const std::u32string first = DecodeUtf8(line.substr(at, 4));
  const std::size_t end = NextCluster(line, at);
  // DecodeUtf8 gives "?" for a byte that is not valid UTF-8; a real "?" is one byte.
  const bool valid = !(first.front() == U'?' && lead != '?');
  if (!valid) return TextUnit{lead, 1, false, 1};
  if (first.front() == U'\t') return TextUnit{U'\t', 1, true, 0};
  const std::size_t cells = CellWidth(line.substr(at, end - at));
  return TextUnit{first.front(), end - at, true, cells};
}

std::size_t NextUnit(std::string_view line, std::size_t at) {
  if (at >= line.size()) return line.size();
  return at + UnitAt(line, at).length;
}

std::size_t PreviousUnit(std::string_view line, std::size_t at) {
  if (at == 0) return 0;
  // Clusters are found from the front; a few characters back is a start that
  // leads to the cluster before `at` for all but the longest sequences.
  constexpr std::size_t kLookBack = 64;
  // The look-back may land in the middle of a character, so the start is then moved back over
  // continuation bytes (10xxxxxx) to a lead byte.
  std::size_t from = at > kLookBack ? at - kLookBack : 0;
  while (from > 0 && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80) --from;
  std::size_t previous = from;
  // Walks forward and remembers the last start before `at`; for an offset inside a unit that is
  // the start of this same unit.
  for (std::size_t unit = from; unit < at; unit = NextUnit(line, unit)) previous = unit;
  return previous;
}

std::size_t UnitWidth(const TextUnit& unit, std::size_t column) {
  // A tab starting at column 5 takes 3 columns, one starting at column 8 takes the full 8.
  if (unit.valid && unit.ch == U'\t') return kTabWidth - column % kTabWidth;
  return unit.cells;
}

std::size_t ColumnOf(std::string_view line, std::size_t at) {
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < at && i < line.size()) {
    if (PlainByte(line, i)) {
      ++column;
      ++i;
      continue;
    }
    const TextUnit unit = UnitAt(line, i);
    column += UnitWidth(unit, column);
    i += unit.length;
  }
  return column;
}

std::size_t ByteAtColumn(std::string_view line, std::size_t column) {
  std::size_t x = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (PlainByte(line, i)) {
      if (x + 1 > column) return i;
      ++x;
      ++i;
      continue;
    }
    const TextUnit unit = UnitAt(line, i);
    const std::size_t width = UnitWidth(unit, x);
    // The first unit whose end passes the wanted column covers it: in "a", tab, "b", column 5
    // gives byte 1, the tab, and column 8 gives byte 2.
    if (x + width > column) return i;
    x += width;
    i += unit.length;
  }
  return line.size();
}

UnitClass ClassOf(std::string_view line, std::size_t at) {
  const auto byte = static_cast<unsigned char>(line[at]);
  if (byte == ' ' || byte == '\t') return UnitClass::kBlank;
  const bool letterOrDigit =
      (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
  if (letterOrDigit || byte == '_') return UnitClass::kWord;
  if (byte < 0x80) return UnitClass::kPunctuation;
  const TextUnit unit = UnitAt(line, at);
  // Stray bytes count as word characters, so a word command does not stop at each one inside a
  // word.
  if (!unit.valid) return UnitClass::kWord;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(unit.ch))) {
    case UTF8PROC_CATEGORY_ZS: return UnitClass::kBlank;
    case UTF8PROC_CATEGORY_PC:
    case UTF8PROC_CATEGORY_PD:
    case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI:
    case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
    case UTF8PROC_CATEGORY_SM:
    case UTF8PROC_CATEGORY_SC:
    case UTF8PROC_CATEGORY_SK: return UnitClass::kPunctuation;
    // Letters, digits and marks land here, and so do symbols of category So, which includes most
    // emoji.
    default: return UnitClass::kWord;
  }
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && ClassOf(line, at) == UnitClass::kBlank) at = NextUnit(line, at);
  return at;
}

std::size_t NextWordStart(std::string_view line, std::size_t at) {
  // Needs `at` inside the line, as ClassOf reads that byte. In "foo, bar", 0 leads to 3, because
  // the comma is a class of its own, and 3 leads to 5.
  const UnitClass kind = ClassOf(line, at);
  if (kind != UnitClass::kBlank) {
    while (at < line.size() && ClassOf(line, at) == kind) at = NextUnit(line, at);
  }
  return SkipBlanks(line, at);
}

}  // namespace sidewise
