// Text read from the disk as it may be shown: one column a character.

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sidewise {
namespace {

// Both tables below share this type; `shown` has one element per screen cell, so its length is
// also the expected width.
struct Case {
  const char* name;
  std::string utf8;
  std::u32string shown;
};

// A well-formed character that can't be shown in one column gives a single "?", however many bytes
// it has: C2 9B becomes one. Bytes that don't form a valid character give one "?" each, so the
// surrogate's ED A0 80 becomes three.
TEST(DisplayChars, ShowsOnlyCharactersOfOneColumn) {
  const std::vector<Case> cases = {
      {"plain ASCII", "README.TXT", U"README.TXT"},
      {"accented letters", "caf\xC3\xA9", U"caf\u00E9"},
      {"escape sequence in a name", "a\x1B[31mb", U"a?[31mb"},
      {"newline and tab", "a\nb\tc", U"a?b?c"},
      {"DEL", "a\x7F", U"a?"},
      {"C1 control", "a\xC2\x9B", U"a?"},
      {"lone continuation byte", "a\x80z", U"a?z"},
      {"invalid lead byte", "\xFF\xFE", U"??"},
      {"cut-off sequence", "ab\xE2\x94", U"ab??"},
      {"overlong slash", "\xC0\xAF", U"??"},
      {"surrogate", "\xED\xA0\x80", U"???"},
      {"wide CJK character", "\xE4\xB8\xAD.txt", U"?.txt"},
      {"combining accent", "e\xCC\x81", U"e?"},
      {"box drawing", "\xE2\x94\x80", U"\u2500"},
      {"empty", "", U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayChars(c.utf8), c.shown);
  }
}

TEST(CellChars, ShowsCharactersOfTwoColumnsInTwoCellsAndTheRestAsDisplayCharsDoes) {
  // Stands in the second cell of a wide character, so that an index into the result is a cell
  // offset.
  constexpr char32_t T = kWideTail;
  const std::vector<Case> cases = {
      {"plain ASCII", "README.TXT", U"README.TXT"},
      {"wide CJK character", "\xE4\xB8\xAD.txt", std::u32string{U'\x4E2D', T} + U".txt"},
      {"emoji", "a\xF0\x9F\x98\x80", std::u32string{U'a', U'\x1F600', T}},
      {"combining accent", "e\xCC\x81", U"e?"},
      {"zero-width space", "a\xE2\x80\x8B" "b", U"a?b"},
      {"escape sequence in a name", "a\x1B[31mb", U"a?[31mb"},
      {"invalid lead byte", "\xFF", U"?"},
      {"C1 control", "a\xC2\x9B", U"a?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CellChars(c.utf8), c.shown);
    // The tail counts towards the width: "a" and the emoji make 1 + 2 = 3 cells.
    EXPECT_EQ(CellWidth(c.utf8), c.shown.size());
  }
}

TEST(FitCells, KeepsWholeCharactersThatFit) {
  const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87";  // two characters of two columns
  struct Fit {
    std::string text;
    std::size_t cells;
    std::string kept;
    std::size_t used;
  };
  // A wide character is kept whole or dropped, so `used` can fall short of `cells`: in 3 cells the
  // first character takes 2 and the second would need 4. The literal "a\x1B" "b" is split because
  // the hex escape would otherwise take in the "b".
  const Fit cases[] = {
      {"abcdef", 4, "abcd", 4},     {"abc", 10, "abc", 3},       {wide, 4, wide, 4},
      {wide, 3, "\xE4\xB8\xAD", 2}, {"a" + wide, 4, "a\xE4\xB8\xAD", 3},
      {wide, 1, "", 0},             {"a\x1B" "b", 3, "a?b", 3},
  };
  for (const Fit& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.cells));
    const auto [kept, used] = FitCells(c.text, c.cells);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(used, c.used);
  }
}

TEST(DisplayChars, EncodeUtf8RoundTripsWhatItShows) {
  const std::string text = "\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80";
  // The three characters cover encodings of two, three and four bytes.
  EXPECT_EQ(EncodeUtf8(U"\u00E9\u2500\U0001F600"), text);
}

}  // namespace
}  // namespace sidewise
