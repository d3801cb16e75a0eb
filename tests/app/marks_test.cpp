/*
 * Checks how entries of the two lists get, keep and lose their marks when keys go through the main
 * loop's HandleKey. All tests but the last build a pair of directories on disk, load it, move the
 * bar to an entry by name and press keys, then read the marks from the lists and the drawn rows
 * from the display. The bar's position is shared state: a key acts on the row and side where the
 * one before left it, so the order of presses matters. The last test instead fills both lists from
 * a table and compares each entry's mark with the table.
 */
#include "app/marks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/detail_line.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "tests/fakes/test_keys.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

using Names = std::vector<std::string>;

// Names come in the order MarkedSlots gives the slots, and the tests compare whole vectors, so an
// expected list must be written in that order, not in the order of marking.
Names MarkedNames(const DirList& list) {
  Names names;
  for (const Slot slot : MarkedSlots(list)) names.emplace_back(list[slot].name);
  return names;
}

// 30 equal pairs E01-E30 with, between them, E05B (left newer), E12H (left
// only), E20P (right only) and the directory "sub" on both sides holding
// "inner". With "." and "..", 37 rows: a page and a half.
struct Marking {
  Sides sides;
  Loaded loaded;
  ScreenBar selection;
  // Refers into loaded, so loaded has to be declared, and thereby constructed, before it.
  ProgramState& state = loaded.program.state;

  Marking() {
    PutEqualPairs(sides, 30);
    sides.Put(Side::kLeft, "E05B", "newer", kNewTime);
    sides.Put(Side::kRight, "E05B", "older");
    sides.Put(Side::kLeft, "E12H", "alone");
    sides.Put(Side::kRight, "E20P", "paired");
    for (const Side side : {Side::kLeft, Side::kRight}) {
      mkdir(sides.Path(side, "sub").c_str(), 0777);
      sides.Put(side, "sub/inner", "inside");
      // Set after "inner" is written, because creating a file in a directory changes the
      // directory's own modification time. Both sides get the same time, so neither "sub" is the
      // newer one.
      SetTime(sides.Path(side, "sub"), kOldTime);
    }
    // Loading comes last, since the lists hold only what was on disk when they were read.
    sides.Load(loaded.program);
    state.safety = false;
  }
  void Press(TestKey code) { HandleKey(state, loaded.platform, selection, code); }
  // Gives an empty string when the bar's screen row has no list row behind it, so a search by name
  // simply goes on.
  [[nodiscard]] std::string BarName() const {
    const std::size_t index = RowIndexAt(state, selection.row);
    if (index >= state.rows.size()) return "";
    return std::string(NameOfRow(state.left, state.right, state.rows[index]));
  }
  // Starts from the top each time, so the result does not depend on where the bar was; 40 steps
  // are enough for the 37 rows. The side is settled last by a single Right, which is also how the
  // bar gets from the right half back to the left. ASSERT_EQ leaves only this helper, not the
  // calling test, when the name is not found.
  void BarTo(const std::string& name, Side side) {
    if (!selection.barOn) Press(key::kF5);
    Press(key::kHome);
    for (int i = 0; i < 40 && BarName() != name; ++i) Press(key::kDown);
    ASSERT_EQ(BarName(), name);
    if (state.layout.SideAt(selection.column) != side) Press(key::kRight);
  }
  [[nodiscard]] Names Marked(Side side) const { return MarkedNames(state.List(side)); }
  [[nodiscard]] std::string Detail() const { return loaded.program.Row(state.layout.detailRow); }
};

TEST(Marks, SpaceMarksOrUnmarksTheBarsEntryAndMovesDownButNeverMarksDotOrDotDot) {
  Marking m;
  m.Press(key::kF5);
  m.Press(' ');  // "."
  m.Press(' ');  // ".."
  // Two presses took the bar from "." past "..", so Space moves on even where it marks nothing.
  EXPECT_EQ(m.BarName(), "E01");
  EXPECT_EQ(m.Marked(Side::kLeft), Names{});
  m.Press(' ');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"E01"});
  EXPECT_EQ(m.BarName(), "E02");
  ExpectViewConsistent(m.loaded.program, &m.selection);
  m.Press(key::kUp);
  ExpectViewConsistent(m.loaded.program, &m.selection);  // the bar on a marked entry
  m.Press(' ');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{}) << "Space again unmarks";
  // A blank half marks nothing and the bar still moves.
  m.BarTo("E12H", Side::kRight);
  m.Press(' ');
  EXPECT_EQ(m.BarName(), "E13");
  EXPECT_EQ(m.Marked(Side::kLeft), Names{});
  EXPECT_EQ(m.Marked(Side::kRight), Names{});
  // On the last list row the window scrolls, as Down does.
  m.Press(key::kHome);
  // The bar was last put on the right half; the marks checked next are those of the left list.
  m.Press(key::kLeft);
  while (m.selection.row < m.state.layout.lastListRow) m.Press(key::kDown);
  // Taken before Space, because the scroll puts another entry on this screen row.
  const std::string last = m.BarName();
  m.Press(' ');
  // One row further than the top that Home showed, so the window moved by a single row.
  EXPECT_EQ(m.state.view.first, 1u);
  EXPECT_EQ(m.Marked(Side::kLeft), Names{last});
  ExpectViewConsistent(m.loaded.program, &m.selection);
  // The bar lifted from a marked entry leaves it in its colour; without the
  // bar Space does nothing.
  m.Press(key::kUp);
  m.Press(key::kF5);
  EXPECT_TRUE(m.loaded.program.AttrRun(1, m.selection.row, 39, m.state.colours.markedAttr));
  m.Press(' ');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{last});
}

TEST(Marks, StayThroughScrollingPagingTheViewSwitchAndARereadOfWhatStillExists) {
  Marking m;
  for (const char* name : {"E01", "E05B", "E12H", "E30"}) {
    m.BarTo(name, Side::kLeft);
    m.Press(' ');
  }
  m.BarTo("E20P", Side::kRight);
  m.Press(' ');
  const Names left{"E01", "E05B", "E12H", "E30"};
  // V shows only the differences until its second press. The equal pairs E01 and E30 have no row
  // in between, yet their marks must last: Marked reads the lists, not the rows on screen.
  for (const TestKey code : std::initializer_list<TestKey>{key::kPgDn, key::kPgUp, key::kEnd,
                                                          key::kHome, key::kDown, 'V', key::kPgDn,
                                                          'V', key::kUp}) {
    SCOPED_TRACE(code);
    m.Press(code);
    EXPECT_EQ(m.Marked(Side::kLeft), left);
    EXPECT_EQ(m.Marked(Side::kRight), Names{"E20P"});
    ExpectViewConsistent(m.loaded.program, &m.selection);
  }
  // Outside the program E05B goes and E05C comes; the marks of the rest stay.
  std::filesystem::remove(m.sides.Path(Side::kLeft, "E05B"));
  m.sides.Put(Side::kLeft, "E05C", "new");
  // The re-read happens with only the differences shown, so marks of hidden equal pairs must come
  // through it too.
  m.Press('V');
  m.Press(key::kCtrlR);
  // E05B loses its mark with its left file, though the right one still exists, and E05C does not
  // inherit it.
  EXPECT_EQ(m.Marked(Side::kLeft), (Names{"E01", "E12H", "E30"}));
  EXPECT_EQ(m.Marked(Side::kRight), Names{"E20P"});
  ExpectViewConsistent(m.loaded.program, &m.selection);
  ExpectListConsistent(m.state.left);
  ExpectListConsistent(m.state.right);
}

TEST(Marks, ADirectoryLeftGetsItsMarksBackAndMinusClearsEveryMarkOfBothSides) {
  Marking m;
  m.BarTo("E01", Side::kLeft);
  m.Press(' ');
  m.BarTo("E20P", Side::kRight);
  m.Press(' ');
  m.BarTo("sub", Side::kLeft);
  m.Press('O');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{}) << "the marks of the parent are not shown here";
  m.BarTo("inner", Side::kLeft);
  m.Press(' ');
  m.Press(key::kBackspace);
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"E01"});
  EXPECT_EQ(m.Marked(Side::kRight), Names{"E20P"});
  m.BarTo("sub", Side::kLeft);
  m.Press('O');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"inner"});
  // Pressed inside "sub", where the marks of the parent are not shown; the checks after Backspace
  // prove that those were cleared as well.
  m.Press('-');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{});
  ExpectViewConsistent(m.loaded.program, &m.selection);
  m.Press(key::kBackspace);
  EXPECT_EQ(m.Marked(Side::kLeft), Names{}) << "nothing kept for the parent either";
  EXPECT_EQ(m.Marked(Side::kRight), Names{});
  ExpectViewConsistent(m.loaded.program, &m.selection);
}

// A mark belongs to its file: it shows wherever the file is shown again, in
// the tree, in the directories or in the pair of its own directory, until the
// file is gone.
TEST(Marks, AFileKeepsItsMarkInTheTreeInTheDirectoriesAndInThePairOfItsDirectory) {
  Marking m;
  m.BarTo("E01", Side::kLeft);
  m.Press(' ');
  m.Press('T');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"E01"});
  m.BarTo("sub/inner", Side::kLeft);
  m.Press(' ');
  m.Press('T');
  // The list of the directory itself has no entry "sub/inner", so that mark is out of sight until
  // "sub" is opened, where the same file is called "inner".
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"E01"});
  m.BarTo("sub", Side::kLeft);
  m.Press('O');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"inner"});
  m.Press(key::kBackspace);
  m.Press('T');
  EXPECT_EQ(m.Marked(Side::kLeft), (Names{"E01", "sub/inner"}));
  ExpectViewConsistent(m.loaded.program, &m.selection);

  // Leaves the tree first, so that the file disappears while its mark is not on show.
  m.Press('T');
  std::filesystem::remove(m.sides.Path(Side::kLeft, "sub/inner"));
  m.sides.Put(Side::kLeft, "sub/other", "not marked");
  // This T must come between the removal and the new file of the same name: it makes the program
  // read the tree while the file is gone.
  m.Press('T');
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"E01"}) << "a file gone takes its mark along";
  m.sides.Put(Side::kLeft, "sub/inner", "a new file of the old name");
  m.Press(key::kCtrlR);
  EXPECT_EQ(m.Marked(Side::kLeft), Names{"E01"}) << "and it never comes back to another file";
}

TEST(Marks, TheDetailLineCountsTheMarksOfEachSideAtItsRightEnd) {
  Marking m;
  m.BarTo("E05B", Side::kLeft);
  // Each Space also moves down: the two mark E05B and E06, 5 + 4 = 9 bytes, and leave the bar on
  // E07.
  m.Press(' ');  // 5 bytes
  m.Press(' ');  // E06, 4 bytes
  const std::string marks = "marked: left 2 (9 B), right 0";
  EXPECT_TRUE(m.Detail().ends_with("  " + marks)) << m.Detail();
  // Beside the counts the bar's entry keeps its name and how the pair
  // compares (its row shows the rest), or its whole detail where that fits.
  EXPECT_TRUE(m.Detail().starts_with("E07  - same date and size  ")) << m.Detail();
  m.BarTo("E05B", Side::kLeft);
  EXPECT_TRUE(m.Detail().starts_with("E05B  - left newer by ")) << m.Detail();
  EXPECT_TRUE(m.Detail().ends_with(marks));
  UseScreenSize(m.loaded.program, 120, 30);
  // No key is pressed after the size change, so the detail row is drawn by a direct call. At 120
  // columns the size of E05B fits beside the counts.
  ShowDetail(m.state, m.selection);
  EXPECT_TRUE(m.Detail().starts_with("E05B  5 bytes  ")) << m.Detail();
  EXPECT_TRUE(m.Detail().ends_with("  " + marks)) << m.Detail();
  m.Press(key::kF5);  // the bar off: the counts alone
  EXPECT_EQ(Trimmed(m.Detail()), marks);
  m.Press('-');
  EXPECT_EQ(Trimmed(m.Detail()), "");
}

// "+" over every state of a row: the entry of the bar's side is marked when it
// would bring the other side up to date; "*" when the row differs at all.
TEST(Marks, PlusMarksTheNewerEntriesOfTheBarsSideAndStarEveryDifferentOne) {
  const std::int64_t day = Stamp(2024, 6, 1, 12, 0, 0);
  const std::uint8_t dir = attr::kDirectory;
  struct Row {
    const char* name;
    std::int64_t leftApart;  // seconds after the right one; no left entry when kNone
    std::int64_t rightApart;
    std::int64_t leftSize;
    std::int64_t rightSize;
    std::uint8_t leftAttr;
    std::uint8_t rightAttr;
    bool leftMarked;  // by "+"
    bool rightMarked;
    bool leftStar;  // by "*": every difference of the side
    bool rightStar;
  };
  // Stands for an absent entry, so a real offset in the table cannot be -1; the later side gets
  // the positive offset instead.
  constexpr std::int64_t kNone = -1;
  const std::uint8_t file = attr::kArchive;
  // Offsets are added to the same base time. In "d" the left is 60 seconds later, beyond the
  // tolerance of 2, so "+" marks the left only and "*" both sides. In "j" the 2 seconds are within
  // it and nothing is marked. In "f" neither side is newer, so only "*" marks. Names must be
  // unique within a side, as entries are looked up by them.
  const std::vector<Row> table = {
      {".", 60, 0, 0, 0, dir, dir, false, false, false, false},
      {"..", 0, 60, 0, 0, dir, dir, false, false, false, false},
      {"a left only", 0, kNone, 1, 0, file, file, true, false, true, false},
      {"b right only", kNone, 0, 0, 1, file, file, false, true, false, true},
      {"c equal", 0, 0, 1, 1, file, file, false, false, false, false},
      {"d left newer", 60, 0, 1, 1, file, file, true, false, true, true},
      {"e right newer", 0, 60, 1, 9, file, file, false, true, true, true},
      {"f same date, other size", 0, 0, 1, 9, file, file, false, false, true, true},
      {"g contents differ", 0, 0, 5, 5, file, file, false, false, true, true},
      {"h same contents, dates apart", 60, 0, 5, 5, file, file, false, false, false, false},
      {"i file and directory", 60, 0, 5, 0, file, dir, false, false, true, true},
      {"j within the tolerance", 2, 0, 5, 5, file, file, false, false, false, false},
      {"k directory left only", 0, kNone, 0, 0, dir, dir, true, false, true, false},
      {"l directory left newer", 60, 0, 0, 0, dir, dir, true, false, true, true},
  };
  std::vector<EntrySpec> left;
  std::vector<EntrySpec> right;
  for (const Row& row : table) {
    if (row.leftApart != kNone) {
      left.push_back({row.name, day + row.leftApart, row.leftSize, row.leftAttr});
    }
    if (row.rightApart != kNone) {
      right.push_back({row.name, day + row.rightApart, row.rightSize, row.rightAttr});
    }
  }
  // Both keys run with all rows and with only the differences, each time on a new program. The
  // expected marks are the same in both views, since the equal rows that V hides are marked by
  // neither key.
  for (const auto& [onlyDifferences, key] :
       {std::pair{false, '+'}, {true, '+'}, {false, '*'}, {true, '*'}}) {
    SCOPED_TRACE(std::string(onlyDifferences ? "V, " : "all rows, ") + key);
    const bool star = key == '*';
    TestProgram program;
    ProgramState& state = program.state;
    state.comparison.SetDates(DateTolerance{2, false});
    ShowFirstPage(program, left, right);
    // Follows the next links from slot 0 and stops only at a match, so the name has to be in that
    // list; the checks below skip a side whose offset is kNone.
    const auto slotOf = [](const DirList& list, std::string_view name) {
      Slot slot = list[0].next;
      while (list[slot].name != name) slot = list[slot].next;
      return slot;
    };
    // Dates and sizes alone would call "g" equal and "h" left newer. The kept verdicts turn both
    // round, and they need the slots of lists already filled.
    for (const auto& [name, verdict] : {std::pair{"g contents differ", ContentsVerdict::kDiffer},
                                        {"h same contents, dates apart", ContentsVerdict::kSame}}) {
      ContentsResult result;
      result.verdict = verdict;
      state.comparison.Results().Keep(state.left, state.right, slotOf(state.left, name),
                             slotOf(state.right, name), result);
    }
    ScreenBar selection;
    const auto press = [&](TestKey code) { HandleKey(state, program.platform, selection, code); };
    press(key);
    EXPECT_EQ(MarkedSlots(state.left).size(), 0u) << "without the bar the key has no side";
    press(key::kF5);
    if (onlyDifferences) press('V');
    press(key);
    // The second press of the key works on the right side and must leave the left marks standing,
    // as both lists are checked only afterwards.
    press(key::kRight);
    press(key);
    for (const Row& row : table) {
      SCOPED_TRACE(row.name);
      if (row.leftApart != kNone) {
        // Read from the list entry itself, so rows hidden by V are checked as well.
        EXPECT_EQ(state.left[slotOf(state.left, row.name)].marked,
                  star ? row.leftStar : row.leftMarked);
      }
      if (row.rightApart != kNone) {
        EXPECT_EQ(state.right[slotOf(state.right, row.name)].marked,
                  star ? row.rightStar : row.rightMarked);
      }
    }
    ExpectViewConsistent(program, &selection);
    ExpectListConsistent(state.left);
    ExpectListConsistent(state.right);
  }
}

}  // namespace
}  // namespace sidewise::testing
