// What "=" and "A" found stays through every reading of the sides while both
// files are as they were compared, and goes once either is another file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/enter_pair.h"
#include "tests/fakes/test_keys.h"
#include "tests/app/pair_fixture.h"

namespace sidewise::testing {
namespace {

const char* const kLines = "\u2502\u2502";

// sub/ on both sides: DIFF (one date and size, other bytes), SAME (the same
// bytes, dates apart) and ALONE (left only). The program stands in sub/ with
// the bar on DIFF once "A" has compared both pairs.
struct Compared {
  Pair p;

  Compared() {
    p.tree.File("l/sub/DIFF", "xbc");
    p.tree.File("r/sub/DIFF", "abc");
    p.tree.File("l/sub/SAME", "abc");
    p.tree.File("r/sub/SAME", "abc");
    p.tree.File("l/sub/ALONE", "alone");
    for (const char* side : {"l/sub/", "r/sub/"}) SetTime(p.tree.Path(side) + "DIFF", kOldTime);
    SetTime(p.tree.Path("l/sub/SAME"), kNewTime);
    SetTime(p.tree.Path("r/sub/SAME"), kOldTime);
    p.Load(p.tree.Path("l") + "/*", p.tree.Path("r") + "/*");
    p.state.safety = false;
    p.BarOn(Side::kLeft, "sub");
    p.Keys({key::kCtrlPgDn, 'A'});
    p.BarOn(Side::kLeft, "DIFF");
  }
  [[nodiscard]] std::string Divider(const std::string& name) const {
    const int row = p.loaded.Row(Side::kLeft, name);
    if (row == 0) return "no row " + name;
    return p.loaded.program.Text(p.state.layout.dividerColumn, row, 2);
  }
  [[nodiscard]] std::string Detail() const {
    return p.loaded.program.Row(p.state.layout.detailRow);
  }
  // The names V shows, and V back.
  [[nodiscard]] Names Differing() {
    p.Keys({'V'});
    Names names;
    for (const PairedRow& row : p.state.rows) {
      names.emplace_back(NameOfRow(p.state.left, p.state.right, row));
    }
    p.Keys({'V'});
    return names;
  }
};

TEST(KeptComparisons, EveryReadingOfTheSidesKeepsWhatWasFoundOfUnchangedFiles) {
  struct Case {
    const char* name;
    std::function<void(Compared&)> read;
    const char* prefix;  // the names' start in the view it ends in
  };
  const std::vector<Case> cases = {
      {"Ctrl+R", [](Compared& c) { c.p.Keys({key::kCtrlR}); }, ""},
      {"back to the parent and in again",
       [](Compared& c) {
         c.p.Keys({key::kBackspace});
         c.p.BarOn(Side::kLeft, "sub");
         c.p.Keys({key::kCtrlPgDn});
       },
       ""},
      {"the tree view",
       [](Compared& c) {
         c.p.Keys({key::kBackspace, 'T'});
         ASSERT_TRUE(c.p.state.comparison.TreeView());
       },
       "sub/"},
      {"the tree view and back",
       [](Compared& c) {
         c.p.Keys({key::kBackspace, 'T', 'T'});
         c.p.BarOn(Side::kLeft, "sub");
         c.p.Keys({key::kCtrlPgDn});
       },
       ""},
      {"a copy of the marked entries",
       [](Compared& c) {
         c.p.BarOn(Side::kLeft, "ALONE");
         c.p.Keys({' ', 'C'});
         ASSERT_TRUE(std::filesystem::exists(c.p.tree.Path("r/sub/ALONE")));
       },
       ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Compared c;
    ASSERT_EQ(c.Divider("DIFF"), "<>");
    ASSERT_EQ(c.Divider("SAME"), "==");
    test.read(c);
    const std::string prefix = test.prefix;
    EXPECT_EQ(c.Divider(prefix + "DIFF"), "<>");
    EXPECT_EQ(c.Divider(prefix + "SAME"), "==");
    const Names differing = c.Differing();
    EXPECT_NE(std::find(differing.begin(), differing.end(), prefix + "DIFF"), differing.end());
    EXPECT_EQ(std::find(differing.begin(), differing.end(), prefix + "SAME"), differing.end());
    c.p.BarOn(Side::kLeft, prefix + "DIFF");
    EXPECT_NE(c.Detail().find("contents differ at byte"), std::string::npos) << c.Detail();
    ExpectViewConsistent(c.p.loaded.program, &c.p.selection);
  }
}

TEST(KeptComparisons, AFileChangedOnDiskLosesItsResultAtTheNextReading) {
  struct Case {
    const char* name;
    std::function<void(Compared&)> change;
    bool partnerAway;  // the right file is not there while the change is read
  };
  const auto otherNanoseconds = [](Compared& c) {
    WriteFile(c.p.tree.Path("l/sub/DIFF"), "abc",
              FileTime{kOldTime.seconds, kOldTime.nanoseconds + 1});
  };
  const std::vector<Case> cases = {
      {"the same size and second, other nanoseconds", otherNanoseconds, false},
      {"another file of the same size and date",
       [](Compared& c) {
         const std::string path = c.p.tree.Path("l/sub/DIFF");
         const std::string other = c.p.tree.Path("l/sub/DIFF.new");
         // Made before the old file goes, so that its inode cannot be the old one.
         WriteFile(other, "abc", kOldTime);
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
       },
       false},
      {"the partner changed",
       [](Compared& c) {
         WriteFile(c.p.tree.Path("r/sub/DIFF"), "xbc",
                   FileTime{kOldTime.seconds, kOldTime.nanoseconds + 1});
       },
       false},
      {"changed while its partner was away", otherNanoseconds, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Compared c;
    ASSERT_EQ(c.Divider("DIFF"), "<>");
    const std::string partner = c.p.tree.Path("r/sub/DIFF");
    const std::string away = c.p.tree.Path("r/DIFF.away");
    test.change(c);
    if (test.partnerAway) {
      ASSERT_EQ(std::rename(partner.c_str(), away.c_str()), 0);
    }
    c.p.Keys({key::kCtrlR});
    if (!test.partnerAway) {
      EXPECT_EQ(c.Divider("DIFF"), kLines);
    }
    EXPECT_EQ(c.Divider("SAME"), "==") << "the unchanged pair keeps its result";
    // Once seen changed it is forgotten, even when the file takes back its old
    // date: what was compared is not what is there.
    if (test.partnerAway) {
      ASSERT_EQ(std::rename(away.c_str(), partner.c_str()), 0);
    }
    SetTime(c.p.tree.Path("l/sub/DIFF"), kOldTime);
    SetTime(partner, kOldTime);
    c.p.Keys({key::kCtrlR});
    EXPECT_EQ(c.Divider("DIFF"), kLines);
    ExpectViewConsistent(c.p.loaded.program, &c.p.selection);
  }
}

}  // namespace
}  // namespace sidewise::testing
