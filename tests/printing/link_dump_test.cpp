// The diagnostic dump of both tables' links: 59 lines of 68 characters.

#include "app/link_dump.h"

#include <gtest/gtest.h>

#include "tests/fakes/recording_keyboard.h"
#include "tests/printing/report_fixture.h"

namespace sidewise::testing {
namespace {

// Each side takes 29 columns: 4 for the slot number, 17 for the name and 4 for each of the two
// links, backward then forward. A gap of 10 between the sides makes 68.
TEST(DumpLinks, PrintsFiftyNineSlotsOfBothSides) {
  TestProgram program;
  FillList(program.state.left, Numbered("LEFTFILE", 3), "/a/*.*");
  FillList(program.state.right, {{"ONE"}}, "/b/*.*");
  // A deleted slot keeps its name and links; its neighbours skip it.
  Unlink(program.state.left, 2);
  program.state.left[2].deleted = true;
  DumpLinks(program.state, program.platform);

  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_EQ(lines.size(), 60u);  // 59 lines, each ended, and nothing after
  EXPECT_EQ(lines[59], "");
  for (const std::string& line : lines) {
    if (!line.empty()) {
      EXPECT_EQ(line.size(), 68u) << line;
    }
  }
  // Slot 0 is the head of the list, and -5 stands where a link leads nowhere: backward from the
  // head and forward from the tail.
  EXPECT_EQ(lines[0], "   0                   -5   1             0                   -5   1");
  EXPECT_EQ(lines[1], "   1      LEFTFILE001   0   3             1              ONE   0   2");
  EXPECT_EQ(lines[2], "   2      LEFTFILE002   1   3             2                    1  -5");
  EXPECT_EQ(lines[3], "   3      LEFTFILE003   1   4             3                    0   0");
  // The left side's tail is the slot after its last entry, so three entries end at slot 4 and the
  // right side's single one at slot 2. Slots past the tail show 0 and 0.
  EXPECT_EQ(lines[4], "   4                    3  -5             4                    0   0");
  EXPECT_EQ(lines[58], "  58                    0   0            58                    0   0");
  EXPECT_EQ(program.printer.paper.find('\f'), std::string::npos);
  EXPECT_EQ(program.printer.jobs, 1);
}

TEST(DumpLinks, AFailedWriteEndsTheDumpAndSaysSo) {
  TestProgram program;
  FillList(program.state.left, {}, "/a/*.*");
  FillList(program.state.right, {}, "/b/*.*");
  // Five writes get as far as two complete lines; the failure falls within the third, and no
  // further line end reaches the paper.
  program.printer.deviceWritesBeforeFailure = 5;
  RecordingKeyboard keys(program.display);
  // The key that answers the message has to be queued before the dump runs.
  keys.Type(" ");
  Platform platform = program.PlatformWith(keys);
  DumpLinks(program.state, platform);
  EXPECT_EQ(Count(program.printer.paper, "\r\n"), 2);
  EXPECT_TRUE(keys.Saw(22, "DEVICE WRITE FAULT"));
}

}  // namespace
}  // namespace sidewise::testing
