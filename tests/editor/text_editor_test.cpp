// The editor's commands, each group driven by a table of key scripts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/editor_session.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

// Words, a tab, an empty line, characters of two and three bytes, no final newline.
const std::string kMoveText = "alpha beta  gamma\n\tx = 1;\n\n\xC3\xA9\xE2\x82\xACz\nlast";

std::string PageText() {
  std::string text;
  for (int line = 1; line <= 50; ++line) text += "line " + std::to_string(line) + "\n";
  text.pop_back();
  return text;
}

struct MoveCase {
  std::string text;
  std::string script;
  std::size_t line;
  std::size_t column;
};

TEST(TextEditor, CursorCommandsMoveWithoutChangingTheText) {
  const std::string pages = PageText();
  const std::vector<MoveCase> cases = {
      {kMoveText, "", 1, 1},
      {kMoveText, "^D^D", 1, 3},
      {kMoveText, "<Right><Right><Left>", 1, 2},
      {kMoveText, "^S", 1, 1},
      {kMoveText, "^X", 2, 1},
      {kMoveText, "<Down><Right>", 2, 9},  // over the tab to column 9
      {kMoveText, "^D^D^D^X^X^X", 4, 4},   // aims for column 4 past short lines
      {kMoveText, "^X^X^X^D^D", 4, 3},     // one step per character, not per byte
      {kMoveText, "^X^S", 1, 18},          // left from a line's start to the line before
      {kMoveText, "^Q^D^D", 2, 1},         // right from a line's end to the next line
      {kMoveText, "^X^X^X^X^X^X^E<Up>", 3, 1},
      {kMoveText, "^F", 1, 7},
      {kMoveText, "^F^F", 1, 13},
      {kMoveText, "^F^F^F", 1, 18},
      {kMoveText, "^F^F^F^F", 2, 9},     // to the first word of the next line
      {kMoveText, "^X^F^F^F^F", 2, 14},  // punctuation counts as words of its own
      {kMoveText, "^Q^D^A", 1, 13},
      {kMoveText, "^Q^D^A^A^A", 1, 1},
      {kMoveText, "^X^A", 1, 18},
      {kMoveText, "<CtrlRight><CtrlRight><CtrlLeft>", 1, 7},
      {kMoveText, "^Q^D", 1, 18},
      {kMoveText, "^Q^D^Q^S", 1, 1},
      {kMoveText, "<End>", 1, 18},
      {kMoveText, "<End><Home>", 1, 1},
      {kMoveText, "^Q^C", 5, 5},
      {kMoveText, "^Q^C^Q^R", 1, 1},
      {kMoveText, "^X^X^X^X^X^X", 5, 1},
      {pages, "^C", 21, 1},
      {pages, "^C^C", 41, 1},
      {pages, "^C^C^C", 50, 1},
      {pages, "<PgDn><PgUp>", 1, 1},
      {pages, "^Q^C^R", 30, 8},
      {pages, "^Q^C^R^R^R", 1, 7},
      {pages, "^Z", 2, 1},  // scrolling pushes the cursor along
      {pages, "^Z^Z^Z", 4, 1},
      {pages, "^Q^C^W", 49, 8},
      {pages, "^Q^X", 21, 1},
      {pages, "^C^C^Q^E", 30, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.script);
    const EditResult result = EditText(c.text, c.script + "^K^Q");
    EXPECT_EQ(result.outcome, EditOutcome::kAbandoned);
    EXPECT_EQ(result.bytes, c.text);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.column, c.column);
  }
}

// A CR LF line, an LF line and a last line without a line end.
const std::string kEditText = "one two\r\nthree\nfour";

TEST(TextEditor, DeleteCommands) {
  ExpectEdits({
      {kEditText, "<Bs>", kEditText, 1, 1},
      {kEditText, "^D<Bs>", "ne two\r\nthree\nfour", 1, 1},
      {kEditText, "^X<Bs>", "one twothree\nfour", 1, 8},  // joined line keeps the later line end
      {kEditText, "^G", "ne two\r\nthree\nfour", 1, 1},
      {kEditText, "<Del>", "ne two\r\nthree\nfour", 1, 1},
      {kEditText, "^Q^D^G", "one twothree\nfour", 1, 8},
      {kEditText, "^Q^C^G", kEditText, 3, 5},
      {kEditText, "^T", "two\r\nthree\nfour", 1, 1},
      {kEditText, "^F^T", "one \r\nthree\nfour", 1, 5},
      {kEditText, "^Q^D^T", "one twothree\nfour", 1, 8},
      {kEditText, "^Y", "three\nfour", 1, 1},
      {kEditText, "^D^D^X^Y", "one two\r\nfour", 2, 1},
      {kEditText, "^X^X^Y", "one two\r\nthree\n", 3, 1},  // the last line is emptied
      {kEditText, "^D^D^D^Q^Y", "one\r\nthree\nfour", 1, 4},
      {"a\xFF\xC3\xA9", "^D^G", "a\xC3\xA9", 1, 2},  // an invalid byte goes alone
      {"a\xFF\xC3\xA9", "^D^D^G", "a\xFF", 1, 3},    // a character goes whole
      {"a\xFF\xC3\xA9", "^Q^D<Bs>", "a\xFF", 1, 3},
      {"a \tb", "^D^T", "ab", 1, 2},
  });
}

TEST(TextEditor, InsertAndOverwrite) {
  ExpectEdits({
      {kEditText, "x", "xone two\r\nthree\nfour", 1, 2},
      {kEditText, "^Vx", "xne two\r\nthree\nfour", 1, 2},
      {kEditText, "<Ins>xyz", "xyz two\r\nthree\nfour", 1, 4},
      {kEditText, "^V^Vx", "xone two\r\nthree\nfour", 1, 2},
      {kEditText, "^Q^D^VXY", "one twoXY\r\nthree\nfour", 1, 10},  // overwrite appends at the end
      {"\xC3\xA9\xE2\x82\xACz", "^V^Dx", "\xC3\xA9xz", 1, 3},
      {kEditText, "^D^D^D<Enter>", "one\r\n two\r\nthree\nfour", 2, 1},
      {kEditText, "^D^D^D^N", "one\r\n two\r\nthree\nfour", 1, 4},
      {kEditText, "^X^Q^D<Enter>", "one two\r\nthree\n\nfour", 3, 1},
      {"a\r\nb", "^Q^C<Enter>", "a\r\nb\r\n", 3, 1},  // a new last line end like the one before
      {"", "a<Enter>b", "a\nb", 2, 2},
      {kEditText, "<Tab>x", "\txone two\r\nthree\nfour", 1, 10},
      {kEditText, "\x82", "\xC3\xA9one two\r\nthree\nfour", 1, 2},  // code page 437 code of "é"
      {kEditText, "<U+20AC>", "\xE2\x82\xACone two\r\nthree\nfour", 1, 2},
  });
}

TEST(TextEditor, BlockCommands) {
  const std::string text = "abc\ndef\nghi";
  ExpectEdits({
      {text, "^D^K^B^D^K^K^Q^D^K^C", "abcb\ndef\nghi", 1, 4},
      {text, "^D^K^B^X^K^K^Q^C^K^C", "abc\ndef\nghibc\nd", 3, 4},
      {text, "^K^B^D^K^K^Q^C^K^V", "bc\ndef\nghia", 3, 4},
      {text, "^X^K^B^Q^D^K^K^Q^R^K^V", "defabc\n\nghi", 1, 1},
      {text, "^K^B^X^K^K^Q^C^K^V", "def\nghiabc\n", 2, 4},
      {text, "^D^K^B^X^K^K^K^Y", "aef\nghi", 1, 2},
      {text, "^K^B^D^D^K^K^S^K^V", text, 1, 2},  // the cursor inside: no move
      {text, "^K^C^K^V^K^Y", text, 1, 1},        // no block marked
      {text, "^D^D^K^B^S^K^K^K^Y", text, 1, 2},  // end before begin: no block
      {text, "^X^D^K^B^D^K^K^Q^Sxx^Q^C^K^C", "abc\nxxdef\nghie", 3, 4},  // the block follows edits
      {text, "^D^K^B^D^K^K^Q^C^Q^B", text, 1, 2},
      {text, "^D^K^B^D^K^K^Q^C^Q^K", text, 1, 3},
  });
}

TEST(TextEditor, FindAndFindAgain) {
  const std::string text = "cat dog\nhot dog\ndogma\ncaf\xC3\xA9";
  const std::vector<MoveCase> cases = {
      {text, "^Q^Fdog<Enter>", 1, 8},  // the cursor stands after the text found
      {text, "^Q^Fdog<Enter>^L", 2, 8},
      {text, "^Q^Fdog<Enter>^L^L", 3, 4},
      {text, "^Q^Fdog<Enter>^L^L^L", 3, 4},       // no further match: the cursor stays
      {text, "^Q^Fdog<Enter>^Q^F<Enter>", 2, 8},  // an empty answer finds the last text again
      {text, "^Q^Fcow<Enter>", 1, 1},
      {text, "^Q^Fdox<Bs>g<Enter>", 1, 8},
      {text, "^Q^Fdog<Esc>", 1, 1},
      {text, "^Q^Fdog^C", 1, 1},  // Ctrl+C cancels the search as Esc does
      {text, "^L", 1, 1},
      {text, "^Q^F\x82<Enter>", 4, 5},
      {text, "^X^Q^Fcat<Enter>", 2, 1},  // the search runs forward from the cursor
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.script);
    const EditResult result = EditText(c.text, c.script + "^K^Q");
    EXPECT_EQ(result.outcome, EditOutcome::kAbandoned);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.column, c.column);
  }
}

TEST(TextEditor, FindShowsWhatWasNotFound) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "cat\n");
  EditorSession session;
  session.keyboard.Keys("^Q^Fcow<Enter>");
  session.keyboard.Then(
      [&] { EXPECT_EQ(session.display.RowText(25).substr(0, 16), " Not found: cow "); });
  session.keyboard.Keys("^K^Q");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
}

TEST(TextEditor, QuitWithoutSavingAsksOnlyAfterChanges) {
  struct QuitCase {
    std::string script;
    EditOutcome outcome;
    std::string bytes;
  };
  const std::vector<QuitCase> cases = {
      {"^K^Q", EditOutcome::kAbandoned, "text"},           // no change: no question
      {"^Vx^S^Vt^K^QY", EditOutcome::kAbandoned, "text"},  // a change put back still counts
      {"x^K^QY", EditOutcome::kAbandoned, "text"},
      {"x^K^Qy", EditOutcome::kAbandoned, "text"},
      {"x^K^QN^K^D", EditOutcome::kSaved, "xtext"},
      {"x^K^Q?<Esc>^K^D", EditOutcome::kSaved, "xtext"},  // other keys wait; Esc is no
      {"x^K^Q^C^K^D", EditOutcome::kSaved, "xtext"},      // Ctrl+C is no too
      {"x^Kqy", EditOutcome::kAbandoned, "text"},         // the second letter in either case
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.script);
    const EditResult result = EditText("text", c.script);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.bytes, c.bytes);
  }
}

TEST(TextEditor, QuitQuestionStandsOnTheStatusLine) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "text");
  EditorSession session;
  session.keyboard.Keys("x^K^Q");
  session.keyboard.Then([&] {
    const std::string question = " Changes made. Abandon all windows? (Y/N) ";
    EXPECT_EQ(session.display.RowText(25), question + std::string(80 - question.size(), ' '));
  });
  session.keyboard.Keys("Y");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
}

}  // namespace
}  // namespace sidewise::testing
