// Which rows count as differences for V and its count, N and B, and "+":
// never "." and "..", and in the tree view never a pair of directories whose
// dates alone differ; their colours by date stay.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/difference_keys.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "screen/row_look.h"
#include "screen/view.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/list_builder.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

using Names = std::vector<std::string>;

constexpr std::uint8_t kDir = attr::kDirectory;
constexpr std::uint8_t kFile = attr::kArchive;

// Works for rows filled on one side only as well, since NameOfRow gets both lists and picks the
// name from the row.
Names RowNames(const ProgramState& state, const std::vector<std::size_t>& indexes) {
  Names names;
  for (const std::size_t index : indexes) {
    names.emplace_back(NameOfRow(state.left, state.right, state.rows[index]));
  }
  return names;
}

Names MarkedNames(const DirList& list) {
  Names names;
  for (const Slot slot : MarkedSlots(list)) names.emplace_back(list[slot].name);
  return names;
}

// Each case starts a fresh program and asks the same question four ways: the forward walk, the
// backward walk, V with its count, and "+". A rule changed for one of them but not the others
// fails here.
TEST(WhatDiffers, DotRowsAndTreeDirectoriesOfOtherDatesAreNoDifferences) {
  struct Case {
    const char* name;
    bool tree;
    std::vector<EntrySpec> left;
    std::vector<EntrySpec> right;
    Names differing;   // N's walk and B's walk reversed, and V's rows
    Names leftPlus;    // what "+" marks on each side
    Names rightPlus;
    const char* newerLeft;  // a row whose left half keeps the newer colour
    Names headers = {};     // the directory rows that V keeps above the differences
  };
  // In the tree case "d" is 2000 against 1000 and still no difference; only "d/g" is, so the count
  // reads "1 of 3 differ" while V shows two rows, "d" and "d/g". "k", a directory against a file,
  // does differ, yet "+" leaves it unmarked.
  const std::vector<Case> cases = {
      {"dot rows of other dates", false,
       {{".", 2000, 0, kDir}, {"..", 1000, 0, kDir}, {"e", 1000, 5}, {"x", 2000, 5}},
       {{".", 1000, 0, kDir}, {"..", 2000, 0, kDir}, {"e", 1000, 5}, {"x", 1000, 5}},
       {"x"}, {"x"}, {}, "."},
      {"dot rows of one side", false,
       {{".", 2000, 0, kDir}, {"..", 1000, 0, kDir}, {"f", 1000, 5}},
       {},
       {"f"}, {"f"}, {}, nullptr},
      {"tree: a pair of directories of other dates", true,
       {{"d", 2000, 0, kDir}, {"d/f", 1000, 5}, {"d/g", 2000, 5}},
       {{"d", 1000, 0, kDir}, {"d/f", 1000, 5}, {"d/g", 1000, 5}},
       {"d/g"}, {"d/g"}, {}, "d", {"d"}},
      {"tree: a directory against a file, a directory alone", true,
       {{"k", 2000, 0, kDir}, {"m", 1000, 0, kDir}},
       {{"k", 1000, 5, kFile}},
       {"k", "m"}, {"m"}, {}, nullptr},
      {"directories: a pair of directories of other dates", false,
       {{"d", 2000, 0, kDir}},
       {{"d", 1000, 0, kDir}},
       {"d"}, {"d"}, {}, "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram program;
    ProgramState& state = program.state;
    state.comparison.SetTreeView(c.tree);
    ShowFirstPage(program, c.left, c.right);
    ScreenBar selection;
    const auto press = [&](TestKey code) { HandleKey(state, program.platform, selection, code); };
    // Taken before V is pressed, because V shortens state.rows while its count line still names
    // the full number.
    const std::size_t all = state.rows.size();

    std::vector<std::size_t> forward;
    // The search includes the row it starts at, so each step goes one past the last hit. After a
    // hit on the last row it starts at rows.size() and must find nothing.
    for (auto at = DifferingRowFrom(state, 0, true); at; at = DifferingRowFrom(state, *at + 1, true)) {
      forward.push_back(*at);
    }
    EXPECT_EQ(RowNames(state, forward), c.differing) << "N";
    std::vector<std::size_t> backward;
    // The index is unsigned: from a hit at row 0, going one back would wrap to a huge number, so
    // the walk ends there instead.
    for (auto at = DifferingRowFrom(state, all - 1, false); at;
         at = *at > 0 ? DifferingRowFrom(state, *at - 1, false) : std::nullopt) {
      backward.insert(backward.begin(), *at);
    }
    EXPECT_EQ(RowNames(state, backward), c.differing) << "B";

    if (c.newerLeft != nullptr) {
      std::size_t index = 0;
      while (index < all && NameOfRow(state.left, state.right, state.rows[index]) != c.newerLeft) {
        ++index;
      }
      ASSERT_LT(index, all);
      // Index and screen row match only because the first page is shown unscrolled.
      const int row = kFirstListRow + static_cast<int>(index);
      EXPECT_TRUE(program.AttrRun(1, row, 39, state.colours.newerAttr)) << "its colour by date";
    }

    press('V');
    std::vector<std::size_t> shown(state.rows.size());
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = i;
    // Headers join the expected rows but not the count. Sorting puts "d" before "d/g", as on the
    // screen.
    Names vRows = c.differing;
    vRows.insert(vRows.end(), c.headers.begin(), c.headers.end());
    std::sort(vRows.begin(), vRows.end());
    EXPECT_EQ(RowNames(state, shown), vRows) << "V";
    EXPECT_EQ(Trimmed(program.Text(10, 4, 62)),
              std::to_string(c.differing.size()) + " of " + std::to_string(all) + " differ");
    ExpectViewConsistent(program, &selection);
    // V a second time, so that "+" works on the whole list and not on the filtered rows.
    press('V');

    press(key::kF5);
    press('+');
    // The second "+" is for the right side. No case has a real difference that is newer or alone
    // there, so it must mark nothing.
    press(key::kRight);
    press('+');
    EXPECT_EQ(MarkedNames(state.left), c.leftPlus) << "+ on the left";
    EXPECT_EQ(MarkedNames(state.right), c.rightPlus) << "+ on the right";
  }
}

}  // namespace
}  // namespace sidewise::testing
