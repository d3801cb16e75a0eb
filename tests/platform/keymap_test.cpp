/*
 * Checks key chords in three steps: whether a chord matches an input event, how it is written for
 * the documents and the help pages, and which row of a keymap an event picks. Chords and events
 * are built directly from characters and key names, so no terminal is involved. The matching rules
 * of the first test decide the rows found in the last.
 */
#include "platform/keymap.h"

#include <gtest/gtest.h>

#include <array>

namespace sidewise {
namespace {

TEST(Chord, MatchesItsKeyAsTheTableSays) {
  struct Case {
    const char* what;
    Chord chord;
    InputEvent event;
    bool matches;
  };
  // Char and Ctrl ignore the case of a letter, ExactCase does not, and Ctrl must agree on both
  // sides. The kNone rows make sure that events without a key, such as a resize, do not match even
  // a chord for no key.
  const Case cases[] = {
      {"a letter", Chord::Char('C'), InputEvent::Character('C'), true},
      {"a letter in the other case", Chord::Char('C'), InputEvent::Character('c'), true},
      {"another letter", Chord::Char('C'), InputEvent::Character('D'), false},
      {"a letter with Ctrl is not the letter", Chord::Char('C'), InputEvent::Ctrl('C'), false},
      {"a character", Chord::Char('='), InputEvent::Character('='), true},
      {"a letter in its own case", Chord::ExactCase('Q'), InputEvent::Character('Q'), true},
      {"not in the other", Chord::ExactCase('Q'), InputEvent::Character('q'), false},
      {"Ctrl and the letter", Chord::Ctrl('R'), InputEvent::Ctrl('R'), true},
      {"Ctrl and the lower-case letter", Chord::Ctrl('R'), InputEvent::Ctrl('r'), true},
      {"the letter without Ctrl", Chord::Ctrl('R'), InputEvent::Character('R'), false},
      {"a named key", Chord::Named(KeyName::kF5), InputEvent::Key(KeyName::kF5), true},
      {"another named key", Chord::Named(KeyName::kF5), InputEvent::Key(KeyName::kF6), false},
      // "ü" is 129 on the PC, the second code 129 is nothing, and "Q" shares 81 with PgDn.
      {"a character beyond ASCII", Chord::Char('U'), InputEvent::Character(U'\u00FC'), false},
      {"the character of a key's second code", Chord::Named(KeyName::kPgDn),
       InputEvent::Character('Q'), false},
      {"a mouse event", Chord::Named(KeyName::kEnter),
       InputEvent::Mouse(MouseAction::kRelease, 1, 1), false},
      {"a resize", Chord::Named(KeyName::kNone), InputEvent::Resize(), false},
      {"a time-out", Chord::Named(KeyName::kNone), InputEvent::Timeout(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.chord.Matches(c.event), c.matches);
  }
}

TEST(Chord, HasTheNamesOfTheDocumentsAndOfTheHelpPages) {
  struct Case {
    Chord chord;
    const char* name;
    const char* helpName;
  };
  // Letters are named in upper case, so Char('c') gives "C". A name therefore does not show
  // whether case matters: ExactCase('Q') is plain "Q" too.
  const Case cases[] = {
      {Chord::Named(KeyName::kCtrlPgDn), "Ctrl+PgDn", "^PGDN"},
      {Chord::Named(KeyName::kEnter), "Enter", "ENTER KEY"},
      {Chord::Named(KeyName::kLeft), "Left", "LEFT ARROW"},
      {Chord::Named(KeyName::kF10), "F10", "F10"},
      {Chord::Char('c'), "C", "C"},
      {Chord::Char(' '), "Space", "SPACE"},
      {Chord::Char('+'), "+", "+"},
      {Chord::Ctrl('R'), "Ctrl+R", "^R"},
      {Chord::ExactCase('Q'), "Q", "Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChordName(c.chord), c.name);
    EXPECT_EQ(ChordHelpName(c.chord), c.helpName);
  }
}

TEST(FindKey, GivesTheFirstRowThatMatchesOrNone) {
  // Rows 1 and 3 match the same events because case is ignored, so their order alone decides that
  // "a" gives action 1.
  constexpr std::array keymap{
      KeyRow<int>{Chord::Char('A'), 1, "first"},
      KeyRow<int>{Chord::Named(KeyName::kEnter), 2, "second"},
      KeyRow<int>{Chord::Char('a'), 3, "never reached"},
  };
  const auto* row = FindKey(keymap, InputEvent::Character('a'));
  // Stops the test on null, since the next line reads through the pointer.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->action, 1);
  row = FindKey(keymap, InputEvent::Key(KeyName::kEnter));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->action, 2);
  EXPECT_EQ(FindKey(keymap, InputEvent::Key(KeyName::kEsc)), nullptr);
  // An event that is no key finds no row either, so callers must be ready for null on any event.
  EXPECT_EQ(FindKey(keymap, InputEvent::Resize()), nullptr);
}

}  // namespace
}  // namespace sidewise
