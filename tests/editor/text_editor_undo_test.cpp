// Undo (^U) and redo (^K^U): whole commands taken back and made again, the
// text given back byte for byte after any script of edits.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/fakes/editor_session.h"

namespace sidewise::testing {
namespace {

const std::string kText = "one two\r\nthree\nfour";
const std::string kBlockText = "abc\ndef\nghi";

TEST(TextEditorUndo, TakesBackAndMakesAgainWholeCommands) {
  ExpectEdits({
      {kText, "abc^U", kText, 1, 1},  // a run of typing is one change
      {kText, "ab^Scd^U", "abone two\r\nthree\nfour", 1, 2},
      {kText, "a<Enter>b^U", "a\r\none two\r\nthree\nfour", 2, 1},
      {kText, "a<Enter>b^U^U^U", kText, 1, 1},
      {kText, "^Vxy^U", kText, 1, 1},  // overwriting too
      {kText, "^X^Y^U", kText, 2, 1},  // the line comes back with its line end
      {kText, "^X^Y^X^Y^U^U", kText, 2, 1},
      {kText, "^Q^D^G^U", kText, 1, 8},  // two lines joined, then split again
      {kText, "^Y^U^K^U", "three\nfour", 1, 1},
      {kText, "^Y^U^K^U^U^K^U", "three\nfour", 1, 1},
      {kText, "x^Uy^K^U", "yone two\r\nthree\nfour", 1, 2},  // a new change ends the redo
      {kBlockText, "^D^K^B^X^K^K^Q^C^K^C^U", kBlockText, 3, 4},  // a block command is one change
      {kBlockText, "^K^B^D^K^K^Q^C^K^V^U", kBlockText, 3, 4},
      {kBlockText, "^D^K^B^X^K^K^K^Y^U", kBlockText, 2, 2},  // the cursor where it was
      {kBlockText, "^D^K^B^X^K^K^K^Y^U^K^U", "aef\nghi", 1, 2},
  });
}

TEST(TextEditorUndo, TheStatusLineSaysWhenNothingIsLeft) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "text");
  EditorSession session;
  auto expectStatus = [&](const std::string& text) {
    session.keyboard.Then([&session, text] {
      EXPECT_EQ(session.display.RowText(25), text + std::string(80 - text.size(), ' '));
    });
  };
  session.keyboard.Keys("^U");
  expectStatus(" Nothing to undo ");
  session.keyboard.Keys("x^K^U");
  expectStatus(" Nothing to redo ");
  session.keyboard.Keys("^U^U");
  expectStatus(" Nothing to undo ");
  // With every change taken back the text is the file's again: quitting asks nothing.
  session.keyboard.Keys("^K^Q");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
}

TEST(TextEditorUndo, AThousandChangesAllComeBack) {
  std::string changes;
  std::string undos;
  for (int i = 0; i < 1000; ++i) {
    changes += "x^S";  // each letter its own change: the move ends the run
    undos += "^U";
  }
  EXPECT_EQ(EditText(kText, changes + "^K^D").bytes, std::string(1000, 'x') + kText);
  EXPECT_EQ(EditText(kText, changes + undos + "^K^D").bytes, kText);
}

// A random script of the editor's keys that change text, move and mark.
std::string RandomScript(std::mt19937& random, int keys) {
  static const std::vector<std::string> kKeys = {
      "a",    "b",    " ",    "<Tab>", "\x82", "<U+20AC>", "<Enter>", "^N",   "^Y",
      "^T",   "^G",   "<Bs>", "<Del>", "^Q^Y", "^V",       "^X",      "^E",   "^D",
      "^S",   "^F",   "^A",   "^C",    "^R",   "^Q^C",     "^Q^R",    "^Q^D", "<Home>",
      "^K^B", "^K^K", "^K^C", "^K^V",  "^K^Y", "^U",       "^K^U",    "^U",   "^X^X"};
  std::string script;
  for (int i = 0; i < keys; ++i) script += kKeys[random() % kKeys.size()];
  return script;
}

TEST(TextEditorUndo, UndoingEverythingGivesTheFileBackAndRedoTheEdits) {
  std::string text;
  for (int line = 0; line < 60; ++line) {
    text += "line " + std::to_string(line) + (line % 3 == 0 ? " \xFF\xC3\xA9\t" : " words");
    text += line % 4 == 0 ? "\r\n" : "\n";
  }
  text += std::string("no end \0 nul", 12);
  for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
    std::mt19937 random(seed);
    const std::string script = RandomScript(random, 200);
    SCOPED_TRACE(script);
    std::string undos;
    std::string redos;
    for (int i = 0; i < 200; ++i) {
      undos += "^U";
      redos += "^K^U";
    }
    const std::string edited = EditText(text, script + "^K^D").bytes;
    EXPECT_NE(edited, text);
    EXPECT_EQ(EditText(text, script + undos + "^K^D").bytes, text);
    EXPECT_EQ(EditText(text, script + undos + redos + "^K^D").bytes, edited);
  }
}

}  // namespace
}  // namespace sidewise::testing
