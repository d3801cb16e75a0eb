#pragma once
// The date and time at the head of every printed page, with the day and month
// names in the language that COUNTRY chooses.

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace sidewise {

enum class Language { kEnglish, kItalian, kFrench, kGerman, kSpanish };

// The language of a COUNTRY value: blanks removed, its first three characters,
// leading zeros dropped; 39, 33, 49 and 34 have their own, all else is English.
[[nodiscard]] Language LanguageOfCountry(std::string_view country);

// Today as a report prints it, taken once when the report starts.
struct ReportDate {
  std::string dayName;
  std::string monthName;
  std::string day;   // two digits
  std::string year;  // four digits
  std::string time;  // HH:MM:SS
};

[[nodiscard]] ReportDate TakeReportDate(const DateTime& now, Language language);

// "Friday March 02, 1990   14:05:09".
[[nodiscard]] std::string DateLine(const ReportDate& date);

}  // namespace sidewise
