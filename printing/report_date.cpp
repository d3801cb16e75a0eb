/*
 * Turns a COUNTRY value and a clock reading into the words of a date line. LanguageOfCountry picks
 * the language, TakeReportDate uses it as the row of the name table and copies names and padded
 * numbers into a ReportDate, and DateLine joins those in one fixed order, whatever the language.
 */
#include "printing/report_date.h"

#include <array>

#include "dirmodel/size_text.h"

namespace sidewise {

namespace {

struct NameTable {
  // Sunday has index 0, which the weekday number of the clock reading must match.
  std::array<const char*, 7> days;
  std::array<const char*, 12> months;
};

// In the order of Language.
constexpr std::array<NameTable, 5> kNames{{
    {{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"}},
    {{"Domenica", "Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi", "Sabato"},
     {"Janaio", "Febraio", "Marzo", "Aprile", "Maio", "Junio", "Julio", "Aogosto", "Setembre",
      "Octobre", "Novembre", "Dicembre"}},
    {{"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"},
     {"Janvier", "Fevrier", "Mars", "Avril", "Mai", "Juin", "Juillet", "Aout", "Septembre",
      "Octobre", "Novembre", "Decembre"}},
    {{"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
     {"Januar", "Februar", "M\u00e4rz", "April", "Mai", "Juni", "Juli", "August", "September",
      "Oktober", "November", "Dezember"}},
    {{"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"},
     {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
      "Octubre", "Noviembre", "Diciembre"}},
}};

}  // namespace

Language LanguageOfCountry(std::string_view country) {
  std::string code;
  for (const char ch : country) {
    if (ch != ' ') code += ch;
  }
  // The cut comes before the zeros go: "039" gives "39" and Italian, but "0039" is cut to "003",
  // becomes "3" and ends as English.
  code = code.substr(0, 3);
  // With nothing but zeros, or no text, the search finds no position and the erase empties the
  // code, which falls through to English.
  code.erase(0, code.find_first_not_of('0'));
  if (code == "39") return Language::kItalian;
  if (code == "33") return Language::kFrench;
  if (code == "49") return Language::kGerman;
  if (code == "34") return Language::kSpanish;
  return Language::kEnglish;
}

ReportDate TakeReportDate(const DateTime& now, Language language) {
  const NameTable& names = kNames[static_cast<std::size_t>(language)];
  const auto weekday = static_cast<std::size_t>(now.weekday % 7);
  // Months count from 1 and the table from 0: March is (3 + 11) % 12 = 2. The remainder also keeps
  // a month of 0 inside the table, as December.
  const auto month = static_cast<std::size_t>((now.month + 11) % 12);
  return ReportDate{
      names.days[weekday], names.months[month], ZeroPadded(now.day, 2), ZeroPadded(now.year, 4),
      ZeroPadded(now.hour, 2) + ":" + ZeroPadded(now.minute, 2) + ":" + ZeroPadded(now.second, 2)};
}

std::string DateLine(const ReportDate& date) {
  return date.dayName + " " + date.monthName + " " + date.day + ", " + date.year + "   " +
         date.time;
}

}  // namespace sidewise
