/*
 * Checks how a list row looks for each state of its pair: the attribute of the two halves, the two
 * divider cells between them and the bar on top. Most tests fill the two sides through
 * ShowFirstPage, change the state, call DrawList or PaintBar and read the cells back from the test
 * display. The others draw nothing: they turn a scheme's attributes into terminal looks with
 * LookOf and compare those. A change of the state shows only after the next drawing, so the order
 * of these calls matters.
 */
#include "screen/row_look.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/colour_map.h"
#include "dirmodel/marks.h"
#include "screen/view.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

constexpr std::uint8_t kNewer = kColourScheme.newerAttr;
constexpr std::uint8_t kOlder = kColourScheme.olderAttr;
constexpr std::uint8_t kNormal = kColourScheme.normalAttr;
constexpr std::uint8_t kUnlike = kColourScheme.unlikeAttr;

// An arbitrary base; the colours depend only on how far two stamps lie apart.
const std::int64_t kDay = Stamp(2024, 6, 1, 12, 0, 0);

struct LookCase {
  const char* what;
  // Added to the left stamp alone, so a negative value makes the right entry the newer one.
  std::int64_t leftApart;  // the left stamp's seconds after the right one
  std::int64_t leftSize;
  std::int64_t rightSize;
  DateTolerance tolerance;
  // Without a value nothing is kept for the pair, and the row stays as the first page drew it.
  std::optional<ContentsVerdict> compared;  // a kept comparison of the contents
  std::uint8_t leftAttr;
  std::uint8_t rightAttr;
  const char* divider;
};

TEST(RowLook, ColoursAndDividerFollowTheStateOfThePair) {
  // With the default tolerance even two seconds count as a difference.
  const DateTolerance off;
  // Accepts up to two seconds either way: 2 and -2 count as the same date, 3 doesn't.
  const DateTolerance twoSeconds{2, false};
  // Allows no slack in seconds, but stamps 3600 seconds apart count as the same date.
  const DateTolerance hourShift{0, true};
  // The plain divider, one vertical line in each of columns 40 and 41. A verdict of same or
  // different replaces both; an unreadable one leaves them.
  const char* lines = "\u2502\u2502";
  // The date decides the colours first: a pair apart by date keeps newer and older even when its
  // sizes or contents differ. The unlike colour appears only for dates that count as the same,
  // when the sizes or the compared contents differ.
  const std::vector<LookCase> cases = {
      {"same date and size", 0, 10, 10, off, std::nullopt, kNormal, kNormal, lines},
      {"same date, other size", 0, 7, 24, off, std::nullopt, kUnlike, kUnlike, lines},
      {"left newer", 60, 10, 10, off, std::nullopt, kNewer, kOlder, lines},
      {"right newer, other size: the pair colours stay", -60, 7, 24, off, std::nullopt, kOlder,
       kNewer, lines},
      {"two seconds apart", 2, 10, 10, off, std::nullopt, kNewer, kOlder, lines},
      {"two seconds apart within the tolerance", 2, 10, 10, twoSeconds, std::nullopt, kNormal,
       kNormal, lines},
      {"within the tolerance, other size", -2, 7, 24, twoSeconds, std::nullopt, kUnlike, kUnlike,
       lines},
      {"three seconds apart past the tolerance", 3, 10, 10, twoSeconds, std::nullopt, kNewer,
       kOlder, lines},
      {"an hour apart", 3600, 10, 10, off, std::nullopt, kNewer, kOlder, lines},
      {"an hour apart, the shift ignored", 3600, 10, 10, hourShift, std::nullopt, kNormal, kNormal,
       lines},
      {"compared the same", 0, 10, 10, off, ContentsVerdict::kSame, kNormal, kNormal, "=="},
      {"compared the same, dates apart: the date is noise", 60, 10, 10, off,
       ContentsVerdict::kSame, kNewer, kOlder, "=="},
      {"compared and different", 0, 10, 10, off, ContentsVerdict::kDiffer, kUnlike, kUnlike,
       "<>"},
      {"compared and different, dates apart", -60, 10, 10, off, ContentsVerdict::kDiffer, kOlder,
       kNewer, "<>"},
      {"unreadable: never compared", 0, 10, 10, off, ContentsVerdict::kUnreadable, kNormal,
       kNormal, lines},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram program;
    ProgramState& state = program.state;
    // Set before the page is shown, so that the first drawing already judges the dates by it.
    state.comparison.SetDates(c.tolerance);
    ShowFirstPage(program, {{"A.TXT", kDay + c.leftApart, c.leftSize}},
                  {{"A.TXT", kDay, c.rightSize}});
    // The result is kept for slot 1 on both sides, so the entries have to be there first. The page
    // was drawn without the result, which is why the list is drawn again.
    if (c.compared) {
      ContentsResult result;
      result.verdict = *c.compared;
      state.comparison.Results().Keep(state.left, state.right, 1, 1, result);
      DrawList(state);
    }
    // Each half is 39 cells wide, from column 1 and from column 42. The braces make the attribute
    // an int, since a uint8_t would print as a character.
    EXPECT_TRUE(program.AttrRun(1, 6, 39, c.leftAttr)) << int{program.AttrAt(1, 6)};
    EXPECT_TRUE(program.AttrRun(42, 6, 39, c.rightAttr)) << int{program.AttrAt(42, 6)};
    EXPECT_EQ(program.Text(40, 6, 2), c.divider);
    ExpectViewConsistent(program);
  }
}

TEST(RowLook, AForgottenComparisonGivesTheDividerBack) {
  TestProgram program;
  ProgramState& state = program.state;
  ShowFirstPage(program, {{"A.TXT", kDay, 10}, {"B.TXT", kDay, 10}},
                {{"A.TXT", kDay, 10}, {"B.TXT", kDay, 10}});
  ContentsResult same;
  same.verdict = ContentsVerdict::kSame;
  // Only the second pair gets a result; the first row then shows that a divider follows its own
  // pair.
  state.comparison.Results().Keep(state.left, state.right, 2, 2, same);
  DrawList(state);
  EXPECT_EQ(program.Text(40, 6, 2), "\u2502\u2502");
  EXPECT_EQ(program.Text(40, 7, 2), "==");
  // Naming one side is enough: the result of the pair goes, although the call doesn't mention the
  // left entry.
  state.comparison.Results().ForgetEntry(Side::kRight, 2);
  DrawList(state);
  EXPECT_EQ(program.Text(40, 7, 2), "\u2502\u2502");
}

TEST(RowLook, AMarkedHalfHasTheMarkedColourInEveryStateAndTheBarOnItItsOwn) {
  // Rows: equal, left newer, same date and other size, left only.
  const std::vector<EntrySpec> left = {
      {"A.TXT", kDay, 10}, {"B.TXT", kDay + 60, 10}, {"C.TXT", kDay, 7}, {"D.TXT", kDay, 5}};
  const std::vector<EntrySpec> right = {{"A.TXT", kDay, 10}, {"B.TXT", kDay, 10},
                                        {"C.TXT", kDay, 24}};
  for (const bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    TestProgram program(monochrome);
    ProgramState& state = program.state;
    // The scheme has to fit the display made above and be in the state before the first drawing,
    // or the page would show the colours of another one.
    state.colours = SchemeFor(monochrome);
    ShowFirstPage(program, left, right);
    // The colours expected on the right of rows 6 to 8. Row 9 has no right entry, hence no fourth
    // value, and the check below stops at row 8.
    const std::uint8_t unmarkedRight[] = {state.colours.normalAttr, state.colours.olderAttr,
                                          state.colours.unlikeAttr};
    // Marks the left slots alone, so the right halves show whether a mark spills over to the
    // partner.
    for (Slot slot = 1; slot <= 4; ++slot) SetMarked(state.left, slot, true);
    DrawList(state);
    for (int row = 6; row <= 9; ++row) {
      EXPECT_TRUE(program.AttrRun(1, row, 39, state.colours.markedAttr)) << "row " << row;
      if (row <= 8) {
        EXPECT_TRUE(program.AttrRun(42, row, 39, unmarkedRight[row - 6]))
            << "the partner keeps its colour, row " << row;
      }
    }
    // Row 7 has a marked left half and an unmarked right one, so it shows both kinds of bar.
    PaintBar(state, 1, 7);
    EXPECT_TRUE(program.AttrRun(1, 7, 39, state.colours.markedBarAttr));
    PaintBar(state, 42, 7);
    EXPECT_TRUE(program.AttrRun(42, 7, 39, state.colours.barAttr)) << "unmarked: the plain bar";
    // Lifting the bar has to bring back the marked colour and not the newer colour that the date
    // alone would give.
    LiftBar(state, 1, 7);
    EXPECT_TRUE(program.AttrRun(1, 7, 39, state.colours.markedAttr));
  }
}

// A marked half and the bar on it look unlike every other half and bar, on
// terminals of 16 colours, of 8 and of none.
TEST(RowLook, TheMarkedLooksDifferFromEveryOtherLookOfTheList) {
  for (const bool monochrome : {false, true}) {
    const ColourScheme& scheme = SchemeFor(monochrome);
    // The monochrome scheme is tried in its own mode only, the colour scheme with 16 and with 8
    // colours.
    const std::vector<ColourMode> modes =
        monochrome ? std::vector{ColourMode::kMonochrome}
                   : std::vector{ColourMode::kSixteen, ColourMode::kEight};
    for (const ColourMode mode : modes) {
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)));
      // Looks are compared and not attribute bytes, because two different bytes can come out alike
      // on a terminal with fewer colours.
      const TerminalLook marked = LookOf(scheme.markedAttr, mode);
      const TerminalLook markedBar = LookOf(scheme.markedBarAttr, mode);
      EXPECT_NE(marked, markedBar);
      for (const std::uint8_t other : {scheme.normalAttr, scheme.newerAttr, scheme.olderAttr,
                                       scheme.unlikeAttr, scheme.barAttr, scheme.listAttr}) {
        EXPECT_NE(LookOf(other, mode), marked) << int{other};
        EXPECT_NE(LookOf(other, mode), markedBar) << int{other};
      }
      EXPECT_FALSE(marked.hideChar);
      EXPECT_FALSE(markedBar.hideChar);
    }
  }
  EXPECT_TRUE(LookOf(kMonochromeScheme.markedAttr, ColourMode::kMonochrome).bold);
}

// Each theme's looks of a half (newer, older, unlike, one-sided, marked), of
// an empty half and of the bar on a half are all unlike each other on
// terminals of 16 colours and of 8; in the clear theme the newer and the
// older half and a one-sided half and an empty one differ by their background.
TEST(RowLook, EveryThemeTellsItsLooksApartInSixteenAndEightColours) {
  for (const Theme theme : {Theme::kClassic, Theme::kClear}) {
    const ColourScheme scheme = SchemeFor(false, theme);
    for (const ColourMode mode : {ColourMode::kSixteen, ColourMode::kEight}) {
      SCOPED_TRACE(std::string(theme == Theme::kClear ? "clear" : "classic") +
                   (mode == ColourMode::kEight ? ", 8 colours" : ", 16 colours"));
      // The names serve the failure messages. The normal colour stands for a one-sided entry here,
      // though a pair that is the same uses it too.
      const std::vector<std::pair<const char*, std::uint8_t>> looks = {
          {"newer", scheme.newerAttr},   {"older", scheme.olderAttr},
          {"unlike", scheme.unlikeAttr}, {"one-sided", scheme.normalAttr},
          {"empty", scheme.listAttr},    {"marked", scheme.markedAttr},
          {"bar", scheme.barAttr},       {"marked bar", scheme.markedBarAttr}};
      for (std::size_t i = 0; i < looks.size(); ++i) {
        EXPECT_FALSE(LookOf(looks[i].second, mode).hideChar) << looks[i].first;
        // Starts after i, so no look meets itself and each pair is compared once: 8 looks make 28
        // pairs.
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
          EXPECT_NE(LookOf(looks[i].second, mode), LookOf(looks[j].second, mode))
              << looks[i].first << " and " << looks[j].first;
        }
      }
      // Two looks can differ by the foreground alone, which satisfies the loop above; here the
      // backgrounds have to differ as well.
      if (theme == Theme::kClear) {
        EXPECT_NE(LookOf(scheme.newerAttr, mode).background,
                  LookOf(scheme.olderAttr, mode).background);
        EXPECT_NE(LookOf(scheme.normalAttr, mode).background,
                  LookOf(scheme.listAttr, mode).background);
      }
    }
  }
  EXPECT_EQ(SchemeFor(true, Theme::kClear).newerAttr, kMonochromeScheme.newerAttr)
      << "a monochrome screen has one scheme for both themes";
}

// The clear theme's colours on the rows: the halves of a pair apart by date,
// and the bar on them, as the render draws them.
TEST(RowLook, TheClearThemeDrawsThePairsInItsColours) {
  TestProgram program;
  ProgramState& state = program.state;
  state.colours = SchemeFor(false, Theme::kClear);
  // Row 6 gets a pair with the left entry 60 seconds newer, row 7 the same date with sizes 7 and
  // 24, and row 8 a left entry without a partner, whose empty right half takes the list colour.
  ShowFirstPage(program, {{"A.TXT", kDay + 60, 10}, {"B.TXT", kDay, 7}, {"C.TXT", kDay, 1}},
                {{"A.TXT", kDay, 10}, {"B.TXT", kDay, 24}});
  EXPECT_TRUE(program.AttrRun(1, 6, 39, kClearScheme.newerAttr));
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kClearScheme.olderAttr));
  EXPECT_TRUE(program.AttrRun(1, 7, 39, kClearScheme.unlikeAttr));
  EXPECT_TRUE(program.AttrRun(1, 8, 39, kClearScheme.normalAttr));
  EXPECT_TRUE(program.AttrRun(42, 8, 39, kClearScheme.listAttr));
  ExpectViewConsistent(program);
  // The bar goes on the older half of row 6, so all 39 cells have to change from the older colour
  // to that of the bar.
  PaintBar(state, 42, 6);
  EXPECT_TRUE(program.AttrRun(42, 6, 39, kClearScheme.barAttr));
}

TEST(RowLook, MonochromeShowsAnUnlikePairBoldAndUnderlined) {
  const TerminalLook look = LookOf(kMonochromeScheme.unlikeAttr, ColourMode::kMonochrome);
  EXPECT_TRUE(look.bold);
  EXPECT_TRUE(look.underline);
  EXPECT_FALSE(look.reverse);
  // Unlike every other role of a pair or an entry.
  for (const std::uint8_t other :
       {kMonochromeScheme.normalAttr, kMonochromeScheme.newerAttr, kMonochromeScheme.olderAttr,
        kMonochromeScheme.barAttr, kMonochromeScheme.listAttr}) {
    // This loop and the next compare the bytes of a scheme and not the looks a terminal makes of
    // them.
    EXPECT_NE(other, kMonochromeScheme.unlikeAttr);
  }
  for (const std::uint8_t other : {kColourScheme.normalAttr, kColourScheme.newerAttr,
                                   kColourScheme.olderAttr, kColourScheme.barAttr,
                                   kColourScheme.listAttr}) {
    EXPECT_NE(other, kColourScheme.unlikeAttr);
  }
}

}  // namespace
}  // namespace sidewise::testing
