/*
 * Checks the numbers that ShowCounts writes for both sides: files found and bytes used come from
 * the program state, bytes free from the file services. Fixture joins a test program to a
 * FreeSpaceFiles through one Platform and draws the frame before a test calls ShowCounts. The
 * tests then read the screen back as text, labels included, to see that numbers stay within their
 * fields.
 */
#include "screen/status_area.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screen/frame.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {
namespace {

// The real file services, but with free space from a table, noting what was asked.
class FreeSpaceFiles : public PosixFiles {
 public:
  std::map<std::string, std::int64_t> freeBytes;
  std::vector<std::string> asked;

  // Uses find, so asking for an unlisted directory adds no entry of 0 to the table; the answer is
  // -1, for unknown.
  [[nodiscard]] std::int64_t FreeBytes(const std::string& directory) override {
    asked.push_back(directory);
    const auto found = freeBytes.find(directory);
    return found == freeBytes.end() ? -1 : found->second;
  }
};

// Members are built in the order declared: `platform` and `state` use `program` and `files` and
// must stay below them.
struct Fixture {
  TestProgram program;
  FreeSpaceFiles files;
  Platform platform{program.display, program.keyboard, program.mouse, program.clock,
                    files,           program.printer,  program.editor, program.trash};
  ProgramState& state = program.state;

  Fixture() {
    // The paths end in a pattern, but free space is asked for the part up to the last slash, which
    // is therefore the key in `freeBytes`.
    state.left.path = "/data/left/*";
    state.right.path = "/data/right/*.txt";
    DrawFrame(state);
  }
};

// A number has 12 cells, from column 7 or 47, and its label follows at column 19 or 59.
TEST(ShowCounts, WritesSixNumbersRightAlignedBesideTheirLabels) {
  Fixture f;
  f.state.left.count = 7;
  f.state.left.bytesUsed = 123456;
  f.state.right.count = 70000;  // more than 16 bits hold: the real count
  f.state.right.bytesUsed = 0;
  f.files.freeBytes["/data/left/"] = 987654321;
  ShowCounts(f.state, f.platform);
  EXPECT_EQ(f.program.Text(7, 23, 24), "           7 FILES FOUND");
  EXPECT_EQ(f.program.Text(7, 24, 23), "      123456 BYTES USED");
  EXPECT_EQ(f.program.Text(7, 25, 23), "   987654321 BYTES FREE");
  EXPECT_EQ(f.program.Text(47, 23, 24), "       70000 FILES FOUND");
  EXPECT_EQ(f.program.Text(47, 24, 23), "           0 BYTES USED");
  EXPECT_EQ(f.program.Text(47, 25, 23), "          -1 BYTES FREE");  // unknown
  EXPECT_EQ(f.files.asked, (std::vector<std::string>{"/data/left/", "/data/right/"}));
}

// 5497558138880 / 1024 = 5368709120, which with its K takes 11 of the 12 cells. The largest 64-bit
// value would still have 16 digits in K; for it, only the label is checked.
TEST(ShowCounts, ANumberWiderThanItsFieldGetsAUnitAndLeavesTheLabel) {
  Fixture f;
  f.state.left.bytesUsed = 5497558138880;        // 13 digits: 5 TiB
  f.files.freeBytes["/data/left/"] = 999999999999;  // 12 digits: fits whole
  f.files.freeBytes["/data/right/"] = 9223372036854775807;
  ShowCounts(f.state, f.platform);
  EXPECT_EQ(f.program.Text(7, 24, 23), " 5368709120K BYTES USED");
  EXPECT_EQ(f.program.Text(7, 25, 23), "999999999999 BYTES FREE");
  EXPECT_EQ(f.program.Text(59, 25, 11), " BYTES FREE");
}

// The padding has to blank the six leading digits left from 1234567.
TEST(ShowCounts, ANewerCountOverwritesAWiderOlderOne) {
  Fixture f;
  f.state.left.count = 1234567;
  ShowCounts(f.state, f.platform);
  f.state.left.count = 3;
  ShowCounts(f.state, f.platform);
  EXPECT_EQ(f.program.Text(7, 23, 12), "           3");
}

}  // namespace
}  // namespace sidewise::testing
