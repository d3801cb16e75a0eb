// "L" on the main screen: the journal's screen from the program's journal,
// newest first, and Esc back to the main screen as it was, laid out anew
// when the terminal changed its size meanwhile.

#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "fileops/journal_log.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/screen_picture.h"
#include "tests/fakes/temp_tree.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

struct JournalProgram {
  TempTree tree;
  TestProgram program;
  RecordingKeyboard keys{program.display};
  Platform platform = program.PlatformWith(keys);

  JournalProgram() {
    ShowFirstPage(program, Numbered("F", 3), {});
    program.state.journalPath = tree.Path("state/sidewise/journal.jsonl");
    Journal journal;
    journal.operation = "copy";
    JournalEntry copied;
    copied.step.kind = StepKind::kCopyFile;
    copied.step.source = "/l/a.txt";
    copied.step.target = "/r/a.txt";
    copied.result = StepResult::kDone;
    copied.bytes = 10;
    JournalEntry deleted;
    deleted.step.kind = StepKind::kDeleteFile;
    deleted.step.source = "/l/b.txt";
    deleted.result = StepResult::kDone;
    deleted.keptAt = "/trash/files/b.txt";
    for (const JournalEntry& entry : {copied, deleted}) {
      EXPECT_EQ(AppendToJournal(program.state.journalPath, journal, entry), code::kOk);
    }
  }
};

TEST(JournalKey, LShowsTheJournalNewestFirstAndEscGoesBack) {
  JournalProgram f;
  f.keys.Type("L");
  f.keys.Key(KeyName::kEsc);  // leaves the journal
  f.keys.Key(KeyName::kEsc);  // ends the program
  MainLoop(f.program.state, f.platform);
  EXPECT_TRUE(f.keys.Empty());
  ASSERT_EQ(f.keys.screens.size(), 3U);
  const MemoryDisplay& journal = f.keys.screens[1];
  // The journal's path, cut in its middle to the row.
  EXPECT_TRUE(journal.RowText(1).starts_with("JOURNAL: 2 STEPS, NEWEST FIRST  /"))
      << journal.RowText(1);
  EXPECT_TRUE(journal.RowText(1).ends_with("journal.jsonl")) << journal.RowText(1);
  EXPECT_NE(journal.RowText(3).find("deleted"), std::string::npos) << journal.RowText(3);
  EXPECT_NE(journal.RowText(3).find("ok, kept in trash"), std::string::npos);
  EXPECT_NE(journal.RowText(4).find("copied"), std::string::npos) << journal.RowText(4);
  EXPECT_NE(journal.RowText(4).find("/{l -> r}/a.txt"), std::string::npos);
  EXPECT_TRUE(Capture(f.keys.screens[2]) == Capture(f.keys.screens[0]));
}

TEST(JournalKey, AResizeInTheJournalLaysTheMainScreenOutAnew) {
  JournalProgram f;
  f.keys.Type("l");
  f.keys.Add(InputEvent::Resize());
  f.keys.Key(KeyName::kEsc);
  f.keys.Key(KeyName::kEsc);
  f.program.display.SetSize({100, 30});
  MainLoop(f.program.state, f.platform);
  EXPECT_TRUE(f.keys.Empty());
  EXPECT_EQ(f.program.state.layout.columns, 100);
  EXPECT_EQ(f.program.state.layout.rows, 30);
  ExpectViewConsistent(f.program);
}

}  // namespace
}  // namespace sidewise::testing
