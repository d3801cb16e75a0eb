// The rename box through a real terminal: a name longer than the field's
// twelve cells scrolls in them and reaches the disk whole, a character that
// shows as "?" is kept as typed, and a name that is no name is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_steps.h"
#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

constexpr int kFileRow = 8;  // ".", "..", then the one file
constexpr int kFieldColumn = 41;
constexpr int kFieldRow = 13;
constexpr int kFieldCells = 12;

// One file on the left, the program on it with the bar on the file's row and
// Safety off, so that R opens the rename box at once.
struct Renaming {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  PtyTerm term{{.args = {left, right}}};

  Renaming() {
    tree.File("left/lib.js", "contents");
    BarOnRowWithSafetyOff(term, kFileRow);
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
  [[nodiscard]] std::string Names() const {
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
  ASSERT_TRUE(r.term.WaitShown([&] { return r.Names() == "library-bundle.min.js|"; })) << r.Names();
  EXPECT_EQ(FileContents(r.left + "/library-bundle.min.js"), "contents");
  ASSERT_TRUE(r.term.WaitShown([&] { return Cells(r.term, 1, kFileRow, 12) == "librar~in.js"; }))
      << r.term.Screen();

  // A name of the longest length the file system takes, and no byte more.
  r.Type(std::string(300, 'x'));
  r.term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(r.term.WaitShown([&] { return r.Names() == std::string(255, 'x') + "|"; }))
      << r.Names();
  r.term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(r.term.WaitExit(), 0);
}

TEST(Rename, ACharacterShownAsAQuestionMarkIsKeptAsTyped) {
  Renaming r;
  r.Type("cafe\u0301.txt");  // "e" and a combining accent, which has no cell of its own
  EXPECT_EQ(r.Field(), "cafe?.txt   ");
  r.term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(r.term.WaitShown([&] { return r.Names() == "cafe\u0301.txt|"; })) << r.Names();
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
    EXPECT_EQ(r.Names(), "lib.js|");
    EXPECT_EQ(Cells(r.term, 1, kFileRow, 6), "lib.js");
  }
  r.term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(r.term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
