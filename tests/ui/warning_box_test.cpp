// The warning box and its YES/NO buttons, cell for cell, with keys and with
// the mouse.

#include "ui/warning_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/fakes/test_program.h"
#include "tests/fakes/list_builder.h"
#include "ui/copy_over_box.h"
#include "ui/messages.h"

namespace sidewise::testing {
namespace {

// Events that let the test look at the screen as each key is read.
class ProbeKeyboard : public EventSource {
 public:
  explicit ProbeKeyboard(ScriptedEvents& events) : events_(events) {}
  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override {
    // The event is taken from the script but not yet handed on, so the probe sees the screen as it
    // stood before the program acts on this key.
    const InputEvent event = events_.WaitEvent(timeoutMs);
    // Events that are no key pass through uncounted. An extended key counts once, its zero and its
    // second code together.
    if (PcKeyOf(event)) {
      // The tests with a mouse leave probe unset, and calling an empty std::function throws. The
      // first key gives the probe 0.
      if (probe) probe(reads);
      ++reads;
    }
    return event;
  }
  [[nodiscard]] int Arrived() override { return events_.Arrived(); }
  std::function<void(int)> probe;
  int reads = 0;

 private:
  ScriptedEvents& events_;
};

// A mouse that notes where the program puts the pointer.
class PlacedMouse : public FakeMouse {
 public:
  // The first entry is where the box puts the pointer on opening, the last where it leaves it on
  // closing.
  std::vector<PointerState> positionsSet;
  void SetPosition(int column, int row) override {
    positionsSet.push_back(PointerState{0, column, row});
    FakeMouse::SetPosition(column, row);
  }
};

// A step of the mouse: a cell, clicked there or not.
struct Step {
  int column;
  int row;
  // Zero means a move only; any number above zero gives one press and one release, not that many.
  int releases;
};

// Scripts the steps as mouse events.
void ScriptSteps(ScriptedEvents& events, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.releases > 0) {
      events.Press(step.column, step.row);
      events.Release(step.column, step.row);
    } else {
      events.MoveTo(step.column, step.row);
    }
  }
}

// Bundles the fakes for one run of a box. Members are built in the order written: keys needs
// program.keyboard, and platform needs the three members above it. Platform gets keys and mouse
// from here rather than the program's own, so that the probe and the noted pointer positions lie
// in the path the tested code takes.
struct Box {
  TestProgram program;
  ProbeKeyboard keys{program.keyboard};
  PlacedMouse mouse;
  Platform platform{program.display, keys,           mouse, program.clock,
                    program.files,   program.printer, program.editor, program.trash};

  Box() {
    program.keyboard.Drive(mouse);
    // Something under the box to give back.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        // Neighbouring cells differ in letter and neighbouring rows in attribute, so cells put
        // back one place off are noticed. Row 1, column 1 gets a 'c', as 2 % 26 is 2.
        program.display.Put(column, row,
                            Cell{static_cast<char32_t>('a' + (row + column) % 26),
                                 static_cast<std::uint8_t>(row)});
      }
    }
  }
  ProgramState& state() { return program.state; }
};

std::vector<Cell> AllCells(const TestProgram& program) {
  std::vector<Cell> cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      cells.push_back(program.display.Get(column, row));
    }
  }
  return cells;
}

// A text centred in 48 cells as the box writes it: the blanks split with the
// smaller half on the left.
std::string Centred(const std::string& text) {
  // The text may have at most 48 characters, since a longer one would wrap this unsigned
  // difference. WARNING has 7, so the gap of 41 splits into 20 on the left and 21 on the right.
  const std::size_t gap = 48 - text.size();
  return std::string(gap / 2, ' ') + text + std::string(gap - gap / 2, ' ');
}

// The box covers columns 15 to 64 and rows 20 to 25. Call this while the box is open, as the
// probes do. The expected attributes come from the state, so the colour scheme has to be set
// before the box is drawn.
void ExpectWarningBox(const TestProgram& program, const std::string& question,
                      const std::string& title = "WARNING", const std::string& detail = "") {
  const ColourScheme& c = program.state.colours;
  std::string line;
  for (int i = 0; i < 48; ++i) line += "─";
  EXPECT_EQ(program.Text(15, 20, 50), "┌" + line + "┐");
  EXPECT_EQ(program.Text(15, 25, 50), "└" + line + "┘");
  const std::vector<std::pair<int, std::string>> rows = {
      {21, Centred(title)}, {22, Centred(question)}, {23, Centred(detail)},
      {24, Centred("PRESS ENTER KEY TO CONTINUE")}};
  for (const auto& [row, text] : rows) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(program.Text(15, row, 50), "│" + text + "│");
    EXPECT_EQ(program.AttrAt(15, row), c.normalAttr);
    EXPECT_EQ(program.AttrAt(64, row), c.normalAttr);
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    for (std::size_t i = 0; i < 48; ++i) {
      // The text from its first to its last character, blanks between words included, has the
      // normal attribute and the margins the warning one. WARNING thus covers i = 20 to 26,
      // columns 36 to 42. An empty detail has no first character, so its whole row counts as
      // margin.
      const bool inText = first != std::string::npos && i >= first && i <= last;
      EXPECT_EQ(program.AttrAt(16 + static_cast<int>(i), row), inText ? c.normalAttr : c.warningAttr)
          << "column " << 16 + i;
    }
  }
  EXPECT_TRUE(program.AttrRun(15, 25, 50, c.normalAttr));
}

// The label of the selected button alone carries buttonAttr, columns 33 to 35 for YES or 44 to 45
// for NO; the frames stay normal either way.
void ExpectButtons(const TestProgram& program, bool yesSelected) {
  const ColourScheme& c = program.state.colours;
  EXPECT_EQ(program.Text(32, 2, 5), "┌───┐");
  EXPECT_EQ(program.Text(32, 3, 5), "│YES│");
  EXPECT_EQ(program.Text(32, 4, 5), "└───┘");
  EXPECT_EQ(program.Text(43, 2, 4), "┌──┐");
  EXPECT_EQ(program.Text(43, 3, 4), "│NO│");
  EXPECT_EQ(program.Text(43, 4, 4), "└──┘");
  EXPECT_TRUE(program.AttrRun(32, 2, 5, c.normalAttr));
  EXPECT_TRUE(program.AttrRun(43, 4, 4, c.normalAttr));
  EXPECT_EQ(program.AttrAt(32, 3), c.normalAttr);
  EXPECT_EQ(program.AttrAt(36, 3), c.normalAttr);
  EXPECT_TRUE(program.AttrRun(33, 3, 3, yesSelected ? c.buttonAttr : c.normalAttr));
  EXPECT_TRUE(program.AttrRun(44, 3, 2, yesSelected ? c.normalAttr : c.buttonAttr));
}

TEST(WarningBox, DrawsEachQuestionCellForCellAndGivesTheCellsBack) {
  const std::vector<std::pair<WarningKind, std::string>> kinds = {
      {WarningKind::kCopyOver, "COPY OVER FILE ?"}, {WarningKind::kDelete, "DELETE FILE?"},
      {WarningKind::kCopy, "COPY FILE?"},           {WarningKind::kMove, "MOVE FILE?"},
      {WarningKind::kRename, "RENAME FILE?"}};
  for (const bool monochrome : {false, true}) {
    for (const auto& [kind, question] : kinds) {
      SCOPED_TRACE(question + (monochrome ? " monochrome" : " colour"));
      Box box;
      box.state().colours = SchemeFor(monochrome);
      const std::vector<Cell> before = AllCells(box.program);
      box.keys.probe = [&](int) {
        ExpectWarningBox(box.program, question);
        ExpectButtons(box.program, true);
      };
      box.program.keyboard.Type("\r");
      EXPECT_TRUE(AskWarning(CanvasOf(box.state(), box.platform), box.platform.events,
                             box.platform.clock, kind));
      // One key read means that the probe ran once; without this, the checks inside it could be
      // skipped unnoticed.
      EXPECT_EQ(box.keys.reads, 1);
      EXPECT_TRUE(AllCells(box.program) == before) << "the cells under the box came back";
    }
  }
}

TEST(WarningBox, KeysChooseAndAnswer) {
  struct KeyCase {
    const char* title;
    std::vector<int> keys;  // raw bytes
    bool answer;
    // One entry per key, not per byte: 0, Right, 0, Left, 13 is five bytes but three keys, seen as
    // YES, NO, YES. Either arrow goes to the other button, so Left from YES reaches NO as well.
    std::vector<bool> yesShownAtRead;  // the selection seen before each read
  };
  const std::vector<KeyCase> cases = {
      {"Enter answers the selection, YES at first", {13}, true, {true}},
      {"n answers NO at once", {'n'}, false, {true}},
      {"N too", {'N'}, false, {true}},
      {"y answers YES", {'y'}, true, {true}},
      {"an arrow selects the other button", {0, scan::kLeft, 13}, false, {true, false}},
      {"and back again", {0, scan::kRight, 0, scan::kLeft, 13}, true, {true, false, true}},
      {"other keys are ignored", {'x', 0, scan::kF1, 13}, true, {true, true, true}},
      {"Esc answers NO", {27}, false, {true}},
      {"Ctrl+C answers NO", {3}, false, {true}},
      {"the second code of an extended key is no letter", {0, 'N', 13}, true, {true}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.title);
    Box box;
    for (const int key : c.keys) box.program.keyboard.Raw(key);
    std::vector<bool> seen;
    box.keys.probe = [&](int) {
      // Column 33, row 3 is the Y of YES, which has the button attribute only while YES is
      // selected.
      seen.push_back(box.program.AttrAt(33, 3) == box.state().colours.buttonAttr);
    };
    const std::vector<Cell> before = AllCells(box.program);
    EXPECT_EQ(
        ChooseYesNo(CanvasOf(box.state(), box.platform), box.platform.events, box.platform.clock),
        c.answer);
    EXPECT_TRUE(box.program.keyboard.Empty());
    EXPECT_EQ(seen, c.yesShownAtRead);
    EXPECT_TRUE(AllCells(box.program) == before);
    EXPECT_TRUE(box.program.clock.pauses.empty()) << "no mouse, no pause";
  }
}

TEST(WarningBox, MouseHoverSelectsAndAClickOnALabelAnswers) {
  struct MouseCase {
    const char* title;
    int releasesBefore;        // releases made before the box opened
    std::vector<Step> steps;   // after the box opened
    std::string keys;
    bool answer;
  };
  const std::vector<MouseCase> cases = {
      {"a click on NO answers NO though YES was selected", 0,
       {{44, 3, 0}, {44, 3, 1}}, "", false},
      {"a click on the right end of NO", 0, {{45, 3, 1}}, "", false},
      {"a click on YES answers YES", 0, {{44, 3, 0}, {35, 3, 1}}, "", true},
      {"a click beside the buttons is ignored", 0, {{44, 4, 1}, {38, 3, 1}}, "\r", true},
      {"hovering selects, Enter answers it", 0, {{44, 3, 0}}, "\r", false},
      {"a release before the box opened does not answer", 1, {}, "n", false},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.title);
    Box box;
    box.state().mousePresent = true;
    box.mouse.present = true;
    box.mouse.pointer = PointerState{0, 11, 16};
    // Events scripted between the two Early calls count as having come before the box opened, so
    // they are queued ahead of the steps.
    box.program.keyboard.Early();
    for (int i = 0; i < c.releasesBefore; ++i) box.program.keyboard.ClickAt(11, 16);
    box.program.keyboard.Early(false);
    // The steps come before the keys, so a hover has taken effect when Enter arrives: moving to
    // column 44 selects NO, and Enter then answers NO.
    ScriptSteps(box.program.keyboard, c.steps);
    box.program.keyboard.Type(c.keys);
    const std::vector<Cell> before = AllCells(box.program);
    EXPECT_EQ(
        ChooseYesNo(CanvasOf(box.state(), box.platform), box.platform.events, box.platform.clock),
        c.answer);
    EXPECT_TRUE(box.program.keyboard.Empty());
    EXPECT_TRUE(AllCells(box.program) == before);
    // There must be at least the placing on opening and the return on closing. ASSERT stops the
    // test here, since front and back of an empty vector are undefined.
    ASSERT_GE(box.mouse.positionsSet.size(), 2u);
    EXPECT_EQ(box.mouse.positionsSet.front().column, 33) << "the pointer starts on the Y of YES";
    EXPECT_EQ(box.mouse.positionsSet.front().row, 3);
    EXPECT_EQ(box.mouse.positionsSet.back().column, 11) << "and goes back where it was";
    EXPECT_EQ(box.mouse.positionsSet.back().row, 16);
    EXPECT_TRUE(box.mouse.shown);
    // Exactly one pause of 250 is noted, whether a click or a key gave the answer;
    // KeysChooseAndAnswer expects none without a mouse.
    EXPECT_EQ(box.program.clock.pauses, std::vector<int>{250});
  }
}

TEST(WarningBox, OnALargerScreenTheMouseWorksWhereTheButtonsStand) {
  Box box;
  box.program.display.ResizeGrid({160, 50});
  // The layout has to match the grid. 160 columns leave 80 spare, half of them on the left, hence
  // the shift of 40: NO, at column 44 on the classic screen, is at 84 here.
  box.state().layout = LayoutFor(160, 50);
  box.state().mousePresent = true;
  box.mouse.present = true;
  box.mouse.pointer = PointerState{0, 11, 16};
  // The buttons stand forty columns right of their classic place.
  ScriptSteps(box.program.keyboard, {{44, 3, 1}, {84, 3, 0}, {84, 3, 1}});
  EXPECT_FALSE(
      ChooseYesNo(CanvasOf(box.state(), box.platform), box.platform.events, box.platform.clock));
  ASSERT_GE(box.mouse.positionsSet.size(), 2u);
  EXPECT_EQ(box.mouse.positionsSet.front().column, 33 + 40) << "the pointer starts on the Y of YES";
  EXPECT_EQ(box.mouse.positionsSet.front().row, 3);
  EXPECT_EQ(box.mouse.positionsSet.back().column, 11) << "and goes back where it was";
  EXPECT_EQ(box.mouse.positionsSet.back().row, 16);
}

// A file as the copy finds it on disk.
FileIdentity FileAt(std::int64_t stamp, std::int64_t size, std::int64_t nanoseconds = 0) {
  FileIdentity file;
  file.exists = true;
  file.regular = true;
  file.size = size;
  file.lastWrite = FileTime{stamp, nanoseconds};
  return file;
}

TEST(CopyOverBox, TellsBothFilesAndPreselectsNoOverANewerTarget) {
  const std::int64_t noon = Stamp(2026, 12, 23, 12, 0, 0);
  struct Case {
    const char* title;
    FileIdentity target;
    // Up to this many seconds later, a target still counts as equal: noon + 2 with a tolerance of
    // 2 preselects YES, while noon + 61 with 0 is newer and preselects NO. A lead of 999
    // nanoseconds does not count even with 0.
    std::int64_t toleranceSeconds;
    std::vector<int> keys;  // raw bytes
    bool answer;
    std::string boxTitle;
    std::string detail;
    bool yesFirst;
  };
  const std::vector<Case> cases = {
      {"an older target: YES first, Enter replaces it", FileAt(noon - 86400, 512), 0, {13}, true,
       "WARNING", "FROM 12/23/26 12:00 1.2M  TO 12/22/26 12:00 512", true},
      {"a newer target: NO first, Enter keeps it", FileAt(noon + 61, 20000), 0, {13}, false,
       "WARNING: TARGET IS NEWER", "FROM 12/23/26 12:00 1.2M  TO 12/23/26 12:01 20K", false},
      {"a newer target can still be replaced by choosing YES", FileAt(noon + 61, 20000), 0,
       {0, scan::kLeft, 13}, true, "WARNING: TARGET IS NEWER",
       "FROM 12/23/26 12:00 1.2M  TO 12/23/26 12:01 20K", false},
      {"equal dates: YES first", FileAt(noon, 1234567), 0, {13}, true, "WARNING",
       "FROM 12/23/26 12:00 1.2M  TO 12/23/26 12:00 1.2M", true},
      {"later by nanoseconds only counts as the same second", FileAt(noon, 9999, 999), 0, {13},
       true, "WARNING", "FROM 12/23/26 12:00 1.2M  TO 12/23/26 12:00 9999", true},
      {"later within the date tolerance counts as equal", FileAt(noon + 2, 10000), 2, {13}, true,
       "WARNING", "FROM 12/23/26 12:00 1.2M  TO 12/23/26 12:00 9.8K", true},
      {"a target whose file has gone: the source alone", FileIdentity{}, 0, {13}, true, "WARNING",
       "FROM 12/23/26 12:00 1.2M", true},
  };
  for (const bool monochrome : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.title) + (monochrome ? " monochrome" : " colour"));
      Box box;
      box.state().colours = SchemeFor(monochrome);
      box.state().comparison.SetDates(DateTolerance{c.toleranceSeconds, false});
      const std::vector<Cell> before = AllCells(box.program);
      for (const int key : c.keys) box.program.keyboard.Raw(key);
      box.keys.probe = [&](int read) {
        // Later reads may show a moved selection, as after Left in the third case, so only the
        // first one tells which answer was preselected.
        if (read > 0) return;
        ExpectWarningBox(box.program, "COPY OVER FILE ?", c.boxTitle, c.detail);
        ExpectButtons(box.program, c.yesFirst);
      };
      EXPECT_EQ(
          AskCopyOver(CanvasOf(box.state(), box.platform), box.platform.events, box.platform.clock,
                      FileAt(noon, 1234567), c.target, box.state().comparison.Dates()),
          c.answer);
      EXPECT_GE(box.keys.reads, 1);
      EXPECT_TRUE(box.program.keyboard.Empty());
      EXPECT_TRUE(AllCells(box.program) == before) << "the cells under the box came back";
    }
  }
}

TEST(CopyOverBox, WithAMouseThePointerStartsOnTheAnswerSelected) {
  const std::int64_t noon = Stamp(2026, 12, 23, 12, 0, 0);
  for (const bool newer : {false, true}) {
    SCOPED_TRACE(newer ? "newer target" : "older target");
    Box box;
    box.state().mousePresent = true;
    box.mouse.present = true;
    box.mouse.pointer = PointerState{0, 11, 16};
    box.program.keyboard.Type("\r");
    // An hour either way puts the target clearly on one side of the source. Enter answers the
    // selected button, so the result and the pointer's first column, 44 for NO or 33 for YES, must
    // agree.
    const FileIdentity target = FileAt(newer ? noon + 3600 : noon - 3600, 1);
    EXPECT_EQ(
        AskCopyOver(CanvasOf(box.state(), box.platform), box.platform.events, box.platform.clock,
                    FileAt(noon, 1), target, box.state().comparison.Dates()),
        !newer);
    ASSERT_FALSE(box.mouse.positionsSet.empty());
    EXPECT_EQ(box.mouse.positionsSet.front().column, newer ? 44 : 33);
    EXPECT_EQ(box.mouse.positionsSet.front().row, 3);
  }
}

TEST(CopyOverBox, SizesTakeAtMostFourCellsAndTheLineFitsTheBox) {
  const std::int64_t noon = Stamp(2026, 12, 23, 12, 0, 0);
  // Up to 9999 the bytes are written out. Larger sizes go by steps of 1024, with one decimal below
  // 10: 10188 is 9.949K and gives 9.9K, but 10189 is 9.9502K, would round to 10.0 and gives 10K.
  // In the same way 1023488 is 999.5K, would need five cells as 1000K and becomes 1.0M.
  const std::vector<std::pair<std::int64_t, std::string>> sizes = {
      {0, "0"},          {9999, "9999"},         {10000, "9.8K"},
      {10188, "9.9K"},   {10189, "10K"},         {1023487, "999K"},
      {1023488, "1.0M"}, {1234567, "1.2M"},      {104857600, "100M"},
      {INT64_MAX, "8.0E"}};
  for (const auto& [size, text] : sizes) {
    SCOPED_TRACE(size);
    const std::string detail = CopyOverDetail(FileAt(noon, size), FileAt(noon, size));
    EXPECT_EQ(detail, "FROM 12/23/26 12:00 " + text + "  TO 12/23/26 12:00 " + text);
    // The fixed parts of the line take 40 cells, so two sizes of four cells fill the 48 exactly; a
    // fifth cell in either would overflow the line.
    EXPECT_LE(detail.size(), 48u);
  }
}

}  // namespace
}  // namespace sidewise::testing
