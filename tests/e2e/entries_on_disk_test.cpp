// The list against the disk, through a real terminal: directories known by
// their bit, messages that say what happened, a file changed or gone since it
// was listed, a path that names nothing, and times to the second.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/e2e/screen_cells.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kNormal = 0x07;
constexpr std::uint8_t kNewer = 0x61;
constexpr std::uint8_t kOlder = 0x60;

struct TwoSides {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
};

void WaitForComparison(PtyTerm& term) {
  ASSERT_TRUE(term.WaitFor([&] { return Cells(term, 31, 4, 17) == "Press F1 For Help"; }))
      << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
}

fs::file_time_type At(int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_seconds time = sys_days{year_month_day{year{2024}, May, 17d}} + hours{hour} +
                           minutes{minute} + seconds{second};
  return file_clock::from_sys(time);
}

// The row of a one-byte file of 05/17/24 at the time.
std::string Row(std::string name, const std::string& time) {
  name.resize(12, ' ');
  return name + " 05/17/24 " + time + "        1";
}

TEST(EntriesOnDisk, RowsShowAndCompareTheRealSecond) {
  TwoSides sides;
  for (const char* side : {"left", "right"}) {
    fs::last_write_time(sides.tree.File(std::string(side) + "/odd", "o"), At(14, 20, 25));
  }
  fs::last_write_time(sides.tree.File("left/tick", "t"), At(10, 0, 0));
  fs::last_write_time(sides.tree.File("right/tick", "t"), At(10, 0, 1));
  // Rows: . .. odd tick
  PtyTerm term({.args = {"--no-mouse", sides.left, sides.right}, .env = {{"TZ", "UTC"}}});
  WaitForComparison(term);
  EXPECT_EQ(Cells(term, 1, 8, 39), Row("odd", "14:20:25"));
  EXPECT_TRUE(AttrRun(term, 1, 8, 39, kNormal));
  EXPECT_TRUE(AttrRun(term, 42, 8, 39, kNormal));
  EXPECT_EQ(Cells(term, 1, 9, 39), Row("tick", "10:00:00"));
  EXPECT_EQ(Cells(term, 42, 9, 39), Row("tick", "10:00:01"));
  EXPECT_TRUE(AttrRun(term, 1, 9, 39, kOlder));
  EXPECT_TRUE(AttrRun(term, 42, 9, 39, kNewer));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

}  // namespace
}  // namespace sidewise::e2e
