#include "app/compare_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/input.h"
#include "platform/input_event.h"
#include "app/main_loop.h"
#include "tests/fakes/paced_files.h"
#include "tests/fakes/test_keys.h"
#include "tests/fileops/sides_fixture.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

constexpr std::uint8_t kUnlike = kColourScheme.unlikeAttr;
constexpr std::uint8_t kNormal = kColourScheme.normalAttr;
const char* const kLines = "\u2502\u2502";

// Both sides with one pair of each kind; the program loaded on them.
struct ComparedSides {
  Sides sides;
  Loaded loaded;
  ScreenBar selection;

  ComparedSides() {
    sides.Put(Side::kLeft, "SAME", "abcdef");
    sides.Put(Side::kRight, "SAME", "abcdef");
    sides.Put(Side::kLeft, "FIRST", "xbcdef");
    sides.Put(Side::kRight, "FIRST", "abcdef");
    sides.Put(Side::kLeft, "LAST", "abcdex");
    sides.Put(Side::kRight, "LAST", "abcdef");
    sides.Put(Side::kLeft, "LONGER", "abcdefg");
    sides.Put(Side::kRight, "LONGER", "abcdef");
    sides.Put(Side::kLeft, "GONE", "abcdef");
    sides.Put(Side::kRight, "GONE", "abcdef");
    sides.Put(Side::kLeft, "LONE", "abcdef");
    sides.Load(loaded.program);
    loaded.state().safety = false;
  }
  void Press(TestKey code) { HandleKey(loaded.state(), loaded.platform, selection, code); }
  void BarOn(const std::string& name) {
    const int row = loaded.Row(Side::kLeft, name);
    ASSERT_NE(row, 0) << name;
    if (selection.barOn) LiftBar(loaded.state(), selection.column, selection.row);
    selection = ScreenBar{true, row, kLeftColumn, loaded.SlotAt(Side::kLeft, row)};
    PaintBar(loaded.state(), kLeftColumn, row);
  }
  [[nodiscard]] std::string Divider(const std::string& name) const {
    return loaded.program.Text(40, loaded.Row(Side::kLeft, name), 2);
  }
  [[nodiscard]] std::string Detail() const { return loaded.program.Row(22); }
};

TEST(CompareKeys, EqualsComparesThePairUnderTheBarAndSaysTheResult) {
  ComparedSides s;
  // Removed after loading, so the list still shows the pair and the failure comes from reading the
  // file.
  ASSERT_EQ(std::remove(s.sides.Path(Side::kRight, "GONE").c_str()), 0);
  struct Case {
    const char* name;
    const char* divider;
    const char* detail;
  };
  const Case cases[] = {
      {"SAME", "==", "- same contents"},
      {"FIRST", "<>", "- same date, contents differ at byte 1"},
      {"LAST", "<>", "- same date, contents differ at byte 6"},
      {"LONGER", "<>", "- same date, 7 and 6 bytes"},
      {"GONE", kLines, "- right file unreadable: "},
      {"LONE", kLines, "= compares the two files of a pair"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.BarOn(c.name);
    s.Press('=');
    EXPECT_EQ(s.Divider(c.name), c.divider);
    EXPECT_NE(s.Detail().find(c.detail), std::string::npos) << s.Detail();
    EXPECT_TRUE(s.loaded.program.AttrRun(1, s.selection.row, 39, kColourScheme.barAttr));
  }
  // Same date and size but other contents: the unlike colour on both halves.
  const int first = s.loaded.Row(Side::kLeft, "FIRST");
  // The bar ended on LONE, so these rows show their own colours.
  EXPECT_TRUE(s.loaded.program.AttrRun(42, first, 39, kUnlike));
  const int same = s.loaded.Row(Side::kLeft, "SAME");
  EXPECT_TRUE(s.loaded.program.AttrRun(1, same, 39, kNormal)) << int{s.loaded.program.AttrAt(1, same)};
  ExpectViewConsistent(s.loaded.program, &s.selection);
}

TEST(CompareKeys, AComparesEveryPairOfEqualSizeAndACopyForgetsTheResult) {
  ComparedSides s;
  s.Press('A');
  EXPECT_NE(s.Detail().find("Compared 4 pairs: 2 differ"), std::string::npos) << s.Detail();
  EXPECT_EQ(s.Divider("SAME"), "==");
  EXPECT_EQ(s.Divider("GONE"), "==");
  EXPECT_EQ(s.Divider("FIRST"), "<>");
  EXPECT_EQ(s.Divider("LAST"), "<>");
  EXPECT_EQ(s.Divider("LONGER"), kLines) << "of two sizes: not read";
  // The detail line gives way to the entry's at the next key.
  s.BarOn("LAST");
  s.Press(key::kRight);
  EXPECT_NE(s.Detail().find("contents differ at byte 6"), std::string::npos) << s.Detail();
  // A copy makes the pair alike: what was found of it goes.
  s.Press(key::kLeft);
  s.Press('C');
  EXPECT_EQ(s.Divider("LAST"), kLines);
  EXPECT_NE(s.Detail().find("- same date and size"), std::string::npos) << s.Detail();
  EXPECT_EQ(s.Divider("FIRST"), "<>") << "the other rows keep theirs";
  ExpectViewConsistent(s.loaded.program, &s.selection);
  // Deleting and renaming forget the entry's results too.
  s.BarOn("SAME");
  s.Press(key::kRight);
  s.Press('D');
  EXPECT_EQ(s.loaded.state().comparison.Results().Size(), 2u);
}

// A keyboard that gives Esc at its first poll once `kept` results are kept.
class EscOnceKept : public EventSource {
 public:
  EscOnceKept(const PairComparisons& results, std::size_t kept) : results_(results), kept_(kept) {}
  [[nodiscard]] InputEvent WaitEvent(int) override {
    if (given_ || results_.Size() < kept_) return InputEvent::Timeout();
    given_ = true;
    return InputEvent::Key(KeyName::kEsc);
  }
  [[nodiscard]] int Arrived() override { return 0; }
  [[nodiscard]] bool Given() const { return given_; }

 private:
  const PairComparisons& results_;
  std::size_t kept_;
  bool given_ = false;
};

// A clock that moves a tick at every look and, at the first look after Esc
// (which comes after the run was told to stop), lets the held pairs go on.
class ReleasingClock : public Clock {
 public:
  ReleasingClock(const EscOnceKept& keys, PacedFiles& files) : keys_(keys), files_(files) {}
  void Pause(int) override {}
  [[nodiscard]] std::uint32_t Ticks() override {
    if (keys_.Given()) files_.Release();
    return ++ticks_;
  }
  [[nodiscard]] DateTime Now() override { return {}; }

 private:
  const EscOnceKept& keys_;
  PacedFiles& files_;
  std::uint32_t ticks_ = 0;
};

TEST(CompareKeys, EscStopsAAndKeepsTheResultsFoundSoFar) {
  ComparedSides s;
  TestProgram& program = s.loaded.program;
  ProgramState& state = s.loaded.state();
  // The first two pairs are compared; the other two wait until Esc has stopped the run.
  PacedFiles files(LeftPathsToCompare(state.left, state.right, state.comparison.Results()), 2, 2);
  EscOnceKept keys(state.comparison.Results(), 2);
  ReleasingClock clock(keys, files);
  Platform platform{program.display, keys, program.mouse, clock, files, program.printer,
                    program.editor, program.trash};
  EXPECT_EQ(CompareEveryPair(state, platform), "Stopped after 2 of 4 pairs: 1 differ");
  EXPECT_EQ(state.comparison.Results().Size(), 2u);
  // A again goes on with the rest.
  EXPECT_EQ(CompareEveryPair(state, s.loaded.platform), "Compared 2 pairs: 1 differ");
  EXPECT_EQ(state.comparison.Results().Size(), 4u);
}

// The real file services with the right side's files compared by checksums,
// as a remote side's are: made here, or refused as by a host without sha256sum.
class RightByChecksums final : public PosixFiles {
 public:
  RightByChecksums(std::string right, bool hostHasSums)
      : right_(std::move(right)), hostHasSums_(hostHasSums) {}
  [[nodiscard]] bool ComparesByChecksums(const std::string& path) override {
    return path.starts_with(right_);
  }
  [[nodiscard]] MessageCode Checksums(const std::vector<std::string>& paths,
                                      std::vector<FileChecksum>& sums,
                                      const ChecksumWatch& watch) override {
    if (!hostHasSums_ && !paths.empty() && ComparesByChecksums(paths.front())) {
      sums.assign(paths.size(), FileChecksum{});
      return code::kHostNeedsSha256sum;
    }
    return PosixFiles::Checksums(paths, sums, watch);
  }

 private:
  std::string right_;
  bool hostHasSums_;
};

TEST(CompareKeys, APairComparedByChecksumsSaysSoAndAHostWithoutThemIsNamed) {
  struct Case {
    const char* name;
    bool hostHasSums;
    const char* equalsSame;   // the detail line after = on SAME
    const char* equalsFirst;  // and on FIRST
    const char* summary;      // after A: the pairs not known yet (an unreadable one is taken again)
  };
  const Case cases[] = {
      {"sums made", true, "- same checksum", "- same date, checksums differ",
       "Compared 2 pairs: 1 differ, 1 unreadable"},
      {"no sha256sum", false, "- right file unreadable: THE HOST NEEDS SHA256SUM",
       "- right file unreadable: THE HOST NEEDS SHA256SUM",
       "Compared 4 pairs: 0 differ, 4 unreadable: THE HOST NEEDS SHA256SUM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComparedSides s;
    ASSERT_EQ(std::remove(s.sides.Path(Side::kRight, "GONE").c_str()), 0);
    TestProgram& program = s.loaded.program;
    RightByChecksums files(s.sides.Path(Side::kRight, ""), c.hostHasSums);
    Platform platform{program.display, s.loaded.watcher, program.mouse, program.clock, files,
                      program.printer, program.editor, program.trash};
    s.BarOn("SAME");
    HandleKey(s.loaded.state(), platform, s.selection, TestKey('='));
    EXPECT_NE(s.Detail().find(c.equalsSame), std::string::npos) << s.Detail();
    s.BarOn("FIRST");
    HandleKey(s.loaded.state(), platform, s.selection, TestKey('='));
    EXPECT_NE(s.Detail().find(c.equalsFirst), std::string::npos) << s.Detail();
    HandleKey(s.loaded.state(), platform, s.selection, TestKey('A'));
    EXPECT_NE(s.Detail().find(c.summary), std::string::npos) << s.Detail();
  }
}

TEST(CompareKeys, TheProgressLineTellsPairsBytesRateAndTimeLeft) {
  PairsProgress progress{3, 10, 300 * 1024 * 1024, 1000 * 1024 * 1024, 0, 0};
  EXPECT_EQ(PairsProgressText(progress, 3000, 120),
            "Comparing: 3 of 10 pairs, 300.0 MiB of 1000.0 MiB, 100.0 MiB/s, 7 seconds left"
            "  (Esc stops)");
  EXPECT_EQ(PairsProgressText(PairsProgress{0, 2, 0, 512, 0, 0}, 0, 80),
            "Comparing: 0 of 2 pairs, 0 B of 512 B  (Esc stops)");
  // On a narrower row the rate goes first, then the bytes; how to stop stays.
  EXPECT_EQ(PairsProgressText(progress, 3000, 80),
            "Comparing: 3 of 10 pairs, 300.0 MiB of 1000.0 MiB, 7 seconds left  (Esc stops)");
  const PairsProgress many{2148, 304000, 25 * 1024 * 1024, 111 * 1024 * 1024, 0, 0};
  EXPECT_EQ(PairsProgressText(many, 1000, 80),
            "Comparing: 2,148 of 304,000 pairs, 3 seconds left  (Esc stops)");
}

}  // namespace
}  // namespace sidewise::testing
