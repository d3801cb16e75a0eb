// The rename box through a real terminal: a name longer than the field's
// twelve cells scrolls in them and reaches the disk whole, a character that
// shows as "?" is kept as typed, and a name that is no name is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

constexpr int kFileRow = 8;  // ".", "..", then the one file
constexpr int kFieldColumn = 41;
constexpr int kFieldRow = 13;
constexpr int kFieldCells = 12;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The cells as UTF-8.
std::string Cells(const PtyTerm& term, int column, int row, int count) {
  std::u32string cells;
  for (int c = column; c < column + count; ++c) cells += term.CellChar(c, row);
  std::string out;
  for (const char32_t ch : cells) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else {
      out += "#";
    }
  }
  return out;
}

// One file on the left, the program on it with the bar on the file's row and
// Safety off, so that R opens the rename box at once.
struct Renaming {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  PtyTerm term{{.args = {left, right}}};

  Renaming() {
    tree.File("left/lib.js", "contents");
    Start();
  }
  void Start() {
    ASSERT_TRUE(term.WaitIdle()) << term.Screen();
    term.FunctionKey(5);
    term.Key(VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_DOWN);
    term.Char('S');
    ASSERT_TRUE(term.WaitShown([&] {
      return Cells(term, 36, 25, 10) == "Safety OFF" && term.CellAttr(1, kFileRow) == 0x79;
    })) << term.Screen();
  }
  // Opens the rename box and types the name, without Enter.
  void Type(const std::string& name) {
    term.Char('R');
    ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 27, kFieldRow, 9) == "NEW NAME:"; }))
        << term.Screen();
    term.Type(name);
    ASSERT_TRUE(term.WaitIdle());
  }
  [[nodiscard]] std::string Field() const {
    return Cells(term, kFieldColumn, kFieldRow, kFieldCells);
  }
  [[nodiscard]] std::string Only() const {
    std::string names;
    for (const auto& item : std::filesystem::directory_iterator(left)) {
      names += item.path().filename().string() + "|";
    }
    return names;
  }
};

TEST(Rename, ANameLongerThanTheFieldScrollsAndReachesTheDiskWhole) {
  Renaming r;
  r.Type("library-bundle.min.js");
  // The end of the name, the cursor on the free cell after it.
  EXPECT_EQ(r.Field(), "ndle.min.js ");
  EXPECT_EQ(r.term.CursorPosition(), (std::pair{kFieldColumn + kFieldCells - 1, kFieldRow}));
  for (int i = 0; i < 21; ++i) r.term.Key(VTERM_KEY_LEFT);
  ASSERT_TRUE(r.term.WaitShown([&] { return r.Field() == "library-bund"; })) << r.term.Screen();
  r.term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(r.term.WaitShown([&] { return r.Only() == "library-bundle.min.js|"; })) << r.Only();
  EXPECT_EQ(Read(r.left + "/library-bundle.min.js"), "contents");
  ASSERT_TRUE(r.term.WaitShown([&] { return Cells(r.term, 1, kFileRow, 12) == "library-bun~"; }))
      << r.term.Screen();

  // A name of the longest length the file system takes, and no byte more.
  r.Type(std::string(300, 'x'));
  r.term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(r.term.WaitShown([&] { return r.Only() == std::string(255, 'x') + "|"; }))
      << r.Only();
  r.term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(r.term.WaitExit(), 0);
}

TEST(Rename, ACharacterShownAsAQuestionMarkIsKeptAsTyped) {
  Renaming r;
  r.Type("cafe\u0301.txt");  // "e" and a combining accent, which has no cell of its own
  EXPECT_EQ(r.Field(), "cafe?.txt   ");
  r.term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(r.term.WaitShown([&] { return r.Only() == "cafe\u0301.txt|"; })) << r.Only();
  r.term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(r.term.WaitExit(), 0);
}

TEST(Rename, ANameEmptyBlankOrWithASlashIsRefusedWithAMessage) {
  Renaming r;
  for (const std::string name : {"", "   ", "sub/lib.js", "../lib.js"}) {
    SCOPED_TRACE(name);
    r.Type(name);
    r.term.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(r.term.WaitShown([&] {
      return r.term.Text(22).find("NOT A VALID FILE NAME") != std::string::npos;
    })) << r.term.Screen();
    r.term.Char(' ');
    ASSERT_TRUE(r.term.WaitShown([&] { return r.term.Text(22).find("NOT A VALID") == std::string::npos; }))
        << r.term.Screen();
    EXPECT_EQ(r.Only(), "lib.js|");
    EXPECT_EQ(Cells(r.term, 1, kFileRow, 6), "lib.js");
  }
  r.term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(r.term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
