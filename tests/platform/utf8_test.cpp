// Text read from the disk as it may be shown: one column a character.

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sidewise {
namespace {

// One row for both tables below; the name only labels a failure, and what "shown" means depends on
// the function tested.
struct Case {
  const char* name;
  std::string utf8;
  std::u32string shown;
};

// A valid character that cannot be shown in one column becomes one "?" whatever its length, so the
// three bytes of a CJK character give one. Bytes that form no valid character give one each, so
// the three of a surrogate give three.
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

// A wide character is followed by a tail that stands for its second column, and marks stay behind
// their letter, before any tail. Two marks on a letter are kept; with three the whole cluster
// turns into a single "?".
TEST(CellChars, ShowsClustersAsTheTerminalDoesAndTheRestAsQuestionMarks) {
  constexpr char32_t T = kWideTail;
  const std::vector<Case> cases = {
      {"plain ASCII", "README.TXT", U"README.TXT"},
      {"wide CJK character", "\xE4\xB8\xAD.txt", std::u32string{U'\x4E2D', T} + U".txt"},
      {"emoji", "a\xF0\x9F\x98\x80", std::u32string{U'a', U'\x1F600', T}},
      {"decomposed \u00E9cole", "e\xCC\x81" "cole", U"e\u0301cole"},
      {"two marks on one letter", "e\xCC\x82\xCC\x81", U"e\u0302\u0301"},
      {"more marks than a cell holds", "e\xCC\x82\xCC\x81\xCC\xA3x", U"?x"},
      {"a mark with no letter before it", "\xCC\x81" "a", U"?a"},
      {"a mark after a control", "\x1B\xCC\x81", U"??"},
      {"a mark on a wide character goes before its tail", "\xE4\xB8\xAD\xCC\x81",
       std::u32string{U'\x4E2D', U'\x301', T}},
      {"zero-width joiner sequence", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
       std::u32string{U'\x1F468', U'\x200D', T, U'\x1F469', T}},
      {"direction override", "a\xE2\x80\xAE" "b", U"a?b"},
      {"unassigned code point", "a\xCD\xB8", U"a?"},
      {"line separator", "a\xE2\x80\xA8", U"a?"},
      {"zero-width space", "a\xE2\x80\x8B" "b", U"a?b"},
      {"escape sequence in a name", "a\x1B[31mb", U"a?[31mb"},
      {"invalid lead byte", "\xFF", U"?"},
      {"C1 control", "a\xC2\x9B", U"a?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CellChars(c.utf8), c.shown);
    // The width measured from the bytes must match the cells built from them. The joiner takes no
    // cell, so the two joined emoji have five code points but count as four cells.
    EXPECT_EQ(CellWidth(c.utf8), CellCount(c.shown));
  }
}

TEST(CellCount, MarksTakeNoCellAndResizeKeepsThemWithTheirCell) {
  // The literal is in two parts because "c" is a hex digit and would otherwise be read into the
  // escape before it. Six code points make five cells, as the accent shares the cell of its "e".
  std::u32string cells = CellChars("e\xCC\x81" "cole");
  EXPECT_EQ(CellCount(cells), 5u);
  ResizeCells(cells, 1);
  EXPECT_EQ(cells, U"e\u0301");
  ResizeCells(cells, 3);
  EXPECT_EQ(cells, U"e\u0301  ");
}

TEST(FitCells, KeepsWholeCharactersThatFit) {
  const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87";  // two characters of two columns
  struct Fit {
    std::string text;
    std::size_t cells;
    std::string kept;
    std::size_t used;
  };
  // A character is kept whole or not at all: two wide ones in 3 cells give one, with 2 cells used
  // and the third left over. The joined emoji need 4 cells, so 3 hold nothing. A control comes
  // back as "?", not as its raw byte.
  const Fit cases[] = {
      {"abcdef", 4, "abcd", 4},     {"abc", 10, "abc", 3},       {wide, 4, wide, 4},
      {wide, 3, "\xE4\xB8\xAD", 2}, {"a" + wide, 4, "a\xE4\xB8\xAD", 3},
      {wide, 1, "", 0},             {"a\x1B" "b", 3, "a?b", 3},
      {"e\xCC\x81" "cole", 1, "e\xCC\x81", 1},
      {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", 3, "", 0},
  };
  for (const Fit& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.cells));
    const auto [kept, used] = FitCells(c.text, c.cells);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(used, c.used);
  }
}

TEST(MiddleCut, KeepsTheFirstAndTheLastCellsAroundATilde) {
  struct Cut {
    std::string text;
    std::size_t cells;
    std::string shown;
  };
  const std::string wide = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";  // three of two columns
  // In 12 cells the first two names become 6 cells, the tilde and 5 cells, which keeps "1" and "2"
  // visible. A text that fits, such as 23 characters in 23 cells, is not cut. With wide characters
  // 6 cells hold 2 + 1 + 2, one less than allowed.
  const Cut cases[] = {
      {"quarterly report Q1.txt", 12, "quarte~1.txt"},
      {"quarterly report Q2.txt", 12, "quarte~2.txt"},
      {"quarterly report Q1.txt", 21, "quarterly r~rt Q1.txt"},
      {"quarterly report Q1.txt", 23, "quarterly report Q1.txt"},
      {"a rather long name.markdown", 16, "a rath~.markdown"},
      {"no extension at all here", 9, "no ex~ere"},
      {wide + wide, 6, "\xE4\xB8\xAD~\xE5\xAD\x97"},
      {wide + wide, 7, "\xE4\xB8\xAD\xE6\x96\x87~\xE5\xAD\x97"},
      {"e\xCC\x81" "cole normale sup.txt", 9, "e\xCC\x81" "col~.txt"},
      {"abcdef", 1, "~"},
      {"abcdef", 0, ""},
  };
  for (const Cut& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.cells));
    const auto [shown, used] = MiddleCut(c.text, c.cells);
    EXPECT_EQ(shown, c.shown);
    // The width returned must be that of the text as cut; it may fall short of the limit but never
    // pass it.
    EXPECT_EQ(used, CellWidth(shown));
    EXPECT_LE(used, c.cells);
  }
}

TEST(NextCluster, StepsOverWholeClustersAndSingleBadBytes) {
  const std::string text = "e\xCC\x81\xFF\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9" "a";
  std::vector<std::size_t> starts;
  // The accented letter takes bytes 0 to 2, the bad byte is 3, the joined emoji take 4 + 3 + 4
  // bytes from 4 to 14, and "a" is at 15. The loop ends only because each step moves forward.
  for (std::size_t at = 0; at < text.size(); at = NextCluster(text, at)) starts.push_back(at);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 3, 4, 15}));
}

TEST(CharLength, GivesAWholeSequenceOrOneByte) {
  struct Sequence {
    const char* title;
    std::string text;
    std::size_t length;
  };
  // A malformed sequence has length 1, so a reader steps over its first byte and tries again at
  // the next. That is why such bytes are shown one by one.
  const Sequence cases[] = {
      {"ASCII", "a", 1},
      {"two bytes", "\xC3\xA9", 2},
      {"three bytes", "\xE2\x82\xAC", 3},
      {"four bytes", "\xF0\x9F\x98\x80", 4},
      {"a sequence cut short", "\xE2\x82", 1},
      {"a lead byte before ASCII", "\xC3" "a", 1},
      {"a continuation byte alone", "\x80", 1},
      {"an overlong form", "\xC0\xAF", 1},
      {"a surrogate", "\xED\xA0\x80", 1},
  };
  for (const Sequence& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(CharLength(c.text, 0), c.length);
    // The same bytes behind another character must give the same length, so the offset counts and
    // not the start of the text.
    EXPECT_EQ(CharLength("x" + c.text, 1), c.length) << "from inside a text";
  }
}

TEST(DisplayChars, EncodeUtf8RoundTripsWhatItShows) {
  // One character each of two, three and four bytes, so each multi-byte length is encoded once.
  const std::string text = "\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80";
  EXPECT_EQ(EncodeUtf8(U"\u00E9\u2500\U0001F600"), text);
}

}  // namespace
}  // namespace sidewise
