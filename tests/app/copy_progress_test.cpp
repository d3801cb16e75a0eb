// The progress line of a long copy and Esc that stops it, on real files.

#include "app/copy_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.h"
#include "tests/app/progress_watch.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

constexpr int kProgressRow = 22;  // above the status numbers at 80 x 25

// Two sides with a file of 16 MiB on the left, the bar on it; the copy looks
// at the keys a few times on the way.
struct LongCopy {
  // The file must be on disk before Load lists it, and the row must be known before its slot can
  // be asked for. With safety off the copy puts no question of its own, so a dialog in these tests
  // comes from the copy's outcome.
  LongCopy() {
    sides.Put(Side::kLeft, "a.bin", std::string(16 << 20, 'x'));
    sides.Load(l.program);
    l.state().safety = false;
    row = l.Row(Side::kLeft, "a.bin");
    slot = l.SlotAt(Side::kLeft, row);
  }
  std::uint16_t Copy() { return CopyCommand(l.state(), platform, slot, row, Side::kLeft); }

  // Members are built in this order and the later ones hold on to the earlier: the watcher and the
  // platform need l and the clock first. A reordering would hand them objects not yet built.
  Sides sides;
  Loaded l;
  SteppingClock clock;
  ProgressRowWatcher watcher{l.watcher, l.program};
  Platform platform{l.program.display, watcher, l.program.mouse, clock,
                    l.program.files, l.program.printer, l.program.editor, l.program.trash};
  int row = 0;
  Slot slot = 0;
};

TEST(CopyProgress, ALongCopyShowsItsLineAboveTheStatusNumbersUntilItEnds) {
  LongCopy copy;
  EXPECT_EQ(copy.Copy(), kCopyDone);
  ASSERT_FALSE(copy.watcher.lines.empty());
  // Only the first line seen is looked at, and its figures are left open because they depend on
  // how far the copy had come.
  const std::string& line = copy.watcher.lines.front();
  EXPECT_EQ(line.rfind("COPYING a.bin ", 0), 0u) << line;
  for (const char* part : {"% ", " OF 16.0 MiB", " MiB/s", " LEFT"}) {
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  }
  EXPECT_EQ(Trimmed(copy.l.program.Text(1, kProgressRow, kScreenColumns)), "");
  EXPECT_EQ(ReadFile(copy.sides.Path(Side::kRight, "a.bin")).size(), 16u << 20);
  EXPECT_TRUE(copy.l.watcher.dialogs.empty());
}

TEST(CopyProgress, EscStopsTheCopyAndLeavesTheTargetTheDiskAndTheListsAsTheyWere) {
  LongCopy copy;
  copy.sides.Put(Side::kRight, "a.bin", "old");
  // The constructor's row and slot belong to the list without "old" on the right, so both are
  // looked up again after this second load.
  copy.sides.Load(copy.l.program);
  copy.row = copy.l.Row(Side::kLeft, "a.bin");
  copy.slot = copy.l.SlotAt(Side::kLeft, copy.row);
  const std::string before = copy.sides.Disk();
  const std::int64_t rightBytes = copy.l.state().right.bytesUsed;
  // Copy runs to its end before it returns, so both keys are queued first; the Empty check below
  // proves that each was read.
  copy.l.program.keyboard.Raw(27);   // Esc during the copy
  copy.l.program.keyboard.Type("x");  // closes the message
  EXPECT_EQ(copy.Copy(), kCopyNotDone);
  EXPECT_EQ(copy.l.watcher.dialogs, std::vector<std::string>{"ERROR: COPY STOPPED"});
  EXPECT_EQ(copy.sides.Disk(), before) << "no temporary file is left behind";
  EXPECT_EQ(ReadFile(copy.sides.Path(Side::kRight, "a.bin")), "old");
  EXPECT_EQ(copy.l.state().right.bytesUsed, rightBytes);
  EXPECT_EQ(Trimmed(copy.l.program.Text(1, kProgressRow, kScreenColumns)), "");
  EXPECT_TRUE(copy.l.program.keyboard.Empty());
}

TEST(CopyProgressText, TellsNamePercentBytesRateAndTimeLeft) {
  struct Case {
    std::int64_t reached;
    std::int64_t total;
    std::int64_t milliseconds;
    const char* text;
  };
  // First case: 100,000,000 bytes in 2 s is 50,000,000 a second, shown as 47.7 MiB, and the
  // 300,000,000 left take 6 s. Second: 4,000 s left is 1 hour 6 minutes, the 40 s dropped. With no
  // time passed there is no rate and no time left, and a total of 0 gives 0% and 0 seconds.
  const Case cases[] = {
      {100'000'000, 400'000'000, 2000,
       "COPYING f   25%  95.4 MiB OF 381.5 MiB  47.7 MiB/s  6 SECONDS LEFT"},
      {1'000'000, 4'001'000'000, 1000,
       "COPYING f    0%  976.6 KiB OF 3.7 GiB  976.6 KiB/s  1 HOUR 6 MINUTES LEFT"},
      {0, 10, 0, "COPYING f    0%  0 B OF 10 B"},
      {10, 0, 500, "COPYING f    0%  10 B OF 0 B  20 B/s  0 SECONDS LEFT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CopyProgressText("f", c.reached, c.total, c.milliseconds), c.text);
  }
}

TEST(ManyProgressText, TellsEntriesPercentBytesRateAndTimeLeft) {
  struct Case {
    std::size_t entriesDone, entriesTotal;
    std::int64_t bytesDone, bytesTotal, milliseconds;
    const char* text;
  };
  // The percentage is cut, not rounded: 3.4 of 11 million bytes is 30.9%, shown as 30%. The 7.6
  // million left at 3.4 million a second take 2.2 s, shown as 2.
  const Case cases[] = {
      {12, 40, 3'400'000, 11'000'000, 1000,
       "COPYING 12 OF 40   30%  3.2 MiB OF 10.5 MiB  3.2 MiB/s  2 SECONDS LEFT"},
      {0, 3, 0, 4096, 0, "COPYING 0 OF 3    0%  0 B OF 4.0 KiB"},
      {1, 4, 0, 0, 500, "COPYING 1 OF 4   25%  0 B OF 0 B"},  // directories only: by entries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ManyProgressText("COPYING", c.entriesDone, c.entriesTotal, c.bytesDone,
                               c.bytesTotal, c.milliseconds),
              c.text);
  }
}

}  // namespace
}  // namespace sidewise::testing
