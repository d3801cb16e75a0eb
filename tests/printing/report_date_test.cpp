// The date line of the reports in the five languages that COUNTRY chooses.

#include "printing/report_date.h"

#include <gtest/gtest.h>

namespace sidewise {
namespace {

// Blanks go before the cut to three characters, leading zeros after it. "0 39" becomes "039" and
// then 39, Italian; a cut made first would leave "0 3". "0049" loses its 9 to the cut and "490"
// matches none of the codes, so both fall back to English, as the empty text does.
TEST(LanguageOfCountry, TakesThreeCharactersWithoutBlanksAndLeadingZeros) {
  const struct {
    const char* country;
    Language language;
  } cases[] = {
      {"39", Language::kItalian}, {"33", Language::kFrench},   {"49", Language::kGerman},
      {"34", Language::kSpanish}, {"44", Language::kEnglish},  {"1", Language::kEnglish},
      {"", Language::kEnglish},   {"049", Language::kGerman},  {" 4 9 ", Language::kGerman},
      {"0 39", Language::kItalian}, {"0049", Language::kEnglish},  // "004" is 4
      {"490", Language::kEnglish}, {"49x", Language::kEnglish}, {"000", Language::kEnglish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    EXPECT_EQ(LanguageOfCountry(c.country), c.language);
  }
}

TEST(DateLine, NamesTheDayAndMonthInEachLanguage) {
  // The fields run year, month, day, weekday, hour, minute, second; weekdays count from Sunday as
  // 0, so 5 is Friday.
  const DateTime friday{1990, 3, 2, 5, 14, 5, 9};
  const DateTime sunday{2007, 12, 30, 0, 0, 0, 0};
  const struct {
    Language language;
    const char* friday;
    const char* sunday;
  } cases[] = {
      {Language::kEnglish, "Friday March 02, 1990   14:05:09", "Sunday December 30, 2007   00:00:00"},
      {Language::kItalian, "Venerdi Marzo 02, 1990   14:05:09", "Domenica Dicembre 30, 2007   00:00:00"},
      {Language::kFrench, "Vendredi Mars 02, 1990   14:05:09", "Dimanche Decembre 30, 2007   00:00:00"},
      {Language::kGerman, "Freitag M\u00e4rz 02, 1990   14:05:09", "Sonntag Dezember 30, 2007   00:00:00"},
      {Language::kSpanish, "Viernes Marzo 02, 1990   14:05:09", "Domingo Diciembre 30, 2007   00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.friday);
    EXPECT_EQ(DateLine(TakeReportDate(friday, c.language)), c.friday);
    EXPECT_EQ(DateLine(TakeReportDate(sunday, c.language)), c.sunday);
  }
  // The longest names still fit the 40 characters of the line.
  const DateTime longest{2000, 9, 20, 3, 23, 59, 59};
  // Besides the two names the line takes 21 bytes, which leaves 19 for weekday and month together.
  // size() counts bytes, so a letter that UTF-8 writes in two would cost two of them.
  EXPECT_LE(DateLine(TakeReportDate(longest, Language::kSpanish)).size(), 40u);
}

}  // namespace
}  // namespace sidewise
