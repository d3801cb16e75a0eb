// "F" on real directories by the main loop's keys: the rows it leaves, with V,
// the marks and the sync keys inside them, the label, and every row again.

#include "app/filter_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dirmodel/marks.h"
#include "dirmodel/merged_rows.h"
#include "tests/app/pair_fixture.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;
using RowList = std::vector<std::string>;

// A Pair over the two directories of Sides, both shown with *.*. Its Load hides the one of Pair,
// so a test gives just the choice of the tree view.
struct Filtering : Pair {
  Sides sides;
  void Load(bool trees) {
    Pair::Load(sides.Dir(Side::kLeft) + "*.*", sides.Dir(Side::kRight) + "*.*", trees);
  }
  // Goes through the state's rows, not the screen, so rows outside the window count too. A name on
  // both sides appears once.
  [[nodiscard]] RowList RowNames() const {
    RowList names;
    for (const PairedRow& row : state.rows) {
      names.emplace_back(NameOfRow(state.left, state.right, row));
    }
    return names;
  }
  // The text and its Enter are queued first, because "F" reads them while it is being handled. An
  // empty text takes the filter off.
  void Filter(const std::string& text) {
    loaded.program.keyboard.Type(text + "\r");
    Keys({'F'});
  }
  [[nodiscard]] std::string Label() const { return loaded.program.Row(state.layout.helpRow); }
};

constexpr FileTime kLater{kOldTime.seconds + 1000, 0};

TEST(Filter, ShowsOnlyTheRowsThatHoldTheTextOrMatchThePattern) {
  struct Case {
    const char* text;
    bool trees;
    RowList rows;
  };
  // Text in small letters matches either case, so "note" finds Notes.md; a capital makes the case
  // count, so "Note" leaves notes.txt out. In the tree view the path is part of the name, which is
  // why "sub/" matches.
  const Case cases[] = {
      {"note", false, {"Notes.md", "notes.txt"}},
      {"Note", false, {"Notes.md"}},
      {"*.txt", false, {"notes.txt", "plan.txt"}},
      {"sub/", true, {"sub/deep.txt", "sub/more.md"}},
      {"*.txt", true, {"notes.txt", "plan.txt", "sub/deep.txt"}},
      {"nothing holds this", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Filtering f;
    for (const char* name : {"Notes.md", "notes.txt", "plan.txt"}) {
      f.sides.Put(Side::kLeft, name, "x");
    }
    fs::create_directories(f.sides.Path(Side::kLeft, "sub"));
    f.sides.Put(Side::kLeft, "sub/deep.txt", "x");
    f.sides.Put(Side::kLeft, "sub/more.md", "x");
    f.Load(c.trees);
    f.Filter(c.text);
    EXPECT_EQ(f.RowNames(), c.rows);
    EXPECT_NE(f.Label().find(std::string("filtered: ") + c.text), std::string::npos) << f.Label();
    f.Filter("");
    // At least three rows more than the filter left: after "note" with its 2 rows, 5 or more are
    // wanted.
    EXPECT_GT(f.RowNames().size(), c.rows.size() + 2) << "every row again";
    EXPECT_EQ(f.Label().find("filtered"), std::string::npos) << f.Label();
  }
}

TEST(Filter, VTheMarksAndAMirrorWorkInsideIt) {
  Filtering f;
  f.sides.Put(Side::kLeft, "a.txt", "changed", kLater);
  f.sides.Put(Side::kRight, "a.txt", "old");
  f.sides.Put(Side::kLeft, "b.txt", "same");
  f.sides.Put(Side::kRight, "b.txt", "same");
  // Differs between the sides just as a.txt does, so the filter is the one thing that keeps it
  // from being shown, marked or mirrored.
  f.sides.Put(Side::kLeft, "c.log", "changed", kLater);
  f.sides.Put(Side::kRight, "c.log", "old");
  f.sides.Put(Side::kLeft, "d.txt", "only left");
  f.Load(false);
  f.Filter("*.txt");
  EXPECT_EQ(f.RowNames(), (RowList{"a.txt", "b.txt", "d.txt"}));
  f.Keys({'V'});
  // V drops b.txt, which is the same on both sides, and does not bring c.log back.
  EXPECT_EQ(f.RowNames(), (RowList{"a.txt", "d.txt"}));
  f.BarOn(Side::kLeft, "a.txt");
  f.Keys({'*'});
  EXPECT_EQ(f.state.left.markedCount, 2u) << "c.log is filtered out";
  f.Keys({'-', 'V'});
  EXPECT_EQ(f.RowNames(), (RowList{"a.txt", "b.txt", "d.txt"}));
  // The mirror acts on the rows shown only: c.log stays as it was.
  f.loaded.program.keyboard.Type("\r");
  // The Enter queued above answers the question asked before the mirror runs.
  f.Keys({'>'});
  EXPECT_TRUE(fs::exists(f.sides.Path(Side::kRight, "d.txt")));
  std::ifstream log(f.sides.Path(Side::kRight, "c.log"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(log)), {}), "old");
  std::ifstream txt(f.sides.Path(Side::kRight, "a.txt"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(txt)), {}), "changed");
}

TEST(Filter, EscLeavesTheFilterAsItWas) {
  Filtering f;
  f.sides.Put(Side::kLeft, "a.txt", "x");
  f.sides.Put(Side::kLeft, "b.md", "x");
  f.Load(false);
  f.Filter("txt");
  // Three backspaces rub out "txt", which the prompt starts with, and "md" takes its place. Had
  // Esc accepted that, b.md would be the row shown.
  f.loaded.program.keyboard.Type("\x08\x08\x08md\x1b");
  f.Keys({'F'});
  EXPECT_EQ(f.RowNames(), (RowList{"a.txt"}));
}

}  // namespace
}  // namespace sidewise::testing
