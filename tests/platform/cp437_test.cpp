// The code page 437 table against the C library's own converter, and the PC
// glyphs that the converter does not know.

#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstring>

namespace sidewise {
namespace {

// The C library's Unicode character for one code page 437 byte.
char32_t IconvCp437(iconv_t converter, std::uint8_t code) {
  char in = static_cast<char>(code);
  std::array<char, 4> out{};
  char* inPointer = &in;
  char* outPointer = out.data();
  std::size_t inLeft = 1;
  std::size_t outLeft = out.size();
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
      static_cast<std::size_t>(-1)) {
    return 0;
  }
  std::uint32_t value = 0;
  std::memcpy(&value, out.data(), sizeof value);  // UTF-32LE on this host
  return static_cast<char32_t>(value);
}

TEST(Cp437, PrintableCodesMatchTheCLibraryConverter) {
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)));
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code == 0x7F) continue;
    SCOPED_TRACE(code);
    const auto byte = static_cast<std::uint8_t>(code);
    const char32_t expected = IconvCp437(converter, byte);
    EXPECT_EQ(Cp437ToUnicode(byte), expected);
    EXPECT_EQ(UnicodeToCp437(expected), byte);
  }
  iconv_close(converter);
}

TEST(Cp437, ControlCodesShowThePcGlyphs) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  constexpr std::array<Case, 8> kCases{{
      {0x00, U' '},
      {0x01, U'\u263A'},
      {0x07, U'\u2022'},
      {0x0D, U'\u266A'},
      {0x10, U'\u25BA'},
      {0x1B, U'\u2190'},
      {0x1F, U'\u25BC'},
      {0x7F, U'\u2302'},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph);
  }
  // Typed characters below 0x80 are themselves; a glyph is not a typed key.
  EXPECT_EQ(UnicodeToCp437(U'\x1B'), 0x1B);
  EXPECT_FALSE(UnicodeToCp437(U'\u263A').has_value());
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());  // the euro sign
}

}  // namespace
}  // namespace sidewise
