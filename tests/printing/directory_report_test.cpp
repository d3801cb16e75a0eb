// The reports of one side: the three orders, the page layout of 54 entry
// lines, names as they are, long titles, and the side left as it was.

#include "printing/directory_report.h"

#include <gtest/gtest.h>

#include "tests/printing/golden.h"
#include "tests/printing/report_fixture.h"

namespace sidewise::testing {
namespace {

// Known week days with plain values; several entries share a stamp on purpose, so the date order
// has ties to settle.
const std::int64_t kMonday = Stamp(1990, 2, 26, 9, 0, 0);
const std::int64_t kTuesday = Stamp(1990, 2, 27, 9, 0, 0);
const std::int64_t kLater = Stamp(2001, 7, 4, 18, 30, 12);

// Fills only the right side and leaves the left one empty, so a report on the wrong list shows up
// at once. The entries are given out of name order and hold ties: A.B and NOTES.TXT are both 17
// bytes, DOCS and A.B share one stamp. The 4700000000 bytes of HUGE.ISO don't fit in 32 bits, so a
// size cut to an unsigned 32-bit number would print as 405032704.
void OneSide(ProgramState& state) {
  FillList(state.left, {}, "/empty/*.*");
  FillList(state.right,
           {{"BIN", kTuesday, 0, attr::kDirectory},
            {"DOCS", kMonday, 0, attr::kDirectory},
            {"README", kLater, 4096},
            {"A.B", kMonday, 17},
            {"HUGE.ISO", kTuesday, 4700000000},
            {"NOTES.TXT", kTuesday, 17}},
           "/home/user/project/*.*");
}

// Kinds 4, 5 and 6 are name, date and size order for the right side, as 1, 2 and 3 are for the
// left. The caller passes a list that matches the kind.
TEST(DirectoryReport, PrintsEachOrderOfTheSide) {
  const struct {
    int kind;
    const char* golden;
  } cases[] = {{4, "directory_name.txt"}, {5, "directory_date.txt"}, {6, "directory_size.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    // A fresh program for each order, since the paper and the job count would otherwise add up
    // over the cases.
    ReportProgram program;
    OneSide(program.state);
    // Must be a copy: a reference would compare the list with itself after the report.
    const DirList before = program.state.right;
    DirectoryReport(program.state.List(Side::kRight), c.kind,
                    Printout(program.state, program.platform));
    ExpectGolden(program.printer.paper, c.golden);
    EXPECT_EQ(program.printer.jobs, 1);
    // The side keeps its slots and its name order.
    for (std::size_t i = 0; i < before.slots.size(); ++i) {
      EXPECT_EQ(program.state.right.slots[i].name, before.slots[i].name);
      // The links are checked as well as the names, because a sort that only relinked the slots
      // would leave the names in place and still spoil the side's order.
      EXPECT_EQ(program.state.right.slots[i].next, before.slots[i].next);
    }
  }
}

TEST(DirectoryReport, EntryLinesStartInColumnTwentyUnderTheHeading) {
  ReportProgram program;
  OneSide(program.state);
  DirectoryReport(program.state.List(Side::kRight), 4, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  EXPECT_EQ(lines[4], std::string(20, ' ') + "FILE NAME      DATE     TIME     SIZE\n");
  EXPECT_EQ(lines[5], std::string(19, ' ') + "A.B          02/26/90 09:00:00       17");
  // Directories are sorted among the files: A.B, BIN, DOCS, HUGE.ISO puts this one at index 8. Its
  // ten digits run two columns past the end of the size field, and none is dropped.
  EXPECT_EQ(lines[8].substr(19), "HUGE.ISO     02/27/90 09:00:00 4700000000");
}

TEST(DirectoryReport, IsoDatesPrintWithTheYearCutSoThatTheColumnsStay) {
  ReportProgram program;
  // A full ISO date takes ten characters where 02/26/90 takes eight; without the century, 90-02-26
  // is eight again and the time and size stay in place.
  program.state.settings.dates = DateForm::kIso;
  OneSide(program.state);
  DirectoryReport(program.state.List(Side::kRight), 4, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  EXPECT_EQ(lines[5], std::string(19, ' ') + "A.B          90-02-26 09:00:00       17");
  EXPECT_EQ(lines[8].substr(19), "HUGE.ISO     90-02-27 09:00:00 4700000000");
}

TEST(DirectoryReport, TheDateOrderSortsAndPrintsTheRealSecond) {
  ReportProgram program;
  // The second is odd, so a time kept in steps of two seconds would print 24 instead of 25.
  const std::int64_t odd = Stamp(2024, 5, 17, 14, 20, 25);
  // Neither the order given here nor the name order, which starts with EARLIER, matches the
  // expected OLD, EARLIER, LATER.
  FillList(program.state.left,
           {{"LATER", odd + 1, 1}, {"EARLIER", odd, 2}, {"OLD", Stamp(1975, 1, 1), 3}}, "/a/*.*");
  DirectoryReport(program.state.List(Side::kLeft), 2, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  // Before 1980 prints as 01/01/80 but sorts as itself.
  EXPECT_EQ(lines[5].substr(19), "OLD          01/01/80 00:00:00        3");
  EXPECT_EQ(lines[6].substr(19), "EARLIER      05/17/24 14:20:25        2");
  EXPECT_EQ(lines[7].substr(19), "LATER        05/17/24 14:20:26        1");
}

// Names print as they are: one too wide for its field whole on a line of its
// own above its entry line (the field left blank), a wide one whole.
TEST(DirectoryReport, NamesPrintWholeALongOneOnALineOfItsOwn) {
  ReportProgram program;
  // The name field is 12 cells and a space. README.md takes 9 cells, the 19 characters of the path
  // don't fit, and the last name takes 8: two wide characters of two cells each and four narrow
  // ones. Padding by bytes or by characters would shift its date.
  FillList(program.state.left,
           {{"README.md", kMonday, 1}, {"usr/include/stdio.h", kMonday, 2},
            {"\u540d\u524d.txt", kMonday, 3}},
           "/a/*.*");
  DirectoryReport(program.state.List(Side::kLeft), 1, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  // Five head lines, four lines for three entries and the closing line. An ASSERT, as the indexes
  // below would run past a shorter result.
  ASSERT_EQ(lines.size(), 10U);
  EXPECT_EQ(lines[5].substr(19), "README.md    02/26/90 09:00:00        1");
  EXPECT_EQ(lines[6], std::string(19, ' ') + "usr/include/stdio.h");
  EXPECT_EQ(lines[7].substr(19), "             02/26/90 09:00:00        2");
  EXPECT_EQ(lines[8].substr(19), "\u540d\u524d.txt     02/26/90 09:00:00        3");
}

// A long name and its entry line are two lines of the page that stay together.
TEST(DirectoryReport, ALongNameAndItsLineStayOnOnePage) {
  ReportProgram program;
  // The 53 short names leave one of the 54 entry lines free, but the long name needs two. So the
  // page ends early and both lines go to page 2.
  std::vector<EntrySpec> entries = Numbered("E", 53, kMonday);
  entries.push_back({"zz/a/long/path.txt", kMonday, 9});
  FillList(program.state.left, entries, "/a/*.*");
  DirectoryReport(program.state.List(Side::kLeft), 1, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_EQ(lines.size(), 66U);
  EXPECT_EQ(lines[57].substr(19, 4), "E053");
  // The title of page 2 follows E053 directly; the unused line isn't sent as a blank one.
  EXPECT_NE(lines[58].find("PAGE 2"), std::string::npos);
  EXPECT_EQ(lines[63], std::string(19, ' ') + "zz/a/long/path.txt");
  EXPECT_EQ(lines[64].substr(19), "             02/26/90 09:00:00        9");
  EXPECT_EQ(lines[65], "\f");
}

TEST(DirectoryReport, AnEmptySideIsOneFormFeed) {
  ReportProgram program;
  OneSide(program.state);
  // OneSide leaves the left list empty, so neither title nor heading is printed.
  DirectoryReport(program.state.List(Side::kLeft), 2, Printout(program.state, program.platform));
  EXPECT_EQ(program.printer.paper, "\f");
}

TEST(DirectoryReport, FiftyFourEntriesFillAPage) {
  // Both sides of the limit: 54 entries just fill the page, and the 55th needs another.
  for (const int entries : {54, 55}) {
    SCOPED_TRACE(entries);
    ReportProgram program;
    FillList(program.state.left, Numbered("E", entries, kMonday), "/a/*.*");
    DirectoryReport(program.state.List(Side::kLeft), 1, Printout(program.state, program.platform));
    const std::string& paper = program.printer.paper;
    const std::vector<std::string> lines = Lines(paper);
    EXPECT_EQ(lines[58].substr(0, 24), std::string(19, ' ') + "E054 ");
    if (entries == 54) {
      EXPECT_EQ(Count(paper, "PAGE "), 1);
      // One form feed ends the full page and one ends the report. A new title is printed only when
      // another entry follows, hence no PAGE 2.
      EXPECT_EQ(lines[59], "\f\f");
    } else {
      // The title has 31 characters, so 65 - 31 = 34 spaces are left, 17 on each side. The form
      // feed stands before the five spaces of the margin, on the same line.
      EXPECT_EQ(lines[59], "\f     " + std::string(17, ' ') + "DIRECTORY, NAME ORDER OF /a/*.*" +
                               std::string(17, ' ') + "PAGE 2");
      EXPECT_EQ(lines[64].substr(19, 4), "E055");
      EXPECT_EQ(lines[65], "\f");
    }
  }
}

TEST(DirectoryReport, ALongTitleIsCutAtSixtyFiveAndThePageNumberFollows) {
  ReportProgram program;
  // The path has 1 + 60 + 4 = 65 characters and the words before it 25, so 90 are cut to 65: the
  // path keeps its first 40. No fill is left, and PAGE 1 follows without a space.
  const std::string path = "/" + std::string(60, 'p') + "/*.*";
  FillList(program.state.left, {{"X", kMonday, 1}}, path);
  DirectoryReport(program.state.List(Side::kLeft), 3, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  EXPECT_EQ(lines[0], "     " + ("DIRECTORY, SIZE ORDER OF " + path).substr(0, 65) + "PAGE 1");
}

}  // namespace
}  // namespace sidewise::testing
