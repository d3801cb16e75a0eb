// "/" on real directories by the main loop's keys: where the bar goes for
// each text typed, Enter, Esc, the search again and its wrap, in both views.

#include "app/search_command.h"

#include <gtest/gtest.h>

#include <string>

#include "dirmodel/merged_rows.h"
#include "tests/app/pair_fixture.h"

namespace sidewise::testing {
namespace {

TEST(Search, NameHoldsTheTextAndCapitalsCountOnlyInATextWithOne) {
  struct Case {
    const char* name;
    const char* text;
    bool holds;
  };
  // A text without a capital matches letters of both cases; one capital makes the whole comparison
  // exact, so 9.DAT misses 9.dat. The last pair guards the folding: @ and ` differ by the same
  // single bit as a capital and its small letter, but are no letters and must not match.
  const Case cases[] = {
      {"Readme.md", "readme", true}, {"Readme.md", "Readme", true}, {"readme.md", "Readme", false},
      {"a/b/Main.cpp", "b/main", true}, {"notes.txt", "xt", true}, {"notes.txt", "txtx", false},
      {"x", "", true},
      // A first byte found again and again before the whole text; a letter
      // first and last in either case; a text as long as the name, and longer.
      {"eeeentry9.dat", "entry9", true}, {"entry1.dat", "entry9", false},
      {"FILE.TXT", "file.txt", true}, {"file.txt", "file.txt", true}, {"file.tx", "file.txt", false},
      {"_Nine_", "_nine_", true}, {"9.dat", "9.DAT", false}, {"@y", "`y", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.text);
    EXPECT_EQ(NameHolds(c.name, c.text), c.holds);
  }
}

// The files lie in `sides`, not in the tree of Pair, and have to be put there before Load, which
// reads the directories. This Load hides the one of Pair.
struct Searching : Pair {
  Sides sides;
  void Load(bool trees) {
    Pair::Load(sides.Dir(Side::kLeft) + "*.*", sides.Dir(Side::kRight) + "*.*", trees);
  }
  // Goes by the merged row under the cursor, not by one side's cell as BarName does. Empty when
  // the bar is off or the cursor is beyond the rows.
  [[nodiscard]] std::string BarRowName() const {
    if (!state.view.barOn || state.view.cursor >= state.rows.size()) return "";
    return std::string(NameOfRow(state.left, state.right, state.rows[state.view.cursor]));
  }
  [[nodiscard]] std::string DetailRow() const {
    return Trimmed(loaded.program.Text(1, state.layout.detailRow, kScreenColumns));
  }
};

TEST(Search, EachTextMovesTheBarAsAUserExpects) {
  struct Case {
    const char* name;
    bool trees;
    const char* barAt;  // the row the bar stands on first
    const char* keys;   // typed after "/"
    const char* endsOn;
  };
  // With the bar on alpha.txt, m goes to gamma.TXT; after Backspace, a is looked for from
  // alpha.txt again, where the bar stood at "/", and is found right there. From gamma.TXT the text
  // alpha finds nothing at or below the bar, which then does not move.
  const Case cases[] = {
      {"the first row at or after the bar", false, "beta.txt", "a\r", "beta.txt"},
      {"a longer text moves on", false, "alpha.txt", "ga\r", "gamma.TXT"},
      {"never before the bar while typing", false, "gamma.TXT", "alpha\r", "gamma.TXT"},
      {"without a capital, capitals count alike", false, "alpha.txt", "txt\x08\x08\x08TXT\r",
       "gamma.TXT"},
      {"a capital counts", false, "alpha.txt", "Beta\r", "alpha.txt"},
      {"Esc puts the bar back", false, "alpha.txt", "gam\x1b", "alpha.txt"},
      {"Backspace goes back to the first that holds it", false, "alpha.txt", "gx\x08\r",
       "gamma.TXT"},
      {"Backspace looks from the bar again", false, "alpha.txt", "m\x08a\r", "alpha.txt"},
      {"a text no row holds, then more of it", false, "alpha.txt", "gx\x08\x08q\x08g\r",
       "gamma.TXT"},
      {"a tree path", true, "alpha.txt", "sub/d\r", "sub/delta.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Searching s;
    for (const char* name : {"alpha.txt", "beta.txt", "gamma.TXT"}) {
      s.sides.Put(Side::kLeft, name, "x");
    }
    std::filesystem::create_directories(s.sides.Path(Side::kLeft, "sub"));
    s.sides.Put(Side::kLeft, "sub/delta.txt", "x");
    s.Load(c.trees);
    s.BarOn(Side::kLeft, c.barAt);
    // The keys have to be waiting before "/" is handled: the prompt reads them within that one
    // call, until Enter or Esc closes it.
    s.loaded.program.keyboard.Type(c.keys);
    s.Keys({'/'});
    EXPECT_EQ(s.BarRowName(), c.endsOn);
    // rfind at position 0 tests just the start of the row, so a "/" further on does not count as
    // the prompt.
    EXPECT_NE(s.DetailRow().rfind("/", 0), 0u) << "the prompt has gone: " << s.DetailRow();
  }
}

TEST(Search, SlashAndEnterLookAgainFromTheRowAfterTheBarAndWrap) {
  Searching s;
  for (const char* name : {"a1.log", "b.txt", "c1.log", "d.txt"}) s.sides.Put(Side::kLeft, name, "x");
  s.Load(false);
  s.BarOn(Side::kLeft, "b.txt");
  s.loaded.program.keyboard.Type("log\r");
  s.Keys({'/'});
  EXPECT_EQ(s.BarRowName(), "c1.log");
  // Enter on an empty text takes the last one, log, again. From c1.log the search passes d.txt,
  // wraps and lands on a1.log; the next one starts at b.txt and reaches c1.log without a wrap, so
  // its detail row says nothing of it.
  s.loaded.program.keyboard.Type("\r");
  s.Keys({'/'});
  EXPECT_EQ(s.BarRowName(), "a1.log");
  EXPECT_EQ(s.DetailRow().rfind("\"log\" again, from the top", 0), 0u) << s.DetailRow();
  s.loaded.program.keyboard.Type("\r");
  s.Keys({'/'});
  EXPECT_EQ(s.BarRowName(), "c1.log");
  EXPECT_EQ(s.DetailRow().find("again"), std::string::npos);
}

}  // namespace
}  // namespace sidewise::testing
