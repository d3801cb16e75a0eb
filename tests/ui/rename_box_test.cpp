// The rename box: what it shows, the name it gives back, Esc, and the cells it
// gives back.

#include "ui/rename_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/fakes/list_builder.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {
namespace {

struct RenameBox {
  RenameBox() {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        program.display.Put(column, row, Cell{U'z', 0x1E});
      }
    }
    FillList(program.state.left, {{"a.txt"}}, "/a/*.*");
  }
  std::optional<std::string> Ask() {
    return AskNewName(CanvasOf(program.state, platform), platform.events,
                      program.state.left[1].name);
  }

  // The order of these members matters: keys refers to the program's display and platform is built
  // from both, so program has to be constructed first.
  TestProgram program;
  RecordingKeyboard keys{program.display};
  Platform platform = program.PlatformWith(keys);
};

TEST(RenameBox, ShowsTheNameAndGivesBackWhatWasTypedAndTheCellsUnderIt) {
  RenameBox box;
  const MemoryDisplay before = box.program.display;
  box.keys.Type("b.txt\r");
  EXPECT_EQ(box.Ask(), std::optional<std::string>("b.txt"));
  // Without a recorded screen, front() below would be undefined, so the test stops here. The texts
  // are looked up in that recorded screen because the box is gone from the live display once Ask
  // returns.
  ASSERT_FALSE(box.keys.screens.empty());
  const MemoryDisplay& shown = box.keys.screens.front();
  EXPECT_NE(shown.RowText(9).find("RENAME FILE"), std::string::npos);
  EXPECT_NE(shown.RowText(11).find("CURRENT NAME: a.txt"), std::string::npos);
  EXPECT_NE(shown.RowText(13).find("NEW NAME:"), std::string::npos);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(box.program.display.RowText(row), before.RowText(row)) << "row " << row;
  }
}

// The field scrolls: nothing showed that a 256th byte was not taken.
TEST(RenameBox, TheFieldRingsTheBellPastTheLongestName) {
  RenameBox box;
  box.keys.Type(std::string(254, 'n') + "\x81" + "x\r");  // "\x81" is a letter of two bytes
  const std::optional<std::string> name = box.Ask();
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(*name, std::string(254, 'n') + "x");
  EXPECT_EQ(box.program.display.Bells(), 1);
}

TEST(RenameBox, EscGivesNothing) {
  RenameBox box;
  box.keys.Type("b.txt");
  box.keys.Raw(27);
  // The typed letters are dropped: Esc gives no value at all rather than the text so far, and the
  // empty script shows that every key was read.
  EXPECT_EQ(box.Ask(), std::nullopt);
  EXPECT_TRUE(box.keys.Empty());
}

}  // namespace
}  // namespace sidewise::testing
