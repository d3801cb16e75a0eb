// The one progress row of long runs: when it shows, where its text stands,
// the one look for Esc, and the row given back.

#include "app/progress_row.h"

#include <gtest/gtest.h>

#include "app/detail_line.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {
namespace {

constexpr int kDetailRow = 22;  // above the status numbers at 80 x 25

// An all-blank row gives an empty string: find_last_not_of returns npos, which becomes 0 when 1 is
// added, so erase takes the whole text. Leading blanks stay, so a comparison also proves where the
// text starts.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(ProgressRow, ShowsAfterHalfASecondReadsNoKeyBeforeAndGivesItsRowBack) {
  TestProgram p;
  WriteDetailRow(p.state, "the detail line");
  p.keyboard.Early();  // every key has come before the run looks
  p.keyboard.Type("x");
  int asked = 0;
  // Counts its calls, so the test can tell a step that composed the text from one that did not
  // need it.
  const auto text = [&asked](int columns, std::int64_t) {
    ++asked;
    return "RUNNING IN " + std::to_string(columns);
  };
  {
    ProgressRow row(p.state, p.platform);
    // Tick 8 is still too early for the row; tick 9 is the first that shows it.
    p.clock.ticks = 8;
    EXPECT_TRUE(row.Step(text));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(row.StopAsked());
    EXPECT_FALSE(p.keyboard.Empty()) << "a key typed ahead of a short run stays";
    EXPECT_EQ(Trimmed(p.Row(kDetailRow)), "the detail line");

    p.clock.ticks = 9;
    EXPECT_TRUE(row.Step(text));
    // The 13 characters are centred in 80 cells: of the 67 left over, 33 go before and 34 after.
    EXPECT_EQ(p.Row(kDetailRow), std::string(33, ' ') + "RUNNING IN 80" + std::string(34, ' '));
    EXPECT_TRUE(row.Step(text));
    EXPECT_EQ(asked, 1) << "drawn at most once a tick";

    // The look for tick 9 has been made, so this Esc waits unread until tick 10.
    p.keyboard.Raw(27);
    EXPECT_TRUE(row.Step(text)) << "Esc is looked for at most once a tick";
    p.clock.ticks = 10;
    EXPECT_FALSE(row.Step(text));
    EXPECT_TRUE(row.StopAsked()) << "a stop stays asked";
  }
  EXPECT_EQ(Trimmed(p.Row(kDetailRow)), "the detail line");
}

TEST(ProgressRow, AtOnceShowsFromTheLeftAndLooksForEscOnceATickHasPassed) {
  TestProgram p;
  p.keyboard.Early();
  p.keyboard.Raw(27);
  {
    ProgressRow row(p.state, p.platform, ProgressLook{true, false});
    row.Show("Comparing...  (Esc stops)");
    EXPECT_EQ(Trimmed(p.Row(kDetailRow)), "Comparing...  (Esc stops)");
    EXPECT_FALSE(row.StopAsked());
    p.clock.ticks = 1;
    EXPECT_TRUE(row.StopAsked());
    EXPECT_TRUE(p.keyboard.Empty());
  }
  EXPECT_EQ(Trimmed(p.Row(kDetailRow)), "");
}

TEST(ProgressRow, CtrlCStopsAsEscDoes) {
  TestProgram p;
  p.keyboard.Early();
  // A key that stops nothing lies ahead of Ctrl-C; the one look has to read past it.
  p.keyboard.Type("x");
  p.keyboard.Add(InputEvent::Ctrl('C'));
  ProgressRow row(p.state, p.platform, ProgressLook{true, false});
  row.Show("Comparing...  (Esc stops)");
  p.clock.ticks = 1;
  EXPECT_TRUE(row.StopAsked());
}

TEST(PaceOf, GivesTheRateInBinaryUnitsAndTheTimeLeftInWords) {
  EXPECT_FALSE(PaceOf(0, 100, 1000)) << "no pace before the first byte";
  EXPECT_FALSE(PaceOf(100, 100, 0));
  // 3 MiB in 1000 ms is 3 MiB a second; the 7 MiB left need 2.33 seconds, given as 2.
  const std::optional<Pace> pace = PaceOf(3 << 20, 10 << 20, 1000);
  ASSERT_TRUE(pace);
  EXPECT_EQ(pace->rate, "3.0 MiB/s");
  EXPECT_EQ(pace->left, "2 seconds");
  // 3,600,000 bytes are left at 1000 a second: 3600 seconds, so no minutes follow the hour.
  EXPECT_EQ(PaceOf(1000, 3601 * 1000LL, 1000)->left, "1 hour") << "the two largest units";
}

}  // namespace
}  // namespace sidewise::testing
