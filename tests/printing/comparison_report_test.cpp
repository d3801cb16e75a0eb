// The side-by-side report: pairs with their marks, one-sided rows, the line of
// counts, names as they are (long ones on a line of their own, wide ones
// whole), page breaks and headings, against golden files of the printed bytes.

#include "printing/comparison_report.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/printer/device_text.h"

#include "tests/printing/golden.h"
#include "tests/printing/report_fixture.h"

namespace sidewise::testing {
namespace {

// These print as "12/31/89 23:59:58" and "01/15/90 08:30:00". Pairs that mix them get "<" or ">",
// pointing to the half that has kNew.
const std::int64_t kOld = Stamp(1989, 12, 31, 23, 59, 58);
const std::int64_t kNew = Stamp(1990, 1, 15, 8, 30, 0);

// Gives one row for each case of the report: an equal pair, a pair of another size, a pair of
// another date, a row on each side alone, and a pair with a ten-digit size. The slot 4 unlinked
// below is GONE.TXT, the fourth left row, so a row added above it shifts that number.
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
  state.left[4].deleted = true;
}

TEST(ComparisonReport, PrintsPairsMarkedWhenTheyDifferAndOneSidedRows) {
  ReportProgram program;
  SmallSides(program.state);
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::string& paper = program.printer.paper;
  ExpectGolden(paper, "comparison_small.txt");

  const std::vector<std::string> lines = Lines(paper);
  ASSERT_EQ(lines.size(), 15U);
  // The title is centred in 65 columns after a margin of 5: (65 - 20) / 2 + 5 = 27. The page
  // number follows that field at 70. The date line below has 33 blanks to share, and the odd one
  // goes to the right.
  EXPECT_EQ(lines[0].find("DIRECTORY COMPARISON"), 27u);  // column 28
  EXPECT_EQ(lines[0].find("PAGE 1"), 70u);                // column 71
  EXPECT_EQ(lines[1], "     " + std::string(16, ' ') + "Friday March 02, 1990   14:05:09" +
                          std::string(17, ' '));
  EXPECT_EQ(lines[6].substr(0, 12), "ALIKE.TXT   ");
  // Each half is 39 columns: 12 for the name, then the date, the time and the size with their
  // blanks. The gap of three holds the mark in its middle, at offset 40, and the right half starts
  // at 42.
  EXPECT_EQ(lines[6].substr(39, 15), "   ALIKE.TXT   ");
  EXPECT_EQ(lines[7].substr(39, 15), " * DIFFSIZE.DAT");
  EXPECT_EQ(lines[8].substr(39, 15), " > DIFFSTMP.DAT");
  EXPECT_EQ(lines[10], std::string(42, ' ') + "RIGHTONL.Y   01/15/90 08:30:00        0");
  EXPECT_EQ(Count(paper, "GONE"), 0);
  // A size of ten digits moves the gap and its mark with it.
  EXPECT_EQ(Count(paper, "\u00c4RGER.TXT    12/31/89 23:59:58 1234567890 > \u00c4RGER.TXT"), 1);
  EXPECT_EQ(lines[12], "");
  // The five are DIFFSIZE, DIFFSTMP, LEFTONLY, RIGHTONL and the last pair. The right is newer in
  // DIFFSTMP and in the last pair; only DIFFSIZE differs by size alone. The deleted entry adds to
  // no figure.
  EXPECT_EQ(lines[13],
            "DIFFER 5   ONLY LEFT 1, RIGHT 1   NEWER LEFT 0, RIGHT 2   SIZE 1   CONTENTS 0");
  EXPECT_EQ(lines[14], "\f");
  EXPECT_EQ(program.printer.jobs, 1);
  EXPECT_EQ(program.state.printTimeout, 10);
}

// A path too wide for the name field stands whole on a line of its own, at
// the column of its half, and its row keeps its columns with the field blank.
TEST(ComparisonReport, PrintsTheRowsOfATreeWithLongPathsOnALineOfTheirOwn) {
  ReportProgram program;
  program.state.comparison.SetTreeView(true);
  // In plain byte order "a-b" and "a.b" would come before "a/b.txt", since "-" and "." are lower
  // than "/". In a tree the contents of "a" follow it directly, and the rows below are checked in
  // that order.
  FillList(program.state.left,
           {{"a", kOld, 0, attr::kDirectory}, {"a/b.txt", kOld, 1}, {"a-b", kOld, 2},
            {"a.b", kOld, 3}, {"deep/dir/file.txt", kOld, 4}, {"usr/include/stdio.h", kOld, 6}},
           "/data/left/*.*");
  FillList(program.state.right,
           {{"a", kOld, 0, attr::kDirectory}, {"a/b.txt", kOld, 1}, {"a/c", kNew, 5},
            {"a.b", kOld, 3}, {"usr/include/stdio.h", kNew, 6}, {"usr/share/emacs", kOld, 0}},
           "/data/right/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_GT(lines.size(), 19U);
  EXPECT_EQ(lines[6].substr(0, 12), "a           ");
  EXPECT_EQ(lines[6].substr(42, 12), "a           ");
  EXPECT_EQ(lines[7].substr(0, 12), "a/b.txt     ");
  EXPECT_EQ(lines[8], std::string(42, ' ') + "a/c          01/15/90 08:30:00        5");
  EXPECT_EQ(lines[9], "a-b          12/31/89 23:59:58        2");
  EXPECT_EQ(lines[10].substr(0, 12), "a.b         ");
  EXPECT_EQ(lines[11], "deep/dir/file.txt");
  EXPECT_EQ(lines[12], "             12/31/89 23:59:58        4");
  // A long path that both sides have is printed once, on the left; the name field is then blank in
  // both halves of the row below it.
  EXPECT_EQ(lines[13], "usr/include/stdio.h");
  EXPECT_EQ(lines[14], "             12/31/89 23:59:58        6 > "
                       "             01/15/90 08:30:00        6");
  EXPECT_EQ(lines[15], std::string(42, ' ') + "usr/share/emacs");
  EXPECT_EQ(lines[16], std::string(42, ' ') + "             12/31/89 23:59:58        0");
  EXPECT_EQ(lines[18],
            "DIFFER 5   ONLY LEFT 2, RIGHT 2   NEWER LEFT 0, RIGHT 1   SIZE 0   CONTENTS 0");
}

// A long name and its row are two lines of the page that stay together.
TEST(ComparisonReport, ALongNameAndItsRowStayOnOnePage) {
  ReportProgram program;
  // Six heading lines and 51 rows leave one line free on a page of 58. The long name sorts last
  // and needs two lines, so both move to page 2.
  std::vector<EntrySpec> left = Numbered("F", 51, kOld);
  left.push_back({"zz/a/long/path.txt", kOld, 9});
  FillList(program.state.left, left, "/a/*.*");
  FillList(program.state.right, {}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_EQ(lines.size(), 68U);
  EXPECT_EQ(lines[56].substr(0, 4), "F051");
  // The form feed stands before the first heading line of the new page with no newline between, so
  // it belongs to that line and adds none.
  EXPECT_EQ(lines[57].substr(0, 2), "\f ");
  EXPECT_NE(lines[57].find("PAGE 2"), std::string::npos);
  EXPECT_EQ(lines[63], "zz/a/long/path.txt");
  EXPECT_EQ(lines[64], "             12/31/89 23:59:58        9");
  EXPECT_EQ(lines[65], "");
  EXPECT_EQ(lines[66].substr(0, 10), "DIFFER 52 ");
  EXPECT_EQ(lines[67], "\f");
}

// Each state of a row, as the screen finds it, against its mark between the
// halves and the figures of the counts.
TEST(ComparisonReport, EachRowStatePrintsItsMarkAndCountsUnderItsHeading) {
  const std::uint8_t dir = attr::kDirectory;
  struct Case {
    const char* what;
    std::optional<EntrySpec> left;
    std::optional<EntrySpec> right;
    // Empty where the contents were never compared; a verdict needs an entry on both sides, as it
    // is kept for slot 1 of each.
    std::optional<ContentsVerdict> kept;
    char mark;  // 0 for a row of one half
    // differ, only left, only right, newer left, newer right, size, contents
    std::array<int, 7> counts;
  };
  // The rows show what goes first. A newer date hides a size that differs, so "right newer" with
  // sizes 1 and 2 counts nothing under SIZE. A verdict of equal contents outweighs dates apart:
  // the mark is "=" and nothing counts. A file against a directory adds to DIFFER alone, so the
  // figures need not add up to it.
  const Case cases[] = {
      {"equal", EntrySpec{"F", kOld, 1}, EntrySpec{"F", kOld, 1}, {}, ' ', {}},
      {"left newer", EntrySpec{"F", kNew, 1}, EntrySpec{"F", kOld, 1}, {}, '<',
       {1, 0, 0, 1, 0, 0, 0}},
      {"right newer", EntrySpec{"F", kOld, 1}, EntrySpec{"F", kNew, 2}, {}, '>',
       {1, 0, 0, 0, 1, 0, 0}},
      {"same date, another size", EntrySpec{"F", kOld, 1}, EntrySpec{"F", kOld, 2}, {}, '*',
       {1, 0, 0, 0, 0, 1, 0}},
      {"contents differ", EntrySpec{"F", kOld, 1}, EntrySpec{"F", kOld, 1},
       ContentsVerdict::kDiffer, '*', {1, 0, 0, 0, 0, 0, 1}},
      {"same contents, dates apart", EntrySpec{"F", kNew, 1}, EntrySpec{"F", kOld, 1},
       ContentsVerdict::kSame, '=', {}},
      {"a file and a directory", EntrySpec{"F", kOld, 0, dir}, EntrySpec{"F", kOld, 0}, {}, '*',
       {1, 0, 0, 0, 0, 0, 0}},
      {"left only", EntrySpec{"F", kOld, 1}, {}, {}, 0, {1, 1, 0, 0, 0, 0, 0}},
      {"right only", {}, EntrySpec{"F", kOld, 1}, {}, 0, {1, 0, 1, 0, 0, 0, 0}},
      {"\".\" with dates apart never differs", EntrySpec{".", kNew, 0, dir},
       EntrySpec{".", kOld, 0, dir}, {}, ' ', {}},
      {"\"..\" on one side never differs", EntrySpec{"..", kOld, 0, dir}, {}, {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportProgram program;
    std::vector<EntrySpec> left;
    std::vector<EntrySpec> right;
    if (c.left) left.push_back(*c.left);
    if (c.right) right.push_back(*c.right);
    FillList(program.state.left, left, "/a/*.*");
    FillList(program.state.right, right, "/b/*.*");
    // Comes after both lists are filled, because the verdict is kept against the entries that
    // stand in them now.
    if (c.kept) {
      program.state.comparison.Results().Keep(program.state.left, program.state.right, 1, 1,
                                     ContentsResult{*c.kept, 1});
    }
    ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
    const std::vector<std::string> lines = Lines(program.printer.paper);
    // Six heading lines, the row, the empty line, the counts and the form feed. The row is printed
    // for each case, even for ".." on one side, which counts as no difference.
    ASSERT_EQ(lines.size(), 10U) << program.printer.paper;
    const std::string& row = lines[6];
    if (c.mark != 0) {
      // Two halves of 39 and the gap of 3. A row with only a left half ends after its 39 columns,
      // without blanks for the gap.
      ASSERT_EQ(row.size(), 81U) << row;
      EXPECT_EQ(row.substr(39, 3), (std::string{' ', c.mark, ' '}));
      // The blanks appended fill a short name up to the three characters compared: "F" becomes "F"
      // and two blanks.
      EXPECT_EQ(row.substr(0, 3), (c.left->name + "  ").substr(0, 3));
      EXPECT_EQ(row.substr(42, 3), (c.right->name + "  ").substr(0, 3));
    } else if (c.left) {
      EXPECT_EQ(row.size(), 39U) << row;
    } else {
      EXPECT_EQ(row.substr(0, 43), std::string(42, ' ') + c.right->name.substr(0, 1));
    }
    const auto& n = c.counts;
    EXPECT_EQ(lines[8], "DIFFER " + std::to_string(n[0]) + "   ONLY LEFT " + std::to_string(n[1]) +
                            ", RIGHT " + std::to_string(n[2]) + "   NEWER LEFT " +
                            std::to_string(n[3]) + ", RIGHT " + std::to_string(n[4]) +
                            "   SIZE " + std::to_string(n[5]) + "   CONTENTS " +
                            std::to_string(n[6]));
  }
}

// On a file system that tells case apart these are two files: each prints as
// it is named.
TEST(ComparisonReport, NamesThatDifferOnlyInCasePrintAsThemselves) {
  ReportProgram program;
  // The two pairs differ in different ways, the first by date and the second by size, so the marks
  // ">" and "*" show that each name met its own partner and not the one in the other case.
  FillList(program.state.left, {{"README.md", kOld, 10}, {"readme.md", kOld, 20}}, "/a/*.*");
  FillList(program.state.right, {{"README.md", kNew, 10}, {"readme.md", kOld, 21}}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_GT(lines.size(), 7U);
  EXPECT_EQ(lines[6], "README.md    12/31/89 23:59:58       10 > "
                      "README.md    01/15/90 08:30:00       10");
  EXPECT_EQ(lines[7], "readme.md    12/31/89 23:59:58       20 * "
                      "readme.md    12/31/89 23:59:58       21");
}

// Names of characters of two columns reach a file whole, padded by the cells
// they take; a printer device gets "?" for each cell the code page lacks, so
// its columns are the same. Controls and bytes that are not UTF-8 stay "?".
TEST(ComparisonReport, WideNamesGoWholeToAFileAndAsQuestionMarksToADevice) {
  ReportProgram program;
  FillList(program.state.left,
           {{"\u540d\u524d.txt", kOld, 1}, {"\U0001F600.md", kOld, 2}, {"bad\x01\xff", kOld, 3}},
           "/data/\u5199\u771f/*.*");
  FillList(program.state.right, {{"\u540d\u524d.txt", kNew, 1}}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_GT(lines.size(), 8U);
  // A heading path is centred in 40 columns. This one takes 14 cells, so 13 blanks stand on each
  // side, but it has 16 bytes, since each of the two wide characters has three; substr counts
  // bytes, hence the 16.
  EXPECT_EQ(lines[3].substr(0, 13 + 16 + 13),
            std::string(13, ' ') + "/data/\u5199\u771f/*.*" + std::string(13, ' '));
  // The entry filled last is printed first: the rows follow the order of the names and not the
  // order of filling.
  EXPECT_EQ(lines[6], "bad??        12/31/89 23:59:58        3");
  // The name takes 8 cells, two for each wide character and four for ".txt". Four blanks fill the
  // field of 12 and one more parts it from the date.
  EXPECT_EQ(lines[7], "\u540d\u524d.txt     12/31/89 23:59:58        1 > "
                      "\u540d\u524d.txt     01/15/90 08:30:00        1");
  EXPECT_EQ(lines[8], "\U0001F600.md        12/31/89 23:59:58        2");
  EXPECT_EQ(DeviceBytes(lines[3]).substr(0, 40), std::string(13, ' ') + "/data/\?\?\?\?/*.*" +
                                                     std::string(13, ' '));
  EXPECT_EQ(DeviceBytes(lines[7]), "????.txt     12/31/89 23:59:58        1 > "
                                   "????.txt     01/15/90 08:30:00        1");
  EXPECT_EQ(DeviceBytes(lines[8]), "??.md        12/31/89 23:59:58        2");
}

TEST(ComparisonReport, OnlyTheRowsThatDifferWhileTheScreenShowsOnlyThem) {
  ReportProgram program;
  SmallSides(program.state);
  program.state.comparison.SetOnlyDifferences(true);
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  ASSERT_GE(lines.size(), 11u);
  const std::string title = "DIRECTORY COMPARISON: ONLY THE ROWS THAT DIFFER";
  // The title is longer but centred in the same 65 columns: (65 - 47) / 2 + 5 = 14, and the page
  // number keeps its place.
  EXPECT_EQ(lines[0].find(title), 5 + (65 - title.size()) / 2) << lines[0];
  EXPECT_EQ(lines[0].find("PAGE 1"), 70u);
  EXPECT_EQ(lines[6].substr(39, 15), " * DIFFSIZE.DAT") << "ALIKE.TXT is not printed";
  EXPECT_EQ(lines[7].substr(39, 15), " > DIFFSTMP.DAT");
  // LEFTONLY.C takes the line before this one: rows of one side count as differences and stay.
  EXPECT_EQ(lines[9], std::string(42, ' ') + "RIGHTONL.Y   01/15/90 08:30:00        0");
  EXPECT_EQ(Count(program.printer.paper, "ALIKE"), 0);
}

TEST(ComparisonReport, APairOneSecondApartDiffersAndPrintsItsSeconds) {
  ReportProgram program;
  const std::int64_t odd = Stamp(2024, 5, 17, 14, 20, 25);
  // The stamps count seconds, so adding 1 turns :25 into :26. Without seconds on paper the two
  // halves would look the same in spite of their mark.
  FillList(program.state.left, {{"TICK", odd, 1}}, "/a/*.*");
  FillList(program.state.right, {{"TICK", odd + 1, 1}}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  EXPECT_EQ(lines[6], "TICK         05/17/24 14:20:25        1 > "
                      "TICK         05/17/24 14:20:26        1");
}

TEST(ComparisonReport, BothSidesEmptyIsOneFormFeed) {
  ReportProgram program;
  FillList(program.state.left, {}, "/a/*.*");
  FillList(program.state.right, {}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  // With no rows there is neither a heading nor a line of counts, only the eject.
  EXPECT_EQ(program.printer.paper, "\f");
}

TEST(ComparisonReport, OneSideEmptyGivesOneSidedRows) {
  ReportProgram program;
  FillList(program.state.left, {}, "/a/*.*");
  FillList(program.state.right, Numbered("R", 2, kOld), "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  EXPECT_EQ(lines[6].substr(0, 48), std::string(42, ' ') + "R001  ");
  EXPECT_EQ(lines[7].substr(0, 48), std::string(42, ' ') + "R002  ");
  // Six heading lines, two rows, the empty line, the counts and the form feed.
  ASSERT_EQ(lines.size(), 11U);
  EXPECT_EQ(lines[9].substr(0, 34), "DIFFER 2   ONLY LEFT 0, RIGHT 2   ");
  EXPECT_EQ(lines[10], "\f");
}

// The counts are the last line of the listing and a line of its page: under
// 51 rows they fill the page without their empty line, and the last eject is
// an empty sheet; after 52 rows they start a page with its heading.
TEST(ComparisonReport, TheCountsAreALineOfThePage) {
  for (const int rows : {51, 52}) {
    SCOPED_TRACE(rows);
    ReportProgram program;
    FillList(program.state.left, Numbered("F", rows, kOld), "/a/*.*");
    FillList(program.state.right, {}, "/b/*.*");
    ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
    const std::string& paper = program.printer.paper;
    const std::vector<std::string> lines = Lines(paper);
    // Gives "F051" and "F052"; it works only for 51 to 59 rows, where the last digit is rows - 50.
    const std::string lastRow = "F05" + std::to_string(rows - 50);
    EXPECT_EQ(lines[static_cast<std::size_t>(5 + rows)].substr(0, 4), lastRow);
    if (rows == 51) {
      EXPECT_EQ(Count(paper, "DIRECTORY COMPARISON"), 1);
      ASSERT_EQ(lines.size(), 59U);  // 6 heading lines, 51 rows, the counts, the form feeds
      EXPECT_EQ(lines[57].substr(0, 10), "DIFFER 51 ");
      // One form feed ends the page that 6 + 51 + 1 lines have filled, and the other is the eject
      // that ends the report. With no newline between them they make one line.
      EXPECT_EQ(lines[58], "\f\f");
    } else {
      EXPECT_EQ(Count(paper, "DIRECTORY COMPARISON"), 2);
      ASSERT_EQ(lines.size(), 66U);
      EXPECT_EQ(lines[58].substr(0, 2), "\f ");
      EXPECT_EQ(lines[64].substr(0, 10), "DIFFER 52 ");
      EXPECT_EQ(lines[65], "\f");
    }
  }
}

TEST(ComparisonReport, TheFiftyThirdRowStartsAPageWithTheSameHeading) {
  ReportProgram program;
  // A page takes 52 rows under its heading, so this is the smallest list whose rows need a second
  // page. Both pages still go out as one job.
  FillList(program.state.left, Numbered("F", 53, kOld), "/a/*.*");
  FillList(program.state.right, {{"F053", kOld, 153}}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  ExpectGolden(program.printer.paper, "comparison_53_rows.txt");
  EXPECT_EQ(program.printer.jobs, 1);
}

TEST(ComparisonReport, TheDateIsTakenOnceForAllPages) {
  // Each call moves the time on by a second before it answers, so a second reading for page 2
  // would print another time than page 1.
  struct TickingClock : FakeClock {
    DateTime Now() override {
      ++now.second;
      return now;
    }
  } clock;
  ReportProgram program;
  // Built by hand from the fixture's parts, with the ticking clock in place of its own.
  Platform platform{program.display, program.keyboard, program.mouse, clock,
                    program.files,   program.printer,  program.editor, program.trash};
  clock.now = {1990, 3, 2, 5, 23, 59, 57};
  FillList(program.state.left, Numbered("F", 60, kOld), "/a/*.*");
  FillList(program.state.right, {}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, platform));
  // The 60 rows fill two pages. The first reading turns :57 into :58, and both headings must carry
  // it.
  EXPECT_EQ(Count(program.printer.paper, "Friday March 02, 1990   23:59:58"), 2);
}

TEST(ComparisonReport, LongPathsAreCutToFortyCharacters) {
  ReportProgram program;
  // The path has 1 + 44 + 4 = 49 characters. The cut keeps the first 40, so the pattern at its end
  // is lost from the heading.
  const std::string longLeft = "/" + std::string(44, 'l') + "/*.*";
  FillList(program.state.left, {{"A", kOld, 1}}, longLeft);
  FillList(program.state.right, {{"A", kOld, 1}}, "/b/*.*");
  ComparisonReport(program.state.comparison, Printout(program.state, program.platform));
  const std::vector<std::string> lines = Lines(program.printer.paper);
  // The two paths have fields of 40 columns side by side: the cut one fills its field, and the
  // short one stands between 17 blanks on each side.
  EXPECT_EQ(lines[3], longLeft.substr(0, 40) + std::string(17, ' ') + "/b/*.*" +
                          std::string(17, ' '));
  EXPECT_EQ(lines[4], "FILE NAME      DATE     TIME     SIZE     FILE NAME      DATE     TIME     SIZE  ");
}

}  // namespace
}  // namespace sidewise::testing
