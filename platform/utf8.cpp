/*
 * Decodes UTF-8 into characters, works out how many columns each takes and cuts or rewrites text
 * to fit cells. Text comes in through DecodeUtf8; CellChars, DisplayChars and the two fitting
 * functions then judge its characters by ColumnsOf and put a question mark for what cannot be
 * shown. DecodeUtf8 and EncodeUtf8 alone leave control and wide characters as they are. The only
 * state kept between calls is the locale object, made on first use.
 */
#include "platform/utf8.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace sidewise {

namespace {

// The length of a UTF-8 sequence from its first byte, or 0 when the byte cannot
// start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, which is why DecodeOne tests just lengths 3 and
  // 4 for them.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes one sequence at text[i]; returns the character and its length, or
// length 0 when the bytes are not valid UTF-8 (overlong forms, surrogates and
// values above U+10FFFF included).
std::pair<char32_t, std::size_t> DecodeOne(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int length = SequenceLength(lead);
  // A sequence cut off by the end of the text counts as invalid, and the test keeps the loop below
  // from reading past it.
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return {0, 0};
  if (length == 1) return {lead, 1};
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
  // E2 82 AC, ch goes from 0x2 to 0x82 to 0x20AC.
  char32_t ch = lead & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    ch = (ch << 6) | (next & 0x3Fu);
  }
  const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
  if (overlong || surrogate || ch > 0x10FFFF) return {0, 0};
  return {ch, static_cast<std::size_t>(length)};
}

// Character widths come from the C library's UTF-8 locale, whatever locale the
// process runs in.
locale_t Utf8Locale() {
  // Made once and kept for the life of the process. If newlocale fails the null stays, and
  // ColumnsOf then gives 0 for characters beyond ASCII.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

// The columns the character takes: 1 or 2, or 0 for one that is not shown as
// itself (a control character, a combining or zero-width one, one unknown).
int ColumnsOf(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return 0;
  if (ch < 0x7F) return 1;
  // kWideTail lies just above this limit, so it has no columns of its own.
  if (ch > 0x10FFFF) return 0;
  const locale_t locale = Utf8Locale();
  if (locale == static_cast<locale_t>(nullptr)) return 0;
  // wcwidth follows the calling thread's locale, so that is switched for this one call and put
  // back at once.
  const locale_t previous = uselocale(locale);
  const int width = wcwidth(static_cast<wchar_t>(ch));
  uselocale(previous);
  return width == 1 || width == 2 ? width : 0;
}

}  // namespace

bool ShowsAsOneColumn(char32_t ch) { return ColumnsOf(ch) == 1; }

bool ShowsAsTwoColumns(char32_t ch) { return ColumnsOf(ch) == 2; }

std::u32string CellChars(std::string_view utf8) {
  std::u32string cells;
  for (const char32_t ch : DecodeUtf8(utf8)) {
    switch (ColumnsOf(ch)) {
      case 1: cells += ch; break;
      case 2:
        cells += ch;
        cells += kWideTail;
        break;
      default: cells += U'?'; break;
    }
  }
  return cells;
}

std::size_t CellWidth(std::string_view utf8) { return CellChars(utf8).size(); }

std::pair<std::string, std::size_t> FitCells(std::string_view utf8, std::size_t cells) {
  std::u32string kept;
  std::size_t used = 0;
  for (const char32_t ch : DecodeUtf8(utf8)) {
    const int columns = ColumnsOf(ch);
    // A character of no columns still needs one cell, for the question mark that replaces it.
    const std::size_t width = columns == 2 ? 2 : 1;
    // Stops at the first character that does not fit, even if a narrower one follows. Two wide
    // characters in 3 cells keep one and return 2 as the cells used.
    if (used + width > cells) break;
    kept += columns == 0 ? U'?' : ch;
    used += width;
  }
  return {EncodeUtf8(kept), used};
}

std::pair<std::string, std::size_t> FitCellsFromEnd(std::string_view utf8, std::size_t cells) {
  const std::u32string all = DecodeUtf8(utf8);
  std::size_t used = 0;
  std::size_t start = all.size();
  // Walks back over decoded characters, not bytes, so the cut cannot fall inside a sequence.
  while (start > 0) {
    const int columns = ColumnsOf(all[start - 1]);
    const std::size_t width = columns == 2 ? 2 : 1;
    if (used + width > cells) break;
    used += width;
    --start;
  }
  std::u32string kept = all.substr(start);
  for (char32_t& ch : kept) {
    if (ColumnsOf(ch) == 0) ch = U'?';
  }
  return {EncodeUtf8(kept), used};
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto [ch, length] = DecodeOne(utf8, i);
    if (length == 0) {
      out += U'?';
      ++i;
      continue;
    }
    out += ch;
    i += length;
  }
  return out;
}

std::u32string DisplayChars(std::string_view utf8) {
  std::u32string out = DecodeUtf8(utf8);
  for (char32_t& ch : out) {
    // Wide characters are replaced too, so the length of the result equals its columns.
    if (!ShowsAsOneColumn(ch)) ch = U'?';
  }
  return out;
}

// Does not check its input: a kWideTail would become F4 90 80 80, which DecodeOne rejects, so
// cells from CellChars need their tails removed first.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t ch : text) {
    const auto c = static_cast<std::uint32_t>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace sidewise
