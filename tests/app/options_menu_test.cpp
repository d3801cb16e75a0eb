/*
 * Opens the options menu with fake devices over real files on disk, then checks the screen, the
 * questions asked and the files left. A test queues all its input first and opens the menu, which
 * returns only once it has closed, so the checks read what the fakes recorded. The keyboard fake
 * keeps a copy of the display for each key read, and the lit item is worked out from the cells'
 * attributes. Mouse tests turn a list of steps into scripted events and hand the menu a second
 * platform built around them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/main_loop.h"
#include "tests/fileops/edit_menu_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise {
namespace {

using testing::Capture;
using testing::FirstDifference;
using testing::Picture;
using testing::TwoSides;

constexpr int kEsc = 27;
constexpr int kEnter = 13;

// Columns count from 1. The frame lines stand on frameLeft and frameRight themselves, and the
// label has one blank on each side: COPY has its frame at 43 and 50, its inside at 44 to 49 and
// its letters at 45 to 48.
struct ItemPlace {
  const char* label;
  int frameLeft;
  int frameRight;
  int labelColumn;
};

// The index here is the item number used by the tests and also the number of Right presses that
// reach the item after opening: MENU OFF is 0, RENAME is 5. The order must stay that of the menu
// on screen.
const std::vector<ItemPlace> kItemPlaces = {
    {"MENU OFF", 3, 14, 5}, {"DELETE", 19, 28, 21}, {"EDIT", 32, 39, 34},
    {"COPY", 43, 50, 45},   {"MOVE", 54, 61, 56},   {"RENAME", 65, 74, 67},
};

// Column and row count from 1 while the picture is one flat vector, row after row, so (1, 1) is
// element 0 and (1, 2) is element kScreenColumns. Both must lie on the screen; a column past the
// right edge would read the next row.
Cell At(const Picture& picture, int column, int row) {
  return picture[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
}

// The item whose inside of the frame on row 21 is all in BarAttr; -1 for none,
// -2 for more than one.
int Highlighted(const Picture& picture, std::uint8_t barAttr) {
  int found = -1;
  for (int item = 0; item < static_cast<int>(kItemPlaces.size()); ++item) {
    const ItemPlace& place = kItemPlaces[static_cast<std::size_t>(item)];
    bool lit = true;
    for (int column = place.frameLeft + 1; column < place.frameRight; ++column) {
      // One cell in another attribute is enough to make the item unlit, so a bar that covers only
      // the label does not count as a highlight.
      lit = lit && At(picture, column, 21).attr == barAttr;
    }
    // Once -2 is set it stays, because only -1 lets an item number in.
    if (lit) found = found == -1 ? item : -2;
  }
  return found;
}

// Left: a.txt ("abc") on row 6; right: b.txt on row 7. The bar on the left of row 6.
struct MenuFixture : TwoSides {
  MenuFixture() {
    tree.File("L/a.txt", "abc");
    tree.File("R/b.txt", "b");
    Fill(Side::kLeft, {"a.txt"});
    Fill(Side::kRight, {"b.txt"});
    Show();
    // Marks in the status numbers show whether ShowCounts ran.
    base.display.Put(18, 23, Cell{U'#', 0x07});
  }

  // The slot is looked up at each opening, so it belongs to what the row shows at that moment. The
  // row may have no entry on that side: row 7 on the left is empty, since b.txt is on the right
  // only.
  void Open(int row = kFirstListRow, Side side = Side::kLeft) {
    slot = SlotAtRowOf(state, side, row);
    RunOptionsMenu(state, platform, slot, row, side);
  }

  [[nodiscard]] bool OnDisk(const std::string& relative) const {
    return std::filesystem::exists(tree.Path(relative));
  }
  // The constructor puts the '#' there after Show, so it still stands when the menu opens. Any
  // other character means the cell has been written since.
  [[nodiscard]] bool CountsShown() const { return base.display.Get(18, 23).ch != U'#'; }

  Slot slot = 0;
};

TEST(OptionsMenu, DrawsTheSixFramedItemsCellForCellAndRestoresRows20To22) {
  for (const bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    MenuFixture menu;
    menu.state.colours = SchemeFor(monochrome);
    // Fills the rows the menu will cover with a letter that no label contains, so both a gap the
    // menu leaves undrawn and a cell it fails to restore show up.
    for (int column = 1; column <= kScreenColumns; ++column) {
      for (int row = 20; row <= 22; ++row) menu.base.display.Put(column, row, Cell{U'z', 0x1E});
    }
    const Picture before = Capture(menu.base.display);
    menu.keyboard.Raw(kEsc);
    menu.Open();

    // Starting from the earlier picture means that the rows outside 20 to 22 must be unchanged
    // while the menu is open.
    Picture expected = before;
    const ColourScheme& colours = menu.state.colours;
    auto put = [&expected](int column, int row, char32_t ch, std::uint8_t attr) {
      expected[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)] = Cell{ch, attr};
    };
    // The menu blanks the full width, the gaps between the frames included; the frames are laid
    // over that.
    for (int row = 20; row <= 22; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column)
        put(column, row, U' ', colours.normalAttr);
    }
    for (const ItemPlace& place : kItemPlaces) {
      for (int column = place.frameLeft + 1; column < place.frameRight; ++column) {
        put(column, 20, U'═', colours.normalAttr);
        put(column, 22, U'═', colours.normalAttr);
      }
      put(place.frameLeft, 20, U'╔', colours.normalAttr);
      put(place.frameRight, 20, U'╗', colours.normalAttr);
      put(place.frameLeft, 21, U'║', colours.normalAttr);
      put(place.frameRight, 21, U'║', colours.normalAttr);
      put(place.frameLeft, 22, U'╚', colours.normalAttr);
      put(place.frameRight, 22, U'╝', colours.normalAttr);
      int column = place.labelColumn;
      for (const char* ch = place.label; *ch != '\0'; ++ch) {
        put(column++, 21, static_cast<char32_t>(*ch), colours.normalAttr);
      }
    }
    // MENU OFF is lit at opening. The bar fills the whole inside of the frame, so the blanks at
    // columns 4 and 13 take its attribute as well as the letters at 5 to 12.
    for (int column = 4; column <= 13; ++column) put(column, 21, U' ', colours.barAttr);
    for (int column = 5; column <= 12; ++column) {
      put(column, 21, static_cast<char32_t>("MENU OFF"[column - 5]), colours.barAttr);
    }

    // Must stop the test on failure, since the next check reads screens[0].
    ASSERT_EQ(menu.keyboard.screens.size(), 1u);
    EXPECT_EQ(FirstDifference(Capture(menu.keyboard.screens[0]), expected), "");
    EXPECT_EQ(FirstDifference(Capture(menu.base.display), before), "") << "after closing";
  }
}

// A screen is kept for each key, not for each byte. An arrow is two bytes, 0 and its scan code,
// but gives one entry, so the first case has 12 bytes, six arrows, and seven entries with the Esc.
TEST(OptionsMenu, ArrowsWrapAndOtherKeysLeaveTheSelection) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // raw bytes before the closing Esc
    std::vector<int> lit;   // the item lit at each key read, the Esc's included
  };
  const std::vector<Case> cases = {
      {"right six times comes round to MENU OFF",
       {0, 77, 0, 77, 0, 77, 0, 77, 0, 77, 0, 77},
       {0, 1, 2, 3, 4, 5, 0}},
      {"left from MENU OFF gives RENAME", {0, 75, 0, 75}, {0, 5, 4}},
      {"other keys do nothing", {0, scan::kF1, 'x', 0, scan::kUp}, {0, 0, 0, 0}},
      {"'>' dumps the links and keeps the menu open", {0, 77, 0, 77, '>'}, {0, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture menu;
    for (const int key : c.keys) menu.keyboard.Raw(key);
    menu.keyboard.Raw(kEsc);
    menu.Open();
    std::vector<int> lit;
    // Each screen shows the highlight before its key is acted on, so lit begins with the opening
    // item and the Esc's entry shows the effect of the last key before it.
    for (const MemoryDisplay& screen : menu.keyboard.screens) {
      lit.push_back(Highlighted(Capture(screen), menu.state.colours.barAttr));
    }
    EXPECT_EQ(lit, c.lit);
    // The search covers scan codes too, so a new case must not use one equal to '>', which is 62,
    // unless it dumps the links.
    const bool dumped = std::find(c.keys.begin(), c.keys.end(), '>') != c.keys.end();
    EXPECT_EQ(!menu.base.printer.paper.empty(), dumped) << "the link dump printed";
  }
}

TEST(OptionsMenu, EscDeleteKeyAndMenuOffCloseWithNothingDone) {
  const std::vector<std::pair<const char*, std::vector<int>>> closers = {
      {"Esc", {kEsc}}, {"Delete key", {0, scan::kDel}}, {"Enter on MENU OFF", {kEnter}}};
  for (const auto& [name, keys] : closers) {
    SCOPED_TRACE(name);
    MenuFixture menu;
    const Picture before = Capture(menu.base.display);
    for (const int key : keys) menu.keyboard.Raw(key);
    menu.Open();
    EXPECT_TRUE(menu.keyboard.Empty());
    // The '#' mark is part of this picture, so the comparison also shows that the counts were not
    // redrawn.
    EXPECT_EQ(FirstDifference(Capture(menu.base.display), before), "");
    EXPECT_TRUE(menu.OnDisk("L/a.txt"));
    EXPECT_EQ(menu.state.left.count, 1);
    EXPECT_TRUE(menu.keyboard.Shown().empty());
  }
}

// Arrows, Enter and answers are all queued before the menu opens, so a missing question shows up
// both in the list of messages and as keys left over.
TEST(OptionsMenu, EachItemRunsItsActionWithItsOwnQuestions) {
  struct Case {
    const char* name;
    bool safety;
    int row;           // the bar's row on the left
    // In "yc.txt\r" the y answers the question and the rest is the new name ended by Enter. In "y
    // " the space is for the message that follows the question.
    std::string keys;  // after the arrows to the item and Enter
    int item;
    std::vector<std::string> shown;  // the box messages, in order
    std::function<void(MenuFixture&)> check;
  };
  const std::vector<Case> cases = {
      {"DELETE asks with Safety on and deletes on YES",
       true,
       6,
       "y",
       1,
       {"DELETE FILE?"},
       [](MenuFixture& m) {
         EXPECT_FALSE(m.OnDisk("L/a.txt"));
         EXPECT_EQ(m.state.left.count, 0);
         EXPECT_TRUE(m.CountsShown());
       }},
      {"DELETE answered NO deletes nothing but shows the counts",
       true,
       6,
       "n",
       1,
       {"DELETE FILE?"},
       [](MenuFixture& m) {
         EXPECT_TRUE(m.OnDisk("L/a.txt"));
         EXPECT_TRUE(m.CountsShown());
       }},
      {"DELETE with Safety off asks nothing",
       false,
       6,
       "",
       1,
       {},
       [](MenuFixture& m) { EXPECT_FALSE(m.OnDisk("L/a.txt")); }},
      {"EDIT asks nothing and brings bytes used up to date",
       true,
       6,
       "",
       2,
       {},
       [](MenuFixture& m) {
         EXPECT_EQ(m.base.editor.paths, std::vector<std::string>{m.Dir(Side::kLeft) + "a.txt"});
         // The editor fake puts ten bytes in place of the three in "abc", so this number can only
         // come from the file as it is after the edit.
         EXPECT_EQ(m.state.left.bytesUsed, 10);
         EXPECT_EQ(m.base.Text(7, 24, 12), "          10");
       }},
      {"COPY asks nothing with Safety on",
       true,
       6,
       "",
       3,
       {},
       [](MenuFixture& m) {
         EXPECT_TRUE(m.OnDisk("L/a.txt"));
         EXPECT_TRUE(m.OnDisk("R/a.txt"));
         EXPECT_TRUE(m.CountsShown());
       }},
      {"MOVE asks nothing with Safety on",
       true,
       6,
       "",
       4,
       {},
       [](MenuFixture& m) {
         EXPECT_FALSE(m.OnDisk("L/a.txt"));
         EXPECT_TRUE(m.OnDisk("R/a.txt"));
         EXPECT_TRUE(m.CountsShown());
       }},
      {"RENAME asks with Safety on, then renames",
       true,
       6,
       "yc.txt\r",
       5,
       {"RENAME FILE?"},
       [](MenuFixture& m) {
         EXPECT_FALSE(m.OnDisk("L/a.txt"));
         EXPECT_TRUE(m.OnDisk("L/c.txt"));
         // Unlike DELETE, COPY and MOVE, a rename must leave the '#' mark standing.
         EXPECT_FALSE(m.CountsShown());
       }},
      {"RENAME on an empty half says there is no file",
       true,
       7,
       "y ",
       5,
       {"RENAME FILE?", "NO FILE HERE TO RENAME"},
       [](MenuFixture& m) { EXPECT_TRUE(m.OnDisk("L/a.txt")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture menu;
    menu.state.safety = c.safety;
    menu.base.editor.outcome = EditOutcome::kSaved;
    menu.base.editor.onRun = [](const std::string& path) {
      std::ofstream(path, std::ios::trunc) << "0123456789";
    };
    for (int i = 0; i < c.item; ++i) menu.keyboard.Extended(scan::kRight);
    menu.keyboard.Raw(kEnter);
    menu.keyboard.Type(c.keys);
    const Picture before = Capture(menu.base.display);
    menu.Open(c.row);
    EXPECT_TRUE(menu.keyboard.Empty()) << "the menu closed after the action";
    EXPECT_EQ(menu.keyboard.Shown(), c.shown);
    c.check(menu);
    Picture after = Capture(menu.base.display);
    // Only the menu's own rows are compared, because the list and the status numbers may rightly
    // change with the action.
    for (int column = 1; column <= kScreenColumns; ++column) {
      for (int row = 20; row <= 22; ++row) {
        EXPECT_EQ(At(after, column, row), At(before, column, row))
            << "column " << column << " row " << row;
      }
    }
  }
}

TEST(OptionsMenu, CopyAndMoveOverANewerTargetKeepItOnEnter) {
  for (const int item : {3, 4}) {  // COPY, MOVE
    SCOPED_TRACE(item == 3 ? "COPY" : "MOVE");
    MenuFixture menu;
    const std::string target = menu.tree.File("R/a.txt", "newer");
    const auto sourceTime = std::filesystem::last_write_time(menu.tree.Path("L/a.txt"));
    // The two files are made moments apart, so the time is set outright to make the target newer
    // beyond doubt.
    std::filesystem::last_write_time(target, sourceTime + std::chrono::hours(1));
    // The fixture listed only b.txt on the right, so the list is filled again to match the disk.
    menu.Fill(Side::kRight, {"a.txt", "b.txt"});
    menu.Show();
    for (int i = 0; i < item; ++i) menu.keyboard.Extended(scan::kRight);
    menu.keyboard.Raw(kEnter);
    menu.keyboard.Raw(kEnter);  // on the copy-over question, where NO is selected
    menu.Open();
    EXPECT_TRUE(menu.keyboard.Empty());
    EXPECT_EQ(menu.keyboard.Shown(), std::vector<std::string>{"COPY OVER FILE ?"});
    EXPECT_TRUE(menu.OnDisk("L/a.txt"));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "newer");
    // Together with the content this shows the target was not touched at all; rewriting it with
    // the same bytes would change the time.
    EXPECT_EQ(std::filesystem::last_write_time(target), sourceTime + std::chrono::hours(1));
  }
}

// A mouse driven by a script of steps, each a cell and whether the button is
// clicked there; the first step is where the pointer
// stands at opening (a click there was made before the menu opened). It notes
// the item lit as each later step is read.
class ScriptedMouse : public testing::FakeMouse {
 public:
  struct Step {
    int column;
    int row;
    // Only tested for being above 0: any positive number queues one press and one release.
    int releases;
  };

  // Filled by StepEvents as it hands out events, and read by the tests once the menu has closed.
  std::vector<int> lit;
  std::vector<PointerState> positionsSet;

  void SetPosition(int column, int row) override {
    positionsSet.push_back(PointerState{0, column, row});
    FakeMouse::SetPosition(column, row);
  }
};

// The events of the steps, noting the item lit as each step's first event is read.
class StepEvents : public EventSource {
 public:
  // Queues the whole script at once and needs at least one step, since the first gives the opening
  // position. That step queues events only if it is clicked. A later step without a click queues a
  // move, and a clicked one a press and a release with no move before them.
  StepEvents(testing::ScriptedEvents& events, ScriptedMouse& mouse, const Display& display,
             std::uint8_t barAttr, const std::vector<ScriptedMouse::Step>& steps)
      : events_(events), mouse_(mouse), display_(display), barAttr_(barAttr) {
    events.Drive(mouse);
    events.escWhenDone = true;
    mouse.pointer = PointerState{0, steps.front().column, steps.front().row};
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const int column = steps[i].column;
      const int row = steps[i].row;
      events.Early(i == 0);
      if (steps[i].releases > 0) {
        events.Press(column, row);
        events.Release(column, row);
      } else if (i > 0) {
        events.MoveTo(column, row);
      }
    }
    // Matters for a script of a single step, which leaves the loop with the early mark still on.
    events.Early(false);
  }

  // The highlight is noted before the menu receives the event, so it shows the effect of the
  // events before it. Releases are passed over, so a click adds one entry and not two.
  [[nodiscard]] InputEvent WaitEvent(int timeoutMs) override {
    const InputEvent event = events_.WaitEvent(timeoutMs);
    if (event.kind == EventKind::kMouse && event.action != MouseAction::kRelease) {
      mouse_.lit.push_back(Highlighted(Capture(display_), barAttr_));
    }
    return event;
  }
  [[nodiscard]] int Arrived() override { return events_.Arrived(); }

 private:
  // The references point into the fixture that owns this object. The attribute is a copy, so the
  // colour scheme must not change after construction.
  testing::ScriptedEvents& events_;
  ScriptedMouse& mouse_;
  const Display& display_;
  std::uint8_t barAttr_;
};

struct MouseMenu : MenuFixture {
  explicit MouseMenu(const std::vector<ScriptedMouse::Step>& steps)
      : events(keyboard, mouse, base.display, state.colours.barAttr, steps),
        mousePlatform{base.display, events,       mouse,      base.clock,
                      base.files,   base.printer, base.editor, base.trash} {
    state.mousePresent = true;
    state.safety = false;
  }
  // Goes through mousePlatform, because the fixture's own platform would bypass StepEvents and
  // ScriptedMouse.
  void OpenWithMouse() {
    slot = SlotAtRowOf(state, Side::kLeft, kFirstListRow);
    RunOptionsMenu(state, mousePlatform, slot, kFirstListRow, Side::kLeft);
  }
  // The order of these three members matters: the constructor of events already sets the pointer
  // of mouse, and mousePlatform is built from both.
  ScriptedMouse mouse;
  StepEvents events;
  Platform mousePlatform;
};

constexpr int kRow21 = 21;

// Each entry of lit is one step late. The early click and the move to COPY both find item 0 lit,
// the move to column 60 finds COPY (3), and the last two steps find MOVE (4).
TEST(OptionsMenu, PointerAlongRow21MovesTheHighlightAndAClickRunsTheItem) {
  MouseMenu menu({
      {13, 6, 1},          // at opening; a click made before must not count
      {44, kRow21, 0},      // COPY
      {60, kRow21, 0},      // MOVE, its last cell
      {56, kRow21 + 1, 0},  // below the items: the highlight stays
      {56, kRow21, 1},      // a click on MOVE
  });
  menu.OpenWithMouse();
  EXPECT_EQ(menu.mouse.lit, (std::vector<int>{0, 0, 3, 4, 4}));
  EXPECT_FALSE(menu.OnDisk("L/a.txt"));
  EXPECT_TRUE(menu.OnDisk("R/a.txt"));
  ASSERT_FALSE(menu.mouse.positionsSet.empty());
  EXPECT_EQ(menu.mouse.positionsSet.front().column, 3);
  EXPECT_EQ(menu.mouse.positionsSet.front().row, kRow21);
  EXPECT_EQ(menu.mouse.positionsSet.back().column, 13) << "the pointer goes back where it was";
  EXPECT_EQ(menu.mouse.positionsSet.back().row, 6);
  EXPECT_FALSE(menu.mouse.shown);
}

// Six steps give five entries, because the first is not clicked and queues nothing. The last entry
// is still COPY, as it is noted before the click on MENU OFF acts.
TEST(OptionsMenu, ClicksOffTheItemsAreIgnoredAndTheMenuStaysOpen) {
  MouseMenu menu({
      {1, 1, 0},
      {44, kRow21, 0},      // COPY is lit
      {43, kRow21, 1},      // on the frame line left of COPY
      {44, kRow21 - 1, 1},  // on the frame above COPY
      {2, 11, 1},            // in the list area
      {4, kRow21, 1},       // on MENU OFF: closes
  });
  menu.OpenWithMouse();
  EXPECT_EQ(menu.mouse.lit, (std::vector<int>{0, 3, 3, 3, 3}));
  EXPECT_FALSE(menu.OnDisk("R/a.txt")) << "COPY never ran";
  EXPECT_TRUE(menu.keyboard.Empty());
}

// No move goes before the click, so an item need not be lit already for a click to run it.
TEST(OptionsMenu, ClickOnAnItemRunsItAtOnce) {
  MouseMenu menu({{1, 1, 0}, {38, kRow21, 1}});  // the last cell of EDIT
  menu.OpenWithMouse();
  EXPECT_EQ(menu.base.editor.paths, std::vector<std::string>{menu.Dir(Side::kLeft) + "a.txt"});
}

}  // namespace
}  // namespace sidewise
