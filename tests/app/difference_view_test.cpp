#include "app/difference_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/main_loop.h"
#include "tests/fakes/test_keys.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

// 30 equal pairs E01-E30 and, between them, the rows that differ: B (left
// newer), H (left only), P (right only, the name a rename can pair with),
// S (same date, two sizes). With "." and "..", 36 rows, 4 differ. `more`
// puts more files before the sides are read.
struct FilteredSides {
  Sides sides;
  Loaded loaded;
  ScreenBar selection;

  explicit FilteredSides(const std::function<void(const Sides&)>& more = {}) {
    PutEqualPairs(sides, 30);
    sides.Put(Side::kLeft, "E05B", "newer", kNewTime);
    sides.Put(Side::kRight, "E05B", "older");
    sides.Put(Side::kLeft, "E12H", "alone");
    sides.Put(Side::kRight, "E20P", "paired");
    sides.Put(Side::kLeft, "E25S", "longer");
    sides.Put(Side::kRight, "E25S", "short");
    if (more) more(sides);
    sides.Load(loaded.program);
    // "." and ".." of both sides of one time, so that they are equal.
    for (const Side side : {Side::kLeft, Side::kRight}) {
      DirList& list = loaded.state().List(side);
      list[list[0].next].stamp = 1000;
      list[list[list[0].next].next].stamp = 1000;
    }
    loaded.state().safety = false;
  }
  ProgramState& State() { return loaded.state(); }
  void Press(TestKey code) { HandleKey(State(), loaded.platform, selection, code); }
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const ProgramState& state = loaded.program.state;
    for (const PairedRow& row : state.rows) {
      names.emplace_back(NameOfRow(state.left, state.right, row));
    }
    return names;
  }
  [[nodiscard]] std::string BarName() const {
    const ProgramState& state = loaded.program.state;
    return std::string(NameOfRow(state.left, state.right, state.rows[RowIndexAt(state, selection.row)]));
  }
  void BarTo(const std::string& name, Side side) {
    Press(key::kHome);
    for (int i = 0; i < 40 && BarName() != name; ++i) Press(key::kDown);
    ASSERT_EQ(BarName(), name);
    if (State().layout.SideAt(selection.column) != side) Press(key::kRight);
  }
};

using Names = std::vector<std::string>;

TEST(DifferenceView, VShowsOnlyTheRowsThatDifferAndSaysHowMany) {
  FilteredSides f;
  f.Press(key::kF5);
  f.BarTo("E12H", Side::kLeft);
  f.Press('V');
  EXPECT_EQ(f.Names(), (Names{"E05B", "E12H", "E20P", "E25S"}));
  EXPECT_EQ(Trimmed(f.loaded.program.Text(10, 4, 62)), "4 of 36 differ");
  EXPECT_EQ(f.BarName(), "E12H") << "the bar stays on its entry";
  EXPECT_EQ(f.selection.row, kFirstListRow + 1) << "the rows above it are fewer than before";
  ExpectViewConsistent(f.loaded.program, &f.selection);
  f.Press('v');
  EXPECT_EQ(f.Names().size(), 36u);
  EXPECT_EQ(f.loaded.program.Text(31, 4, 17), "Press F1 For Help");
  EXPECT_EQ(f.BarName(), "E12H");
  ExpectViewConsistent(f.loaded.program, &f.selection);
}

TEST(DifferenceView, ARowThatBecomesEqualLeavesAndTheBarGoesToTheNearestRow) {
  FilteredSides f;
  f.Press(key::kF5);
  f.Press('V');
  f.BarTo("E05B", Side::kLeft);
  f.Press('C');  // a copy makes the pair equal
  // It changed the right directory, whose "." now has another date than the
  // left's: "." never differs, so it does not join.
  EXPECT_EQ(f.Names(), (Names{"E12H", "E20P", "E25S"}));
  EXPECT_EQ(f.BarName(), "E12H");
  EXPECT_EQ(Trimmed(f.loaded.program.Text(10, 4, 62)), "3 of 36 differ");
  ExpectViewConsistent(f.loaded.program, &f.selection);
  // A copy into the blank half: the entry is linked in by name, past the
  // equal pairs that are not shown, and the row leaves.
  f.Press('C');
  EXPECT_TRUE(std::filesystem::exists(f.sides.Path(Side::kRight, "E12H")));
  EXPECT_EQ(f.Names(), (Names{"E20P", "E25S"}));
  ExpectListConsistent(f.State().right);
  // Delete: the right-only row goes with its entry.
  f.BarTo("E20P", Side::kRight);
  f.Press('D');
  EXPECT_EQ(f.Names(), (Names{"E25S"}));
  EXPECT_EQ(f.BarName(), "E25S");
  f.Press('V');
  EXPECT_EQ(f.Names().size(), 35u);
  ExpectViewConsistent(f.loaded.program, &f.selection);
  ExpectListConsistent(f.State().left);
  ExpectListConsistent(f.State().right);
}

TEST(DifferenceView, RenameIntoAPairLeavesTheViewAndOutOfOneJoinsIt) {
  FilteredSides f;
  f.Press(key::kF5);
  f.Press('V');
  // E12H renamed E20P pairs with the right's E20P ("alone" and "paired" are
  // of other sizes, so the pair still differs and stays, on the new name).
  f.BarTo("E12H", Side::kLeft);
  f.loaded.program.keyboard.Type("E20P\r");
  f.Press('R');
  EXPECT_EQ(f.Names(), (Names{"E05B", "E20P", "E25S"}));
  ExpectViewConsistent(f.loaded.program, &f.selection);
  // Back in all rows, rename one half of an equal pair: both new rows differ
  // and both show when only differences show.
  f.Press('V');
  f.BarTo("E07", Side::kRight);
  f.loaded.program.keyboard.Type("E07X\r");
  f.Press('R');
  f.Press('V');
  EXPECT_EQ(f.Names(), (Names{"E05B", "E07", "E07X", "E20P", "E25S"}));
  ExpectViewConsistent(f.loaded.program, &f.selection);
}

// Each kind of change while only differences show leaves the rows that differ
// as pairing all rows again finds them, the label counting them, and so do
// the rows kept for switching the view off and on again.
TEST(DifferenceView, EachKindOfChangeLeavesTheRowsThatPairingAllAgainFinds) {
  struct Case {
    const char* name;
    const char* bar;  // where the bar goes first
    Side side;
    std::function<void(FilteredSides&)> act;
    Names after;  // the rows that differ afterwards
  };
  const auto press = [](TestKey code) {
    return [code](FilteredSides& f) { f.Press(code); };
  };
  const auto rename = [](const char* to) {
    return [to](FilteredSides& f) {
      f.loaded.program.keyboard.Type(std::string(to) + "\r");
      f.Press('R');
    };
  };
  const std::vector<Case> cases = {
      {"a copy that makes a pair equal", "E05B", Side::kLeft, press('C'),
       {"E10T", "E12H", "E20P", "E25S"}},
      {"a copy into a blank half", "E12H", Side::kLeft, press('C'),
       {"E05B", "E10T", "E20P", "E25S"}},
      {"a delete that closes the row", "E20P", Side::kRight, press('D'),
       {"E05B", "E10T", "E12H", "E25S"}},
      {"a delete of one half of a pair", "E25S", Side::kRight, press('D'),
       {"E05B", "E10T", "E12H", "E20P", "E25S"}},
      {"a move over the other side's entry", "E25S", Side::kLeft, press('M'),
       {"E05B", "E10T", "E12H", "E20P", "E25S"}},
      {"a move into a blank half", "E20P", Side::kRight, press('M'),
       {"E05B", "E10T", "E12H", "E20P", "E25S"}},
      {"a rename into a pair", "E12H", Side::kLeft, rename("E20P"),
       {"E05B", "E10T", "E20P", "E25S"}},
      {"a rename out of a pair", "E05B", Side::kRight, rename("E06X"),
       {"E05B", "E06X", "E10T", "E12H", "E20P", "E25S"}},
      {"a rename out of a pair in all rows", "E05B", Side::kRight,
       [rename](FilteredSides& f) {
         f.Press('V');
         f.BarTo("E25S", Side::kRight);
         rename("E06X")(f);
       },
       {"E05B", "E06X", "E10T", "E12H", "E20P", "E25S"}},
      {"a delete in all rows", "E05B", Side::kLeft,
       [](FilteredSides& f) {
         f.Press('V');
         f.BarTo("E20P", Side::kRight);
         f.Press('D');
       },
       {"E05B", "E10T", "E12H", "E25S"}},
      {"an edit that makes a pair equal", "E25S", Side::kLeft,
       [](FilteredSides& f) {
         f.loaded.program.editor.outcome = EditOutcome::kSaved;
         // The left one saved as the right one is, of the same date.
         f.loaded.program.editor.onRun = [](const std::string& path) {
           WriteFile(path, "short", kOldTime);
         };
         f.Press('E');
       },
       {"E05B", "E10T", "E12H", "E20P"}},
      // Still newer on the left.
      {"= finding the same contents", "E10T", Side::kLeft, press('='),
       {"E05B", "E10T", "E12H", "E20P", "E25S"}},
      {"= finding other contents", "E08D", Side::kLeft, press('='),
       {"E05B", "E08D", "E10T", "E12H", "E20P", "E25S"}},
      {"A over every pair", "E05B", Side::kLeft, press('A'),
       {"E05B", "E08D", "E10T", "E12H", "E20P", "E25S"}},
      {"a re-read after a file came", "E05B", Side::kLeft,
       [](FilteredSides& f) {
         f.sides.Put(Side::kRight, "E12H", "alone");
         f.Press(key::kCtrlR);
       },
       {"E05B", "E10T", "E20P", "E25S"}},
      {"a mark", "E12H", Side::kLeft, press(' '),
       {"E05B", "E10T", "E12H", "E20P", "E25S"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // E08D: same size and date, other contents (it differs once compared);
    // E10T: the same contents, the left one newer.
    FilteredSides f([](const Sides& sides) {
      sides.Put(Side::kLeft, "E08D", "abcd");
      sides.Put(Side::kRight, "E08D", "abce");
      sides.Put(Side::kLeft, "E10T", "same", kNewTime);
    });
    f.Press(key::kF5);
    f.Press('V');
    // E08D does not differ before it is compared: "=" finds it in all rows,
    // and the rows that differ are kept for the next switch.
    if (std::string(c.bar) == "E08D") f.Press('V');
    f.BarTo(c.bar, c.side);
    c.act(f);
    if (!f.State().comparison.OnlyDifferences()) f.Press('V');
    EXPECT_TRUE(f.loaded.watcher.dialogs.empty()) << f.loaded.watcher.dialogs.front();
    EXPECT_EQ(f.Names(), c.after);
    const std::string counted = std::to_string(f.Names().size()) + " of " +
                                std::to_string(f.State().comparison.AllRows()) + " differ";
    EXPECT_EQ(Trimmed(f.loaded.program.Text(10, 4, 62)), counted);
    ExpectViewConsistent(f.loaded.program, &f.selection);
    // Off and on again: the rows kept while all rows show.
    f.Press('V');
    ExpectViewConsistent(f.loaded.program, &f.selection);
    f.Press('V');
    EXPECT_EQ(f.Names(), c.after);
    ExpectViewConsistent(f.loaded.program, &f.selection);
  }
}

}  // namespace
}  // namespace sidewise::testing
