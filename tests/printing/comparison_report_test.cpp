// The side-by-side report: pairs, the lower-case marking, one-sided rows, page
// breaks and headings, against golden files of the printed bytes.

#include "printing/comparison_report.h"

#include <gtest/gtest.h>

#include "tests/printing/golden.h"
#include "tests/printing/report_fixture.h"

namespace sidewise::testing {
namespace {

// A pair in these tests may disagree on its stamp, and these are the two stamps used. Rows built
// from kOld read 12/31/89 23:59:58, and rows built from kNew read 01/15/90 08:30:00.
const std::int64_t kOld = Stamp(1989, 12, 31, 23, 59, 58);
const std::int64_t kNew = Stamp(1990, 1, 15, 8, 30, 0);

// Gives the report one row of each sort: an equal pair, a pair that differs in size alone (200
// against 201), a pair that differs in stamp alone, a name on one side only for each side, and a
// pair with a non-ASCII first letter and a ten-digit size. The entries are listed in name order,
// so slots and rows run the same way.
void SmallSides(ProgramState& state) {
  FillList(state.left,
           {{"ALIKE.TXT", kOld, 100},
            {"DIFFSIZE.DAT", kOld, 200},
            {"DIFFSTMP.DAT", kOld, 300},
            {"GONE.TXT", kOld, 7},
            {"LEFTONLY.C", kNew, 5},
            {"\u00c4RGER.TXT", kOld, 1234567890}},
           "/data/left/*.*");
  FillList(state.right,
           {{"ALIKE.TXT", kOld, 100},
            {"DIFFSIZE.DAT", kOld, 201},
            {"DIFFSTMP.DAT", kNew, 300},
            {"RIGHTONL.Y", kNew, 0},
            {"\u00c4RGER.TXT", kNew, 1234567890}},
           "/data/right/*.*");
  // A deleted entry is out of the name order and out of the report.
  Unlink(state.left, 4);
  // Slot 0 is the head of the list, so slot 4 is the fourth entry, GONE.TXT. The slot keeps its
  // name, which is why the test counts GONE on the paper.
  state.left[4].deleted = true;
}

TEST(ComparisonReport, PrintsPairsMarkedWhenTheyDifferAndOneSidedRows) {
  ReportProgram program;
  SmallSides(program.state);
  ComparisonReport(program.state, program.platform);
  const std::string& paper = program.printer.paper;
  ExpectGolden(paper, "comparison_small.txt");

  const std::vector<std::string> lines = Lines(paper);
  // Five columns of margin come before a field of 65. The title's 20 characters leave 45 spare, 22
  // of them on the left, so it starts at 5 + 22 = 27, and the page number follows the field at 5 +
  // 65 = 70.
  EXPECT_EQ(lines[0].find("DIRECTORY COMPARISON"), 27u);  // column 28
  EXPECT_EQ(lines[0].find("PAGE 1"), 70u);                // column 71
  // The date line is 32 characters and leaves 33 spare in the field of 65: 16 before it and the
  // odd one after it.
  EXPECT_EQ(lines[1], "     " + std::string(16, ' ') + "Friday March 02, 1990   14:05:09" +
                          std::string(17, ' '));
  // Rows start at index 6, below the six heading lines. An entry takes 39 columns (12 for the
  // name, 8 each for date, time and size, with single spaces between), and a gap of 3 puts the
  // right half at offset 42.
  EXPECT_EQ(lines[6].substr(0, 12), "ALIKE.TXT   ");
  EXPECT_EQ(lines[6].substr(42, 12), "ALIKE.TXT   ");
  EXPECT_EQ(lines[7].substr(0, 12), "diffsize.dat");
  EXPECT_EQ(lines[8].substr(42, 12), "diffstmp.dat");
  EXPECT_EQ(lines[10], std::string(42, ' ') + "RIGHTONL.Y   01/15/90 08:30:00        0");
  EXPECT_EQ(Count(paper, "GONE"), 0);
  // The capital Ä is lowered like an ASCII letter, and the name is padded by characters, not
  // bytes. Ten digits overrun the size field of 8 but are printed whole, with the gap of three
  // spaces still after them.
  EXPECT_EQ(Count(paper, "\u00e4rger.txt    12/31/89 23:59:58 1234567890   "), 1);
  EXPECT_EQ(program.printer.jobs, 1);
  EXPECT_EQ(program.state.printTimeout, 10);
}

// While the screen shows only differences the report prints only them, and
// its title says so; the page's geometry stays.
TEST(ComparisonReport, PrintsTheRowsOfATreeWithTheirPathsCutAsNamesAre) {
  ReportProgram program;
  program.state.treeView = true;
  FillList(program.state.left,
           {{"a", kOld, 0, attr::kDirectory}, {"a/b.txt", kOld, 1}, {"a-b", kOld, 2},
            {"a.b", kOld, 3}, {"deep/dir/file.txt", kOld, 4}},
           "/data/left/*.*");
  FillList(program.state.right,
           {{"a", kOld, 0, attr::kDirectory}, {"a/b.txt", kOld, 1}, {"a/c", kNew, 5},
            {"a.b", kOld, 3}},
           "/data/right/*.*");
  ComparisonReport(program.state, program.platform);
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_GT(lines.size(), 12U);
  EXPECT_EQ(lines[6].substr(0, 12), "a           ");
  EXPECT_EQ(lines[6].substr(42, 12), "a           ");
  EXPECT_EQ(lines[7].substr(0, 12), "a/b.txt     ");
  // The right-only a/c has to fall between a/b.txt and a-b. A plain ASCII comparison would put it
  // after a.b.
  EXPECT_EQ(lines[8], std::string(42, ' ') + "a/c          01/15/90 08:30:00        5");
  EXPECT_EQ(lines[9], "a-b          12/31/89 23:59:58        2");
  EXPECT_EQ(lines[10].substr(0, 12), "a.b         ");
  // The path has 17 characters and the name field 12, so 11 are kept and a ~ marks the cut.
  EXPECT_EQ(lines[11], "deep/dir/fi~ 12/31/89 23:59:58        4");
}

TEST(ComparisonReport, OnlyTheRowsThatDifferWhileTheScreenShowsOnlyThem) {
  ReportProgram program;
  SmallSides(program.state);
  program.state.onlyDifferences = true;
  ComparisonReport(program.state, program.platform);
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_GE(lines.size(), 11u);
  const std::string title = "DIRECTORY COMPARISON: ONLY THE ROWS THAT DIFFER";
  // The title has 47 characters, so it starts at 5 + (65 - 47) / 2 = 14. The margin and the page
  // number's column are the same as in the full report.
  EXPECT_EQ(lines[0].find(title), 5 + (65 - title.size()) / 2) << lines[0];
  EXPECT_EQ(lines[0].find("PAGE 1"), 70u);
  // With the equal pair left out, the rows move up by one: diffsize.dat takes index 6. One-sided
  // rows count as differing and stay.
  EXPECT_EQ(lines[6].substr(0, 12), "diffsize.dat") << "ALIKE.TXT is not printed";
  EXPECT_EQ(lines[7].substr(42, 12), "diffstmp.dat");
  EXPECT_EQ(lines[9], std::string(42, ' ') + "RIGHTONL.Y   01/15/90 08:30:00        0");
  EXPECT_EQ(Count(program.printer.paper, "ALIKE"), 0);
}

TEST(ComparisonReport, APairOneSecondApartDiffersAndPrintsItsSeconds) {
  ReportProgram program;
  const std::int64_t odd = Stamp(2024, 5, 17, 14, 20, 25);
  FillList(program.state.left, {{"TICK", odd, 1}}, "/a/*.*");
  FillList(program.state.right, {{"TICK", odd + 1, 1}}, "/b/*.*");
  ComparisonReport(program.state, program.platform);
  const std::vector<std::string> lines = Lines(program.printer.paper);
  // The sizes are equal, so the one second alone turns the name to lower case, on both halves. The
  // odd second is printed as it is, not rounded to an even one.
  EXPECT_EQ(lines[6], "tick         05/17/24 14:20:25        1   "
                      "tick         05/17/24 14:20:26        1");
}

TEST(ComparisonReport, BothSidesEmptyIsOneFormFeed) {
  ReportProgram program;
  FillList(program.state.left, {}, "/a/*.*");
  FillList(program.state.right, {}, "/b/*.*");
  ComparisonReport(program.state, program.platform);
  // Without a row there is no heading either, but the page is still ejected.
  EXPECT_EQ(program.printer.paper, "\f");
}

TEST(ComparisonReport, OneSideEmptyGivesOneSidedRows) {
  ReportProgram program;
  FillList(program.state.left, {}, "/a/*.*");
  FillList(program.state.right, Numbered("R", 2, kOld), "/b/*.*");
  ComparisonReport(program.state, program.platform);
  const std::vector<std::string> lines = Lines(program.printer.paper);
  EXPECT_EQ(lines[6].substr(0, 48), std::string(42, ' ') + "R001  ");
  EXPECT_EQ(lines[7].substr(0, 48), std::string(42, ' ') + "R002  ");
  EXPECT_EQ(lines[8], "\f");
}

TEST(ComparisonReport, FiftyTwoRowsFillAPageAndTheLastEjectIsAnEmptySheet) {
  ReportProgram program;
  FillList(program.state.left, Numbered("F", 52, kOld), "/a/*.*");
  FillList(program.state.right, {}, "/b/*.*");
  ComparisonReport(program.state, program.platform);
  const std::string& paper = program.printer.paper;
  EXPECT_EQ(Count(paper, "DIRECTORY COMPARISON"), 1);
  const std::vector<std::string> lines = Lines(paper);
  // Rows F001 to F052 take indexes 6 to 57. The form feeds have no line end after them, so they
  // form the last element, at index 58.
  ASSERT_EQ(lines.size(), 59u);  // 6 heading lines, 52 rows, the form feeds
  EXPECT_EQ(lines[57].substr(0, 4), "F052");
  // The full page is ejected after its last row, and the end of the report ejects once more. A
  // page that is not full ends in a single form feed.
  EXPECT_EQ(lines[58], "\f\f");
}

TEST(ComparisonReport, TheFiftyThirdRowStartsAPageWithTheSameHeading) {
  ReportProgram program;
  FillList(program.state.left, Numbered("F", 53, kOld), "/a/*.*");
  // F053 is the one name on both sides, so the second page holds a pair while the first holds
  // left-only rows.
  FillList(program.state.right, {{"F053", kOld, 153}}, "/b/*.*");
  ComparisonReport(program.state, program.platform);
  ExpectGolden(program.printer.paper, "comparison_53_rows.txt");
  EXPECT_EQ(program.printer.jobs, 1);
}

TEST(ComparisonReport, TheDateIsTakenOnceForAllPages) {
  // Each call moves the clock on by a second before it answers, so a second reading of the time
  // would show up as a different heading.
  struct TickingClock : FakeClock {
    DateTime Now() override {
      ++now.second;
      return now;
    }
  } clock;
  ReportProgram program;
  // The platform is put together by hand here, so that the report reads the ticking clock in place
  // of the program's own.
  Platform platform{program.display, program.keyboard, program.mouse, clock,
                    program.files,   program.printer,  program.editor};
  clock.now = {1990, 3, 2, 5, 23, 59, 57};
  FillList(program.state.left, Numbered("F", 60, kOld), "/a/*.*");
  FillList(program.state.right, {}, "/b/*.*");
  ComparisonReport(program.state, platform);
  // The clock starts at second 57, so the first reading gives 58. Sixty rows make two pages, 52
  // and 8; a reading for each page would print 23:59:59 on the second and the count would be 1.
  EXPECT_EQ(Count(program.printer.paper, "Friday March 02, 1990   23:59:58"), 2);
}

TEST(ComparisonReport, LongPathsAreCutToFortyCharacters) {
  ReportProgram program;
  const std::string longLeft = "/" + std::string(44, 'l') + "/*.*";
  FillList(program.state.left, {{"A", kOld, 1}}, longLeft);
  FillList(program.state.right, {{"A", kOld, 1}}, "/b/*.*");
  ComparisonReport(program.state, program.platform);
  const std::vector<std::string> lines = Lines(program.printer.paper);
  // The path has 1 + 44 + 4 = 49 characters, and the cut drops the last nine, the file pattern
  // among them. Each path has a field of 40: the short one is centred with (40 - 6) / 2 = 17
  // spaces on either side.
  EXPECT_EQ(lines[3], longLeft.substr(0, 40) + std::string(17, ' ') + "/b/*.*" +
                          std::string(17, ' '));
  // The second FILE NAME starts at offset 42, above the right half of the rows, while the path
  // above it is centred in a field that starts at 40.
  EXPECT_EQ(lines[4], "FILE NAME      DATE     TIME     SIZE     FILE NAME      DATE     TIME     SIZE  ");
}

}  // namespace
}  // namespace sidewise::testing
