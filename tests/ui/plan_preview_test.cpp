// The preview of a plan: its groups, head line and rows at two sizes, the
// keys and the mouse, the newer targets left out first, a resize, and a name
// too long for its column.

#include "ui/plan_preview.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "ui/plan_preview_text.h"

namespace sidewise::testing {
namespace {

const std::int64_t kOld = Stamp(2026, 1, 2, 3, 4, 5);
const std::int64_t kNew = Stamp(2026, 3, 4, 5, 6, 7);

FileIdentity Found(std::int64_t size, std::int64_t stamp, bool directory = false) {
  FileIdentity found;
  found.exists = true;
  found.regular = !directory;
  found.directory = directory;
  found.size = size;
  found.lastWrite = FileTime{stamp, 0};
  return found;
}

Step MakeStep(StepKind kind, Side side, const std::string& name, std::int64_t size = 0,
              std::int64_t stamp = kNew) {
  Step step;
  step.kind = kind;
  step.side = side;
  step.name = name;
  const std::string from = side == Side::kLeft ? "/l/" : "/r/";
  const std::string to = side == Side::kLeft ? "/r/" : "/l/";
  step.source = from + name;
  const bool directory = kind == StepKind::kMakeDirectory || kind == StepKind::kRemoveDirectory;
  step.sourceFound = Found(size, stamp, directory);
  if (kind != StepKind::kDeleteFile && kind != StepKind::kRemoveDirectory) step.target = to + name;
  return step;
}

Step Replace(const std::string& name, std::int64_t size, std::int64_t targetStamp) {
  Step step = MakeStep(StepKind::kReplaceFile, Side::kLeft, name, size, kNew - 100);
  step.targetFound = Found(size + 1, targetStamp);
  step.targetNewer = targetStamp > kNew - 100;
  step.targetOlder = targetStamp < kNew - 100;
  return step;
}

// A plan with a step of every kind: a copy of a directory with two files, a
// link, a replace of an older and of a newer target, a move from the right, a
// delete, an empty directory removed, a rename and two skips.
Plan EveryKind() {
  Plan plan;
  plan.steps = {
      MakeStep(StepKind::kMakeDirectory, Side::kLeft, "css"),
      MakeStep(StepKind::kCopyFile, Side::kLeft, "css/site.css", 1200),
      MakeStep(StepKind::kCopyFile, Side::kLeft, "css/print.css", 300),
      MakeStep(StepKind::kCopyLink, Side::kLeft, "latest", 10),
      Replace("index.html", 5000, kOld),
      Replace("notes.txt", 700, kNew + 100),
      MakeStep(StepKind::kMove, Side::kRight, "from-right.txt", 42),
      MakeStep(StepKind::kDeleteFile, Side::kLeft, "old.log", 99),
      MakeStep(StepKind::kRemoveDirectory, Side::kLeft, "empty"),
      MakeStep(StepKind::kRename, Side::kLeft, "draft.txt"),
      MakeStep(StepKind::kSkip, Side::kLeft, "fifo"),
      MakeStep(StepKind::kSkip, Side::kLeft, "locked.txt", 5),
  };
  plan.steps[9].target = "/l/final.txt";
  plan.steps[11].fault = code::kAccessDenied;
  return plan;
}

std::vector<bool> Included(const Plan& plan) {
  std::vector<bool> in;
  for (const Step& step : plan.steps) in.push_back(step.included);
  return in;
}

// Events handed out one at a time, each made when it is asked for (so that a
// test can resize the terminal just before its resize event); the screen is
// kept at each wait.
class SteppedEvents : public EventSource {
 public:
  explicit SteppedEvents(const MemoryDisplay& display) : display_(display) {}
  void Add(InputEvent event) {
    steps_.push_back([event] { return event; });
  }
  void Add(std::function<InputEvent()> step) { steps_.push_back(std::move(step)); }
  void Key(KeyName name) { Add(InputEvent::Key(name)); }
  void Type(std::string_view text) {
    for (const char ch : text) Add(InputEvent::Character(static_cast<unsigned char>(ch)));
  }

  std::vector<MemoryDisplay> screens;  // the screen at each wait

  [[nodiscard]] InputEvent WaitEvent(int /*timeoutMs*/) override {
    screens.push_back(display_);
    if (steps_.empty()) {
      ADD_FAILURE() << "the preview waited past the script";
      return InputEvent::Key(KeyName::kEsc);
    }
    const auto step = std::move(steps_.front());
    steps_.pop_front();
    return step();
  }
  [[nodiscard]] int Arrived() override { return 0; }
  [[nodiscard]] bool Done() const { return steps_.empty(); }

 private:
  const MemoryDisplay& display_;
  std::deque<std::function<InputEvent()>> steps_;
};

struct Preview {
  explicit Preview(ScreenSize size = {80, 25}, bool monochrome = false) : program(monochrome) {
    program.display.SetSize(size);
    program.display.ResizeGrid(size);
    if (monochrome) program.state.colours = kMonochromeScheme;
    for (int row = 1; row <= size.rows; ++row) {
      for (int column = 1; column <= size.columns; ++column) {
        program.display.Put(column, row, Cell{U'.', 0x1E});
      }
    }
  }
  // Runs the preview on the plan with the scripted events; the script must be used up.
  bool Run(Plan& plan) {
    const bool run = PreviewPlan(CanvasOf(program.state, program.platform), events, plan);
    EXPECT_TRUE(events.Done());
    return run;
  }
  // The text of a row as the preview drew it at the `wait`th wait, without the blanks at its end.
  [[nodiscard]] std::string RowAt(std::size_t wait, int row) const {
    std::string text = events.screens.at(wait).RowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  [[nodiscard]] std::uint8_t AttrAt(std::size_t wait, int column, int row) const {
    return events.screens.at(wait).Get(column, row).attr;
  }

  TestProgram program;
  SteppedEvents events{program.display};
};

TEST(PlanPreview, DrawsEveryGroupUnderItsTitleWithTheHeadAndKeyLinesAt80By25) {
  Plan plan = EveryKind();
  LeaveOutNewerTargets(plan);
  Preview p;
  p.events.Key(KeyName::kEsc);
  EXPECT_FALSE(p.Run(plan));
  const std::string date = "03/04/26 05:06:07";
  const std::string older = "03/04/26 05:04:27";  // 100 seconds before
  const std::vector<std::string> expected = {
      " COPY 3 FILES, 1.5 KiB TO THE RIGHT; REPLACE 1, 4.9 KiB ON THE RIGHT;",
      // The parts that do not fit give way to the count left out.
      " MOVE 1 FILE, 42 B TO THE LEFT; DELETE 1 FILE ON THE LEFT; ~; 1 LEFT OUT",
      "     NAME                      SIZE  SOURCE             TARGET",
      " copy to the right",
      " [+] css/site.css              1200  " + date,
      " [+] css/print.css              300  " + date,
      " [+] latest                      10  " + date,
      " replace on the right (1 newer than its source)",
      " [+] index.html                5000  " + older + "  01/02/26 03:04:05 OLDER",
      " [ ] notes.txt                  700  " + older + "  03/04/26 05:07:47 NEWER",
      " move to the left",
      " [+] from-right.txt              42  " + date,
      " delete on the left",
      " [+] old.log                     99  " + date,
      " make directory on the right",
      " [+] css                      <DIR>  " + date,
      " remove empty directory on the left",
      " [+] empty                    <DIR>  " + date,
      " rename on the left",
      " [+] draft.txt                    0  " + date + "  TO final.txt",
      " skipped",
      "     fifo                         0  SPECIAL FILE",
      "     locked.txt                   5  FILE ACCESS DENIED",
      Cp437(0xC4, 80),
      " " + std::string(kPreviewKeyLine),
  };
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(p.RowAt(0, row), expected[static_cast<std::size_t>(row - 1)]);
  }
  // The bar on the first step; the titles in the warning colours; the newer
  // target's date and word in the unlike colour.
  EXPECT_EQ(p.AttrAt(0, 1, 5), kColourScheme.barAttr);
  EXPECT_EQ(p.AttrAt(0, 80, 5), kColourScheme.barAttr);
  EXPECT_EQ(p.AttrAt(0, 1, 4), kColourScheme.warningAttr);
  EXPECT_EQ(p.AttrAt(0, 80, 8), kColourScheme.warningAttr);
  const StepColumns columns = StepColumnsFor(80);
  for (int column = columns.targetDate; column <= columns.end; ++column) {
    EXPECT_EQ(p.AttrAt(0, column, 10), kColourScheme.unlikeAttr) << column;
    EXPECT_EQ(p.AttrAt(0, column, 9), kColourScheme.normalAttr) << column;
  }
  // Esc gave the screen back as it was.
  EXPECT_EQ(p.program.Row(12), std::string(80, '.'));
  EXPECT_EQ(p.program.AttrAt(80, 25), 0x1E);
}

TEST(PlanPreview, ANewerTargetStandsOutOnAMonochromeScreenAndUnderTheBarSaysSo) {
  Plan plan = EveryKind();
  Preview p({80, 25}, true);
  for (int i = 0; i < 4; ++i) p.events.Key(KeyName::kDown);
  p.events.Key(KeyName::kEsc);
  EXPECT_FALSE(p.Run(plan));
  const StepColumns columns = StepColumnsFor(80);
  EXPECT_EQ(p.AttrAt(0, columns.targetDate, 10), kMonochromeScheme.unlikeAttr);
  EXPECT_NE(kMonochromeScheme.unlikeAttr, kMonochromeScheme.normalAttr);
  EXPECT_EQ(p.AttrAt(0, columns.targetDate, 9), kMonochromeScheme.normalAttr);
  // Under the bar the row is the bar's, and its word still tells.
  EXPECT_EQ(p.AttrAt(4, columns.targetDate, 10), kMonochromeScheme.barAttr);
  EXPECT_NE(p.RowAt(4, 10).find("NEWER"), std::string::npos);
}

TEST(PlanPreview, AtAWiderScreenTheNameColumnGrowsAndTheHeadTakesMorePartsARow) {
  Plan plan = EveryKind();
  plan.steps.resize(8);  // up to the delete
  LeaveOutNewerTargets(plan);
  Preview p({120, 40});
  p.events.Key(KeyName::kEsc);
  EXPECT_FALSE(p.Run(plan));
  EXPECT_EQ(p.RowAt(0, 1),
            " COPY 3 FILES, 1.5 KiB TO THE RIGHT; REPLACE 1, 4.9 KiB ON THE RIGHT; MOVE 1 FILE, "
            "42 B TO THE LEFT;");
  EXPECT_EQ(p.RowAt(0, 2), " DELETE 1 FILE ON THE LEFT; MAKE 1 DIRECTORY ON THE RIGHT; 1 LEFT OUT");
  EXPECT_EQ(p.RowAt(0, 5), " [+] css/site.css" + std::string(54, ' ') + "1200  03/04/26 05:06:07");
  EXPECT_EQ(p.RowAt(0, 39), Cp437(0xC4, 120));
  EXPECT_EQ(p.RowAt(0, 40), " " + std::string(kPreviewKeyLine));
  EXPECT_EQ(p.RowAt(0, 20), "");  // below the last group
}

TEST(PlanPreviewText, TheHeadLineCountsWhatRunsAndWhatIsLeftOut) {
  struct Case {
    const char* name;
    std::function<void(Plan&)> change;
    std::string head;
  };
  const std::string copies = "COPY 3 FILES, 1.5 KiB TO THE RIGHT; ";
  const std::string rest =
      "MOVE 1 FILE, 42 B TO THE LEFT; DELETE 1 FILE ON THE LEFT; MAKE 1 DIRECTORY ON THE RIGHT; "
      "REMOVE 1 EMPTY DIRECTORY ON THE LEFT; RENAME 1 ON THE LEFT; SKIP 2";
  const Case cases[] = {
      {"every step in", [](Plan&) {},
       copies + "REPLACE 2, 5.6 KiB ON THE RIGHT (1 NEWER THAN THEIR SOURCE); " + rest},
      {"the newer target left out", LeaveOutNewerTargets,
       copies + "REPLACE 1, 4.9 KiB ON THE RIGHT; " + rest + "; 1 LEFT OUT"},
      {"only the newer target in",
       [](Plan& plan) { plan.steps[4].included = false; },
       copies + "REPLACE 1, 700 B ON THE RIGHT (1 NEWER THAN ITS SOURCE); " + rest +
           "; 1 LEFT OUT"},
      {"nothing in",
       [](Plan& plan) {
         for (Step& step : plan.steps) step.included = false;
       },
       "NOTHING TO DO; SKIP 2; 10 LEFT OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plan plan = EveryKind();
    c.change(plan);
    EXPECT_EQ(PlanHeadText(plan), c.head);
  }
}

TEST(PlanPreviewChoices, TheNewerTargetsAreLeftOutFirstAndNothingElse) {
  Plan plan = EveryKind();
  Step move = MakeStep(StepKind::kMove, Side::kRight, "over.txt", 5);
  move.targetFound = Found(6, kNew + 5);
  move.targetNewer = true;
  plan.steps.push_back(move);
  LeaveOutNewerTargets(plan);
  std::vector<bool> expected(plan.steps.size(), true);
  expected[5] = false;   // the replace of a newer target
  expected.back() = false;  // the move onto a newer target
  EXPECT_EQ(Included(plan), expected);
}

// A plan that brings the sides in step: its mode and the pairs not compared
// at the head, U switching its deletes, a conflict's ways picked on its row
// and never by the keys of every replace.
TEST(PlanPreviewChoices, AMirrorSwitchesToAnUpdateAndAConflictTakesOnlyTheWayPicked) {
  Plan plan;
  plan.sync = SyncMode::kMirror;
  plan.notCompared = 2;
  Step extra = MakeStep(StepKind::kDeleteFile, Side::kRight, "extra.txt", 5);
  extra.role = SyncRole::kExtra;
  Step fromLeft = Replace("both.txt", 10, kNew - 100);
  fromLeft.role = SyncRole::kConflict;
  fromLeft.included = false;
  Step fromRight = fromLeft;
  fromRight.side = Side::kRight;
  plan.steps = {extra, fromLeft, fromRight};
  EXPECT_EQ(PlanHeadText(plan),
            "MIRROR (U: UPDATE): THE RIGHT MADE LIKE THE LEFT; 2 PAIRS OF EQUAL DATE AND SIZE "
            "NOT COMPARED (= COMPARES); DELETE 1 FILE ON THE RIGHT; 0 OF 1 CONFLICT PICKED");
  EXPECT_EQ(PreviewLines(plan).size(), 4u) << "two titles, and one row for the conflict";
  SwitchMirror(plan);
  EXPECT_EQ(plan.sync, SyncMode::kUpdate);
  EXPECT_FALSE(plan.steps[0].included);
  EXPECT_EQ(PlanHeadText(plan).rfind("UPDATE (U: MIRROR): THE RIGHT FROM THE LEFT, NOTHING DELETED", 0), 0u);
  ChooseReplaces(plan, ReplaceRule::kAll);
  EXPECT_EQ(Included(plan), (std::vector<bool>{false, false, false}));
  PickConflict(plan, "both.txt", Side::kLeft);
  EXPECT_EQ(Included(plan), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(ConflictBox(plan, plan.steps[1]), "[<]");
  PickConflict(plan, "both.txt", Side::kRight);
  EXPECT_EQ(Included(plan), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(ConflictBox(plan, plan.steps[1]), "[>]");
  SwitchMirror(plan);
  EXPECT_EQ(Included(plan), (std::vector<bool>{true, true, false}));
}

// A and O and S act on the replaces only: all, those of an older target, none.
TEST(PlanPreview, AOAndSTakeInOrLeaveOutTheReplaces) {
  struct Case {
    const char* keys;
    bool older;  // index.html, whose target is older
    bool newer;  // notes.txt, whose target is newer
  };
  const Case cases[] = {{"a", true, true}, {"A", true, true}, {"o", true, false},
                        {"aO", true, false}, {"s", false, false}, {"sa", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Plan plan = EveryKind();
    LeaveOutNewerTargets(plan);
    Preview p;
    p.events.Type(c.keys);
    p.events.Key(KeyName::kEnter);
    EXPECT_TRUE(p.Run(plan));
    std::vector<bool> expected(plan.steps.size(), true);
    expected[4] = c.older;
    expected[5] = c.newer;
    EXPECT_EQ(Included(plan), expected);
  }
}

TEST(PlanPreview, SpaceLeavesOutAFileAndTakesItInAgain) {
  Plan plan = EveryKind();
  Preview p;
  p.events.Type(" ");
  p.events.Key(KeyName::kDown);
  p.events.Type(" ");
  p.events.Key(KeyName::kUp);
  p.events.Type(" ");
  p.events.Key(KeyName::kEnter);
  EXPECT_TRUE(p.Run(plan));
  EXPECT_EQ(p.RowAt(1, 5).substr(0, 17), " [ ] css/site.css");
  EXPECT_TRUE(p.RowAt(1, 1).starts_with(" COPY 2 FILES, 310 B TO THE RIGHT;")) << p.RowAt(1, 1);
  std::vector<bool> expected(plan.steps.size(), true);
  expected[2] = false;  // css/print.css, left out once; css/site.css twice
  EXPECT_EQ(Included(plan), expected);
}

// The row of a plan's step in the list, when every row fits on the screen.
int RowOfStep(const Plan& plan, std::size_t step) {
  const std::vector<PreviewLine> lines = PreviewLines(plan);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].title && lines[i].step == step) return 4 + static_cast<int>(i);
  }
  return 0;
}

// Space on a directory made takes every step below it on its side along; a
// step below it taken in again takes the directory in with it.
TEST(PlanPreview, SpaceOnADirectoryTakesEveryStepBelowItAlong) {
  Plan plan = EveryKind();
  plan.steps.push_back(MakeStep(StepKind::kCopyFile, Side::kRight, "css/right.css", 1));
  plan.steps.push_back(MakeStep(StepKind::kCopyFile, Side::kLeft, "css.txt", 1));
  Preview p({80, 40});
  const int directory = RowOfStep(plan, 0);
  const int site = RowOfStep(plan, 1);
  p.events.Add(InputEvent::Mouse(MouseAction::kPress, 10, directory));
  p.events.Type(" ");
  p.events.Add(InputEvent::Mouse(MouseAction::kPress, 10, site));
  p.events.Type(" ");  // css/site.css back in: css with it
  p.events.Key(KeyName::kEnter);
  EXPECT_TRUE(p.Run(plan));
  std::vector<bool> expected(plan.steps.size(), true);
  expected[2] = false;
  EXPECT_EQ(Included(plan), expected);
  // The screen after the Space on the directory: the steps below it out, the
  // one of the other side and "css.txt" in.
  const std::vector<std::pair<std::size_t, std::string>> after = {
      {0, " [ ] css "}, {1, " [ ] css/site.css"}, {2, " [ ] css/print.css"},
      {12, " [+] css/right.css"}, {13, " [+] css.txt"}};
  for (const auto& [step, start] : after) {
    EXPECT_EQ(p.RowAt(2, RowOfStep(plan, step)).substr(0, start.size()), start);
  }
  EXPECT_EQ(p.RowAt(4, directory).substr(0, 9), " [+] css ");
}

TEST(PlanPreview, SpaceOnAStepBelowADirectoryRemovedLeavesTheRemovalOut) {
  Plan plan;
  plan.steps = {MakeStep(StepKind::kDeleteFile, Side::kLeft, "dir/a.txt", 1),
                MakeStep(StepKind::kDeleteFile, Side::kLeft, "dir/b.txt", 1),
                MakeStep(StepKind::kRemoveDirectory, Side::kLeft, "dir")};
  Preview p;
  p.events.Type(" ");
  p.events.Key(KeyName::kEnter);
  EXPECT_TRUE(p.Run(plan));
  EXPECT_EQ(Included(plan), (std::vector<bool>{false, true, false}));
}

TEST(PlanPreview, EnterRunsAndEscOrCtrlCCancelsAndGivesTheScreenBack) {
  struct Case {
    InputEvent key;
    bool run;
  };
  const Case cases[] = {{InputEvent::Key(KeyName::kEnter), true},
                        {InputEvent::Key(KeyName::kEsc), false},
                        {InputEvent::Ctrl('C'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run ? "Enter" : "Esc or Ctrl+C");
    Plan plan = EveryKind();
    Preview p;
    const MemoryDisplay before = p.program.display;
    p.events.Add(c.key);
    EXPECT_EQ(p.Run(plan), c.run);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(p.program.Row(row), before.RowText(row));
    EXPECT_EQ(p.program.AttrAt(1, 1), 0x1E);
  }
}

TEST(PlanPreview, EnterWithNothingInSaysSoAndStaysOpen) {
  Plan plan;
  plan.steps = {MakeStep(StepKind::kCopyFile, Side::kLeft, "a", 1),
                MakeStep(StepKind::kCopyFile, Side::kLeft, "b", 1)};
  for (Step& step : plan.steps) step.included = false;
  Preview p;
  p.events.Key(KeyName::kEnter);
  p.events.Key(KeyName::kDown);
  p.events.Key(KeyName::kEnter);
  p.events.Key(KeyName::kEsc);
  EXPECT_FALSE(p.Run(plan));
  EXPECT_EQ(p.RowAt(1, 25), " " + std::string(kNothingInText));
  EXPECT_EQ(p.AttrAt(1, 2, 25), kColourScheme.errorAttr);
  EXPECT_EQ(p.RowAt(2, 25), " " + std::string(kPreviewKeyLine));  // gone at the next key
  EXPECT_EQ(p.RowAt(3, 25), " " + std::string(kNothingInText));
}

// 60 copies: the title and 19 of them fill the 20 list rows of 80 x 25.
TEST(PlanPreview, PageKeysHomeAndEndMoveTheBarOverAPlanLongerThanAScreen) {
  Plan plan;
  for (int i = 0; i < 60; ++i) {
    plan.steps.push_back(
        MakeStep(StepKind::kCopyFile, Side::kLeft, "f" + std::to_string(100 + i), 1));
  }
  Preview p;
  p.events.Key(KeyName::kPgDn);
  p.events.Key(KeyName::kPgDn);
  p.events.Key(KeyName::kPgUp);
  p.events.Key(KeyName::kEnd);
  p.events.Key(KeyName::kHome);
  p.events.Type(" ");
  p.events.Key(KeyName::kEnter);
  EXPECT_TRUE(p.Run(plan));
  struct Shown {
    std::string top;  // the name on row 4, or the title
    int barRow;
    std::string barName;
  };
  const Shown shown[] = {{"copy to the right", 5, "f100"},  // opened
                         {"f101", 23, "f120"},              // PgDn: 20 rows on
                         {"f121", 23, "f140"},              // PgDn
                         {"f120", 4, "f120"},               // PgUp
                         {"f140", 23, "f159"},              // End
                         {"copy to the right", 5, "f100"}}; // Home
  for (std::size_t wait = 0; wait < std::size(shown); ++wait) {
    SCOPED_TRACE("wait " + std::to_string(wait));
    EXPECT_NE(p.RowAt(wait, 4).find(shown[wait].top), std::string::npos) << p.RowAt(wait, 4);
    EXPECT_NE(p.RowAt(wait, shown[wait].barRow).find(shown[wait].barName), std::string::npos);
    EXPECT_EQ(p.AttrAt(wait, 1, shown[wait].barRow), kColourScheme.barAttr);
  }
  EXPECT_FALSE(plan.steps[0].included);
  EXPECT_TRUE(plan.steps[1].included);
}

TEST(PlanPreview, TheWheelMovesTheBarThreeStepsANotch) {
  Plan plan;
  for (int i = 0; i < 30; ++i) {
    plan.steps.push_back(
        MakeStep(StepKind::kCopyFile, Side::kLeft, "f" + std::to_string(100 + i), 1));
  }
  Preview p;
  p.events.Add(InputEvent::Wheel(2, 10, 10));   // down six steps
  p.events.Add(InputEvent::Wheel(-1, 10, 10));  // up three
  p.events.Type(" ");
  p.events.Key(KeyName::kEnter);
  EXPECT_TRUE(p.Run(plan));
  const std::vector<bool> in = Included(plan);
  EXPECT_FALSE(in[3]) << "the bar went from f100 to f106, then back to f103";
  EXPECT_EQ(std::count(in.begin(), in.end(), false), 1);
}

TEST(PlanPreview, AClickOnAStepsRowPutsTheBarThere) {
  Plan plan = EveryKind();
  Preview p;
  p.events.Add(InputEvent::Mouse(MouseAction::kPress, 10, 7));  // latest
  p.events.Add(InputEvent::Mouse(MouseAction::kRelease, 10, 7));
  p.events.Add(InputEvent::Mouse(MouseAction::kPress, 10, 8));  // a title: no move
  p.events.Type(" ");
  p.events.Key(KeyName::kEnter);
  EXPECT_TRUE(p.Run(plan));
  EXPECT_EQ(p.AttrAt(1, 1, 7), kColourScheme.barAttr);
  EXPECT_FALSE(plan.steps[3].included);
  const std::vector<bool> in = Included(plan);
  EXPECT_EQ(std::count(in.begin(), in.end(), false), 1);
}

TEST(PlanPreview, AResizeLaysThePreviewOutAnewAtOnce) {
  Plan plan = EveryKind();
  Preview p;
  MemoryDisplay& display = p.program.display;
  p.events.Add([&display] {
    display.SetSize({120, 40});
    return InputEvent::Resize();
  });
  p.events.Add([&display] {
    display.SetSize({80, 24});
    return InputEvent::Resize();
  });
  p.events.Key(KeyName::kEsc);
  EXPECT_FALSE(p.Run(plan));
  EXPECT_EQ(p.events.screens[1].GridSize(), (ScreenSize{120, 40}));
  EXPECT_EQ(p.RowAt(1, 40), " " + std::string(kPreviewKeyLine));
  EXPECT_EQ(p.RowAt(1, 21), " skipped");
  EXPECT_EQ(p.RowAt(1, 5).substr(0, 17 + 49), " [+] css/site.css" + std::string(49, ' '));
  // At the smallest screen the list has 19 rows; the bar stays shown.
  EXPECT_EQ(p.RowAt(2, 24), " " + std::string(kPreviewKeyLine));
  EXPECT_EQ(p.RowAt(2, 22).substr(0, 9), "     fifo");
  EXPECT_EQ(p.RowAt(2, 23), Cp437(0xC4, 80));
  EXPECT_EQ(p.AttrAt(2, 1, 5), kColourScheme.barAttr);
  // The screen of another size is left for the caller to draw anew.
  EXPECT_EQ(display.GridSize(), (ScreenSize{80, 24}));
}

// The name field keeps the row's columns in place whatever the name: cut in
// its middle when too long, a character of two columns in two cells.
TEST(PlanPreview, ANameTooLongForItsColumnIsCutInItsMiddle) {
  const std::string name = "assets/images/holiday-2026/very-long-photo-name-0001.jpeg";
  const std::string wide = "写真/休暇の写真ファイル.jpeg";  // 27 cells
  struct Case {
    std::string name;
    ScreenSize size;
    std::string shown;
  };
  const Case cases[] = {{name, {80, 25}, "assets/imag~0001.jpeg"},
                        {name, {120, 40}, name},
                        {wide, {80, 25}, "写真/休暇の~イル.jpeg"},
                        {wide, {120, 40}, wide}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " at " + std::to_string(c.size.columns));
    Plan plan;
    plan.steps = {MakeStep(StepKind::kCopyFile, Side::kLeft, c.name, 1234),
                  MakeStep(StepKind::kCopyFile, Side::kLeft, "b", 1)};
    Preview p(c.size);
    p.events.Key(KeyName::kEsc);
    EXPECT_FALSE(p.Run(plan));
    const StepColumns columns = StepColumnsFor(c.size.columns);
    const std::string row = p.RowAt(0, 5);
    EXPECT_TRUE(row.starts_with(" [+] " + c.shown + "  ")) << row;
    const MemoryDisplay& screen = p.events.screens.at(0);
    std::string size;
    for (int column = columns.size; column < columns.size + 8; ++column) {
      size += static_cast<char>(screen.Get(column, 5).ch);
    }
    EXPECT_EQ(size, "    1234");
    EXPECT_EQ(screen.Get(columns.name + columns.nameCells, 5).ch, U' ');
  }
}

}  // namespace
}  // namespace sidewise::testing
