/*
 * Divides a line into units and converts between byte offsets and screen columns. UnitAt decodes
 * one unit, and the other walks advance by the length it reports, which is at least 1, so broken
 * UTF-8 cannot stall them. Widths depend on the column reached, because of tabs, so ColumnOf and
 * ByteAtColumn both count from the start of the line. Nothing is stored between calls.
 */
#include "platform/editor/text_units.h"

#include "platform/utf8.h"

namespace sidewise {

namespace {

// Gives 0 for bytes that cannot start a character: continuation bytes, 0xC0 and 0xC1, which would
// only begin overlong forms, and those above 0xF4.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool PlainByte(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return code < 0x80 && code != '\t';
}

TextUnit UnitAt(std::string_view line, std::size_t at) {
  const auto lead = static_cast<unsigned char>(line[at]);
  const std::size_t length = SequenceLength(lead);
  if (length == 0 || at + length > line.size()) return TextUnit{lead, 1, false};
  if (length == 1) return TextUnit{lead, 1, true};
  // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  // For C3 A9 this gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
  char32_t ch = lead & (0x7FU >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(line[at + k]);
    if ((next & 0xC0) != 0x80) return TextUnit{lead, 1, false};
    ch = (ch << 6) | (next & 0x3FU);
  }
  // Two-byte overlong forms need no test here, since SequenceLength has refused their lead bytes.
  const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
  if (overlong || surrogate || ch > 0x10FFFF) return TextUnit{lead, 1, false};
  return TextUnit{ch, length, true};
}

std::size_t NextUnit(std::string_view line, std::size_t at) {
  if (at >= line.size()) return line.size();
  return at + UnitAt(line, at).length;
}

std::size_t PreviousUnit(std::string_view line, std::size_t at) {
  if (at == 0) return 0;
  // A unit longer than one byte starts with a lead byte, which no other unit
  // contains, so the longest unit that ends exactly here is the one.
  for (std::size_t length = 4; length > 1; --length) {
    if (length <= at && UnitAt(line, at - length).length == length) return at - length;
  }
  return at - 1;
}

std::size_t UnitWidth(const TextUnit& unit, std::size_t column) {
  // At column 5 a tab takes 3 columns; at column 8, already a stop, it takes a full 8.
  if (unit.valid && unit.ch == U'\t') return kTabWidth - column % kTabWidth;
  if (unit.valid && ShowsAsTwoColumns(unit.ch)) return 2;
  return 1;
}

std::size_t ColumnOf(std::string_view line, std::size_t at) {
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < at && i < line.size()) {
    if (PlainByte(line[i])) {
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
    if (PlainByte(line[i])) {
      if (x + 1 > column) return i;
      ++x;
      ++i;
      continue;
    }
    const TextUnit unit = UnitAt(line, i);
    const std::size_t width = UnitWidth(unit, x);
    // In "a\tb" the tab covers columns 1 to 7, so column 5 gives byte 1: 1 + 7 is above 5.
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
  // Bytes from 0x80 up count as word units, so accented letters do not break a word.
  if (letterOrDigit || byte == '_' || byte >= 0x80) return UnitClass::kWord;
  return UnitClass::kPunctuation;
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && ClassOf(line, at) == UnitClass::kBlank) at = NextUnit(line, at);
  return at;
}

// `at` must be inside the line, as ClassOf reads its byte at once. In "foo, bar" the start after 0
// is 3, the comma being a class of its own.
std::size_t NextWordStart(std::string_view line, std::size_t at) {
  const UnitClass kind = ClassOf(line, at);
  if (kind != UnitClass::kBlank) {
    while (at < line.size() && ClassOf(line, at) == kind) at = NextUnit(line, at);
  }
  return SkipBlanks(line, at);
}

}  // namespace sidewise
