// The journal's screen read back from the memory display: its rows at the
// smallest and a large terminal, a resize, the keys that move the bar, and
// the screen of an empty journal.

#include "ui/log_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {
namespace {

JournalRecord Step(StepKind kind, StepResult result, std::string source, std::string target) {
  JournalRecord record;
  record.time = "2027-01-31T14:05:09+01:00";
  record.operation = "copy";
  record.kind = kind;
  record.result = result;
  record.source = std::move(source);
  record.target = std::move(target);
  return record;
}

// Five records, newest first: a copy, a replace whose old file went to the
// trash, a failed delete, a line that did not parse, and an undo.
std::vector<JournalRecord> FiveRecords() {
  std::vector<JournalRecord> records;
  records.push_back(
      Step(StepKind::kCopyFile, StepResult::kDone, "/home/u/a/notes.txt", "/home/u/b/notes.txt"));
  records.back().bytes = 4096;
  records.push_back(Step(StepKind::kReplaceFile, StepResult::kDone, "/home/u/a/report.pdf",
                         "/home/u/b/report.pdf"));
  records.back().bytes = 1'234'567;
  records.back().keptAt = "/home/u/.local/share/Trash/files/report.pdf";
  records.push_back(Step(StepKind::kDeleteFile, StepResult::kFailed, "/home/u/b/locked.txt", ""));
  records.back().fault = code::kAccessDenied;
  JournalRecord unreadable;
  unreadable.readable = false;
  unreadable.file = "/s/journal.jsonl";
  unreadable.line = 7;
  records.push_back(unreadable);
  const std::string name = "a-very-long-name-of-a-file-that-was-deleted-and-brought-back.txt";
  records.push_back(Step(StepKind::kMove, StepResult::kDone,
                         "/home/u/.local/share/Trash/files/" + name, "/home/u/b/" + name));
  records.back().operation = "undo";
  return records;
}

struct LogProgram {
  explicit LogProgram(ScreenSize size = {}) {
    base.display.SetSize(size);
    base.display.ResizeGrid(size);
  }
  TestProgram base;
  RecordingKeyboard keyboard{base.display};
  Platform platform = base.PlatformWith(keyboard);
  ProgramState state{platform};

  void Show(const std::vector<JournalRecord>& records) {
    ShowJournal(CanvasOf(state, platform), keyboard, records, "/s/journal.jsonl");
  }
  // The screen at the n-th key read.
  [[nodiscard]] const MemoryDisplay& At(std::size_t n) const { return keyboard.screens.at(n); }
};

// The row of the screen that shows the bar, 0 when none does.
int BarRow(const MemoryDisplay& screen) {
  for (int row = 3; row <= screen.GridSize().rows - 2; ++row) {
    if (screen.Get(1, row).attr == kColourScheme.barAttr) return row;
  }
  return 0;
}

std::string Trimmed(std::string text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// At 80 x 24 the other columns give way to the paths, which are cut in their
// middle; the bar's step shows in full above the keys.
TEST(LogView, TheSmallestScreenShowsEveryStepInItsRow) {
  LogProgram program({80, 24});
  program.keyboard.Key(KeyName::kEsc);
  program.Show(FiveRecords());
  const MemoryDisplay& screen = program.At(0);
  EXPECT_EQ(Trimmed(screen.RowText(1)),
            "JOURNAL: 4 STEPS, 1 UNREADABLE, NEWEST FIRST  /s/journal.jsonl");
  EXPECT_EQ(screen.Get(1, 1).attr, kColourScheme.warningAttr);
  EXPECT_EQ(Trimmed(screen.RowText(2)),
            "WHEN              WHAT             RESULT        BYTES  PATH");
  const std::vector<std::string> starts = {
      "2027-01-31 14:05  copied           ok            4,096  ~{a -> b}/notes.txt     ",
      "2027-01-31 14:05  replaced         ok, kept in   1206K  ~{a -> b}/report.pdf    ",
      "2027-01-31 14:05  deleted          failed: FIL          /home/u/b/locked.txt    ",
      "                  unreadable line                       /s/journal.jsonl        ",
      "2027-01-31 14:05  undone: moved    ok                   ~{.local/",
  };
  for (std::size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string row = screen.RowText(3 + static_cast<int>(i));
    EXPECT_EQ(row.substr(0, starts[i].size()), starts[i]);
  }
  // Paths too long even then are cut in their middle, keeping the end.
  EXPECT_TRUE(screen.RowText(7).ends_with("~ht-back.txt")) << screen.RowText(7);
  EXPECT_EQ(BarRow(screen), 3);
  EXPECT_EQ(Trimmed(screen.RowText(23)),
            "2027-01-31 14:05:09  ok  4,096 B  /home/u/{a -> b}/notes.txt");
  const std::string keys = screen.RowText(24);
  EXPECT_TRUE(keys.starts_with("UP, DOWN, PGUP, PGDN, HOME, END: MOVE   ESC: BACK")) << keys;
  EXPECT_TRUE(keys.ends_with("STEP 1 OF 5")) << keys;
}

// A resize draws the screen at its new size at once: with the room, every
// column is whole.
TEST(LogView, AResizeDrawsTheScreenAnewAtItsSize) {
  LogProgram program;
  program.keyboard.Add(InputEvent::Resize());
  program.keyboard.Key(KeyName::kDown);
  program.keyboard.Key(KeyName::kEsc);
  program.base.display.SetSize({140, 40});
  program.Show(FiveRecords());
  // The first key read is the resize itself.
  const MemoryDisplay& screen = program.At(1);
  ASSERT_EQ(screen.GridSize(), (ScreenSize{140, 40}));
  EXPECT_EQ(Trimmed(screen.RowText(3)),
            "2027-01-31 14:05  copied             ok                              4,096  "
            "/home/u/{a -> b}/notes.txt");
  EXPECT_EQ(Trimmed(screen.RowText(4)),
            "2027-01-31 14:05  replaced           ok, kept in trash           1,234,567  "
            "/home/u/{a -> b}/report.pdf");
  EXPECT_EQ(Trimmed(screen.RowText(5)),
            "2027-01-31 14:05  deleted            failed: FILE ACCESS DENIED             "
            "/home/u/b/locked.txt");
  EXPECT_EQ(Trimmed(screen.RowText(6)),
            "                  unreadable line 7" + std::string(41, ' ') + "/s/journal.jsonl");
  EXPECT_TRUE(screen.RowText(40).ends_with("STEP 1 OF 5"));
  EXPECT_EQ(Trimmed(program.At(2).RowText(39)),
            "2027-01-31 14:05:09  ok, kept in trash  1,234,567 B  "
            "/home/u/{a -> b}/report.pdf");
  EXPECT_EQ(BarRow(program.At(2)), 4);
}

// The keys move the bar through the steps; the window follows it, and Ctrl+C goes back.
TEST(LogView, TheKeysMoveTheBarAndTheWindowFollows) {
  std::vector<JournalRecord> records;
  for (int i = 0; i < 50; ++i) {
    records.push_back(Step(StepKind::kCopyFile, StepResult::kDone, "/d/f" + std::to_string(i), ""));
  }
  LogProgram program;
  using enum KeyName;
  for (const KeyName name : {kDown, kDown, kPgDn, kEnd, kPgUp, kHome, kUp}) {
    program.keyboard.Key(name);
  }
  program.keyboard.Add(InputEvent::Ctrl('C'));
  program.Show(records);
  EXPECT_TRUE(program.keyboard.Empty());
  struct Seen {
    int step;    // of the bar, from 1
    int barRow;  // its screen row
  };
  const std::vector<Seen> seen = {{1, 3},   {2, 4},   {3, 5}, {24, 5},
                                  {50, 23}, {29, 23}, {1, 3}, {1, 3}};
  ASSERT_EQ(program.keyboard.screens.size(), seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    const MemoryDisplay& screen = program.At(i);
    const std::string step = std::to_string(seen[i].step);
    EXPECT_TRUE(screen.RowText(25).ends_with("STEP " + step + " OF 50")) << screen.RowText(25);
    EXPECT_EQ(BarRow(screen), seen[i].barRow);
    EXPECT_NE(screen.RowText(seen[i].barRow).find("/d/f" + std::to_string(seen[i].step - 1) + " "),
              std::string::npos);
  }
}

TEST(LogView, TheWheelMovesTheBarThreeStepsANotch) {
  std::vector<JournalRecord> records;
  for (int i = 0; i < 50; ++i) {
    records.push_back(Step(StepKind::kCopyFile, StepResult::kDone, "/d/f" + std::to_string(i), ""));
  }
  LogProgram program;
  // A key the view does not take after each notch, so that the screen is seen.
  program.keyboard.Add(InputEvent::Wheel(3, 10, 10));
  program.keyboard.Key(KeyName::kRight);
  program.keyboard.Add(InputEvent::Wheel(-1, 10, 10));
  program.keyboard.Key(KeyName::kRight);
  program.keyboard.Add(InputEvent::Ctrl('C'));
  program.Show(records);
  ASSERT_EQ(program.keyboard.screens.size(), 3u);
  EXPECT_TRUE(program.At(0).RowText(25).ends_with("STEP 10 OF 50")) << program.At(0).RowText(25);
  EXPECT_TRUE(program.At(1).RowText(25).ends_with("STEP 7 OF 50")) << program.At(1).RowText(25);
}

// The directories both paths share are written once, around the parts that differ.
TEST(LogView, BothPathsShareTheirDirectoriesOnce) {
  struct Case {
    const char* source;
    const char* target;
    const char* shown;
  };
  const Case cases[] = {
      {"/h/a/old.txt", "/h/a/new.txt", "/h/a/{old.txt -> new.txt}"},
      {"/h/a/x/y.txt", "/h/b/x/y.txt", "/h/{a -> b}/x/y.txt"},
      {"/h/a/y.txt", "/h/a/sub/y.txt", "/h/a/{y.txt -> sub/y.txt}"},
      {"/h/a", "/h/a/b", "/h/{a -> a/b}"},
      {"/one/f", "/two/f", "/{one -> two}/f"},
      {"rel/f", "other/g", "rel/f -> other/g"},
      {"/p/tab\tname", "", "/p/tab?name"},  // a control shows as "?"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    LogProgram program({140, 25});
    program.keyboard.Key(KeyName::kEsc);
    program.Show({Step(StepKind::kRename, StepResult::kDone, c.source, c.target)});
    EXPECT_TRUE(Trimmed(program.At(0).RowText(3)).ends_with(std::string("  ") + c.shown))
        << program.At(0).RowText(3);
  }
}

TEST(LogView, AnEmptyJournalSaysNoStepsLoggedYet) {
  LogProgram program;
  program.keyboard.Key(KeyName::kDown);
  program.keyboard.Key(KeyName::kEsc);
  program.Show({});
  EXPECT_TRUE(program.keyboard.Empty());
  const MemoryDisplay& screen = program.At(1);
  EXPECT_EQ(Trimmed(screen.RowText(1)), "JOURNAL  /s/journal.jsonl");
  bool said = false;
  for (int row = 3; row <= 23; ++row)
    said = said || screen.RowText(row).find("NO STEPS LOGGED YET") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(BarRow(screen), 0);
}

}  // namespace
}  // namespace sidewise::testing
