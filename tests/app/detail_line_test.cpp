/*
 * Checks the text that describes the entry under the bar and how it compares with its partner on
 * the other side. Most tests build a small list in a TestProgram with ShowFirstPage, adjust the
 * state where a case needs it, and then ask DetailText or ComparisonText for one row. Results of a
 * contents comparison have to be kept in the comparison's store before the text is asked for,
 * since the text is made from the state alone. The last test goes through HandleKey instead and
 * reads the line off the screen.
 */
#include "app/detail_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/input.h"
#include "screen/view.h"
#include "tests/fakes/test_keys.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"
#include "tests/fakes/screen_bar.h"

namespace sidewise::testing {
namespace {

// Noon of one fixed day; the cases add seconds to it, so each date difference can be read off the
// sum.
const std::int64_t kDay = Stamp(2024, 6, 1, 12, 0, 0);

TEST(DetailLine, NumbersAndSpansInWords) {
  EXPECT_EQ(WithThousands(0), "0");
  EXPECT_EQ(WithThousands(999), "999");
  EXPECT_EQ(WithThousands(1234), "1,234");
  // 4294967296 is 2 to the 32nd, one more than 32 bits hold, so a narrower number on the way would
  // show here.
  EXPECT_EQ(WithThousands(4294967296), "4,294,967,296");
  EXPECT_EQ(SpanText(1), "1 second");
  EXPECT_EQ(SpanText(2), "2 seconds");
  EXPECT_EQ(SpanText(3600), "1 hour");
  // A span has at most two units, the largest and the one next below it: here days and hours, and
  // the 59 seconds are dropped.
  EXPECT_EQ(SpanText(3 * 86400 + 2 * 3600 + 59), "3 days 2 hours");
  EXPECT_EQ(SpanText(86400 + 59), "1 day") << "the second unit is hours, and there are none";
  EXPECT_EQ(SpanText(65), "1 minute 5 seconds");
}

// One pair and the opening of its text. An empty left or right means that side has no entry, and
// an empty compared means that no contents result is kept, so dates and sizes alone decide the
// words.
struct PairCase {
  const char* what;
  std::optional<EntrySpec> left;
  std::optional<EntrySpec> right;
  std::optional<ContentsResult> compared;
  DateTolerance tolerance;
  const char* text;
};

TEST(DetailLine, SaysHowThePairCompares) {
  // Three days and two hours after kDay, which the cases below spell out as "3 days 2 hours".
  const std::int64_t later = kDay + 3 * 86400 + 2 * 3600;
  ContentsResult same;
  same.verdict = ContentsVerdict::kSame;
  ContentsResult differ;
  differ.verdict = ContentsVerdict::kDiffer;
  // The position goes into the text as it stands, with a thousands mark: 1234 reads "byte 1,234".
  differ.differAt = 1234;
  ContentsResult unreadable;
  unreadable.verdict = ContentsVerdict::kUnreadable;
  unreadable.failure = code::kFileNotFound;
  unreadable.unreadable = Side::kRight;
  // A copy of the equal result, so the verdict stays and only the way it was reached changes:
  // "same checksum" in place of "same contents".
  ContentsResult sameChecksum = same;
  sameChecksum.byChecksum = true;
  // No position is set, because two unlike checksums tell that the files differ but not where; the
  // expected text names no byte.
  ContentsResult checksumsDiffer;
  checksumsDiffer.verdict = ContentsVerdict::kDiffer;
  checksumsDiffer.byChecksum = true;
  // The date part comes first, then contents or sizes. With equal dates and equal contents the
  // date is left out and "same contents" stands alone. A gap of 90 seconds reads "1 minute 30
  // seconds", while a gap of 2 seconds under a tolerance of 2 counts as the same date.
  const std::vector<PairCase> cases = {
      {"left only", EntrySpec{"A", kDay, 5}, std::nullopt, std::nullopt, {}, "left only"},
      {"right only", std::nullopt, EntrySpec{"A", kDay, 5}, std::nullopt, {}, "right only"},
      {"equal", EntrySpec{"A", kDay, 5}, EntrySpec{"A", kDay, 5}, std::nullopt, {},
       "same date and size"},
      {"left newer", EntrySpec{"A", later, 5}, EntrySpec{"A", kDay, 5}, std::nullopt, {},
       "left newer by 3 days 2 hours"},
      {"right newer, two sizes", EntrySpec{"A", kDay, 5}, EntrySpec{"A", kDay + 90, 7},
       std::nullopt, {}, "right newer by 1 minute 30 seconds, 5 and 7 bytes"},
      {"same date, two sizes", EntrySpec{"A", kDay, 7}, EntrySpec{"A", kDay, 24}, std::nullopt,
       {}, "same date, 7 and 24 bytes"},
      {"within the tolerance", EntrySpec{"A", kDay + 2, 5}, EntrySpec{"A", kDay, 5},
       std::nullopt, DateTolerance{2, false}, "same date and size"},
      {"same contents", EntrySpec{"A", kDay, 5}, EntrySpec{"A", kDay, 5}, same, {},
       "same contents"},
      {"same contents, dates apart", EntrySpec{"A", kDay + 1, 5}, EntrySpec{"A", kDay, 5}, same,
       {}, "left newer by 1 second, same contents"},
      {"contents differ", EntrySpec{"A", kDay, 5000}, EntrySpec{"A", kDay, 5000}, differ, {},
       "same date, contents differ at byte 1,234"},
      {"contents differ, dates apart", EntrySpec{"A", later, 5000},
       EntrySpec{"A", kDay, 5000}, differ, {},
       "left newer by 3 days 2 hours, contents differ at byte 1,234"},
      {"same checksum", EntrySpec{"A", kDay + 1, 5}, EntrySpec{"A", kDay, 5}, sameChecksum, {},
       "left newer by 1 second, same checksum"},
      {"checksums differ", EntrySpec{"A", kDay, 5000}, EntrySpec{"A", kDay, 5000},
       checksumsDiffer, {}, "same date, checksums differ"},
      {"checksums differ, dates apart", EntrySpec{"A", later, 5000}, EntrySpec{"A", kDay, 5000},
       checksumsDiffer, {}, "left newer by 3 days 2 hours, checksums differ"},
      {"unreadable", EntrySpec{"A", kDay, 5}, EntrySpec{"A", kDay, 5}, unreadable, {},
       "right file unreadable: "},
      {"file and directory", EntrySpec{"A", kDay, 5},
       EntrySpec{"A", kDay, 0, attr::kDirectory}, std::nullopt, {},
       "left a file, right a directory"},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    ProgramState& state = program.state;
    state.comparison.SetDates(c.tolerance);
    std::vector<EntrySpec> left;
    std::vector<EntrySpec> right;
    if (c.left) left.push_back(*c.left);
    if (c.right) right.push_back(*c.right);
    ShowFirstPage(program, left, right);
    // The two ones are the entries' indexes on each side: entries are counted from 1 here, while
    // rows start at 0.
    if (c.compared) state.comparison.Results().Keep(state.left, state.right, 1, 1, *c.compared);
    const std::string text = ComparisonText(state, state.rows[0]);
    // Only the opening is compared, because the text for an unreadable file goes on with a
    // message; the check below asks that something does follow.
    EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text) << text;
    if (c.compared && c.compared->verdict == ContentsVerdict::kUnreadable) {
      EXPECT_GT(text.size(), std::string(c.text).size()) << "the message follows";
    }
  }
}

TEST(DetailLine, SaysTheKindOfTheEntry) {
  struct KindCase {
    std::uint8_t attr;
    bool link;
    const char* kind;
  };
  // The blanks around each word make sure that a whole field is found and not a piece of the name.
  // A link is called a link whether its attribute says file or directory, so the flag has to be
  // looked at before the attribute.
  const KindCase cases[] = {{attr::kArchive, false, "  file  "},
                            {attr::kDirectory, false, "  directory  "},
                            {attr::kSystem, false, "  other  "},
                            {attr::kArchive, true, "  link  "},
                            {attr::kDirectory, true, "  link  "}};
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TestProgram program;
    ShowFirstPage(program, {{"entry", kDay, 1, c.attr}}, {});
    // The spec gives name, date, size and attribute, so the link flag is set on the built entry,
    // before the text is asked for.
    program.state.left[1].link = c.link;
    const std::string text = DetailText(program.state, program.state.rows[0], Side::kLeft, 200);
    EXPECT_NE(text.find(c.kind), std::string::npos) << text;
  }
}

// Fields give way whole (the kind, the date, the size), then the name is cut
// in its middle; the comparison and every number show whole or not at all.
TEST(DetailLine, FieldsGiveWayWholeAndTheNameIsCutInItsMiddle) {
  ContentsResult differ;
  differ.verdict = ContentsVerdict::kDiffer;
  differ.differAt = 293;
  TestProgram program;
  ProgramState& state = program.state;
  const std::string name = "quarterly report Q1.txt";
  ShowFirstPage(program, {{name, kDay, 1234567}}, {{name, kDay, 1234567}});
  state.comparison.Results().Keep(state.left, state.right, 1, 1, differ);
  const std::string size = "  1,234,567 bytes";
  const std::string date = "  06/01/24 12:00:00";
  const std::string result = "  - same date, contents differ at byte 293";
  struct Case {
    int cells;
    std::string text;
  };
  // The limits follow from the widths: name 23, size 17, date 19, kind 6 and comparison 42 make
  // 107. Without the kind 101 are needed, without the date 82, without the size 65. Below that the
  // name gets what the comparison leaves: 64 - 42 = 22 cells with the "~". At 51 it still has 9,
  // at 50 it would have 8, so the comparison goes and the whole name fits again.
  const Case cases[] = {
      {200, name + size + date + "  file" + result},
      {107, name + size + date + "  file" + result},
      {106, name + size + date + result},  // the kind first
      {101, name + size + date + result},
      {100, name + size + result},         // then the date
      {82, name + size + result},
      {81, name + result},                 // then the size
      {65, name + result},
      {64, "quarterly r~ort Q1.txt" + result},  // then the name, in its middle
      {63, "quarterly r~rt Q1.txt" + result},
      {51, "quar~.txt" + result},
      {50, name},                          // the comparison whole or not at all
      {15, "quarterl~Q1.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    EXPECT_EQ(DetailText(state, state.rows[0], Side::kLeft, c.cells), c.text);
  }
  // The right entry has the same name, size and date, and 80 cells lie between 65 and 81, so name
  // and comparison remain.
  EXPECT_EQ(DetailText(state, state.rows[0], Side::kRight, 80), name + result);

  // Names that differ only at their end read apart when cut.
  ShowFirstPage(program, {{"quarterly report Q1.txt", kDay, 5}, {"quarterly report Q2.txt", kDay, 5}}, {});
  // The comparison takes 13 of the 30 cells, which leaves 17 for the name: 9 from its start, the
  // "~" and 7 from its end, where Q1 and Q2 differ.
  EXPECT_EQ(DetailText(state, state.rows[0], Side::kLeft, 30), "quarterly~ Q1.txt  - left only");
  EXPECT_EQ(DetailText(state, state.rows[1], Side::kLeft, 30), "quarterly~ Q2.txt  - left only");
  // The second row has no entry on the right, so a bar on that side has nothing to describe,
  // although the left side has a file.
  EXPECT_EQ(DetailText(state, state.rows[1], Side::kRight, 80), "");
}

// The detail line says the real date and time, the year in four digits where
// two would not say it alone; the row keeps its own field.
TEST(DetailLine, ShowsTheRealDateAndTimeOfAnyYear) {
  struct Case {
    std::int64_t stamp;
    const char* shown;
  };
  // Two digits stand for the years 1980 to 2079, so "79" means 2079 and 1979 is written out. The
  // cases sit on both sides of each limit: the last second of 1979 and the first of 1980, the end
  // of 2079 and the start of 2080.
  const Case cases[] = {
      {Stamp(1901, 12, 14, 20, 45, 52), "12/14/1901 20:45:52"},
      {Stamp(1969, 12, 31, 23, 59, 59), "12/31/1969 23:59:59"},
      {Stamp(1979, 12, 31, 23, 59, 59), "12/31/1979 23:59:59"},
      {Stamp(1980, 1, 1, 0, 0, 0), "01/01/80 00:00:00"},
      {Stamp(2079, 12, 31, 23, 59, 58), "12/31/79 23:59:58"},
      {Stamp(2080, 1, 1, 0, 0, 1), "01/01/2080 00:00:01"},
      {Stamp(2446, 5, 10, 22, 38, 55), "05/10/2446 22:38:55"},
      {Stamp(12000, 3, 4, 5, 6, 7), "03/04/12000 05:06:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TestProgram program;
    ShowFirstPage(program, {{"old.txt", c.stamp, 5}}, {});
    EXPECT_EQ(DetailText(program.state, program.state.rows[0], Side::kLeft, 200),
              std::string("old.txt  5 bytes  ") + c.shown + "  file  - left only");
  }
  TestProgram program;
  ShowFirstPage(program, {{"old.txt", Stamp(1901, 12, 14, 20, 45, 52), 5}}, {});
  // The same stamp as in the first case, read through the row's own fields: they hold no date
  // before 1980 and show the first moment of that year.
  EXPECT_EQ(DateText(program.state.left[1]) + " " + TimeText(program.state.left[1]),
            "01/01/80 00:00:00");
}

TEST(DetailLine, AnIsoDateHasItsYearWhole) {
  // One year inside the two-digit range and one outside it: both come out with four digits, as
  // this form has no short year.
  for (const auto& [stamp, shown] :
       {std::pair{Stamp(2026, 12, 31, 23, 59, 58), "2026-12-31 23:59:58"},
        std::pair{Stamp(1979, 2, 3, 4, 5, 6), "1979-02-03 04:05:06"}}) {
    SCOPED_TRACE(shown);
    TestProgram program;
    program.state.settings.dates = DateForm::kIso;
    ShowFirstPage(program, {{"new.txt", stamp, 5}}, {});
    EXPECT_EQ(DetailText(program.state, program.state.rows[0], Side::kLeft, 200),
              std::string("new.txt  5 bytes  ") + shown + "  file  - left only");
  }
}

// A tree row's path stays whole while the fields give way, but one wider than
// the row keeps its end, where the entry's own name is, after a "~".
TEST(DetailLine, ATreePathWiderThanTheRowKeepsItsEnd) {
  TestProgram program;
  std::string accents;
  // Each of these letters is two bytes but one cell, so the path has 129 bytes and 99 cells. A
  // width counted in bytes would cut the path too early or split a letter.
  for (int i = 0; i < 30; ++i) accents += "\u00e9";
  const std::string path = std::string(60, 'd') + "/" + accents + "/end.txt";
  ShowFirstPage(program, {{path, kDay, 5}}, {});
  program.state.comparison.SetTreeView(true);
  // One cell for the "~" leaves 79 for the end of the path: 40 of the 60 "d", the slash, 30
  // accents and the 8 of "/end.txt".
  EXPECT_EQ(DetailText(program.state, program.state.rows[0], Side::kLeft, 80),
            "~" + std::string(40, 'd') + "/" + accents + "/end.txt");
  // Path 99, size 9 and comparison 13 make exactly 121; one cell less and the size gives way,
  // while the path stays whole.
  EXPECT_EQ(DetailText(program.state, program.state.rows[0], Side::kLeft, 121),
            path + "  5 bytes  - left only");
  EXPECT_EQ(DetailText(program.state, program.state.rows[0], Side::kLeft, 120),
            path + "  - left only");
}

// Row 22 at 80 x 25: the detail line follows the bar, leaves with it, and a
// box that covers it gives it back.
TEST(DetailLine, FollowsTheBarAndComesBackFromUnderABox) {
  TestProgram program;
  ProgramState& state = program.state;
  ShowFirstPage(program, {{"A.TXT", kDay, 7}, {"B.TXT", kDay, 1}},
                {{"A.TXT", kDay, 24}});
  ScreenBar selection;
  // Each press goes through the same key handling as in the program, so the row is read as the
  // handler left it.
  const auto press = [&](TestKey code) { HandleKey(state, program.platform, selection, code); };
  // The bar is not on yet; F5 turns it on here and off again at the end, and the row must be blank
  // in both states.
  EXPECT_EQ(program.Row(22), std::string(80, ' '));
  press(key::kF5);
  // The first 16 cells are name and size with their blanks; the other 3 are the month and its
  // slash.
  EXPECT_EQ(program.Row(22).substr(0, 19), "A.TXT  7 bytes  " + DateText(state.left[1]).substr(0, 3));
  EXPECT_NE(program.Row(22).find("file  - same date, 7 and 24 bytes"), std::string::npos)
      << program.Row(22);
  press(key::kRight);
  // The bar moved to the other side of the same row, so the size is now that of the right file.
  EXPECT_EQ(program.Row(22).substr(0, 16), "A.TXT  24 bytes ");
  press(key::kLeft);
  press(key::kDown);
  EXPECT_NE(program.Row(22).find("B.TXT  1 byte"), std::string::npos) << program.Row(22);
  EXPECT_NE(program.Row(22).find("- left only"), std::string::npos);
  const std::string shown = program.Row(22);
  // Delete asks first (Safety is on), and N keeps the file.
  program.keyboard.Raw('N');
  // The answer was queued before this, since the handler reads it before it returns. The row must
  // then be the same as before the question covered it.
  press('D');
  EXPECT_EQ(program.Row(22), shown);
  press(key::kF5);
  EXPECT_EQ(program.Row(22), std::string(80, ' '));
}

}  // namespace
}  // namespace sidewise::testing
