#pragma once
// Pieces shared by the printed reports: the title lines of a page, the entry
// line with its name as it is, the line of a name too wide for its field, and
// the date line of the run.

#include <string>

#include "dirmodel/dir_list.h"
#include "platform/clock.h"
#include "printing/printout.h"

namespace sidewise {

// The seconds that every report gives a printed character, set at each page head.
inline constexpr std::uint8_t kReportTimeout = 10;

// The cells of the name field of an entry line.
inline constexpr std::size_t kReportNameCells = 12;

// Starts a report page: sets the report's time-out and prints the title
// centred with the page number after it, the date line and a blank line.
void PageTitleLines(Printout& out, const std::string& title, const std::string& dateLine, int page);

// True when the entry's name fits its field whole; a longer one is printed on
// a line of its own above the entry line (NameLine).
[[nodiscard]] bool NameFitsField(const DirEntry& entry);

// The entry line of a report: the name padded to its field by the cells it
// takes (the field blank when the name does not fit), the date, the time and
// the size in full.
[[nodiscard]] std::string EntryLine(const DirEntry& entry,
                                    DateForm form = DateForm::kMonthDayYear);

// The entry's whole name for the line of its own.
[[nodiscard]] std::string NameLine(const DirEntry& entry);

// The date line for a report starting now, in the language of `country` (COUNTRY).
[[nodiscard]] std::string ReportDateLine(const std::string& country, Clock& clock);

// A name or a path as it may go to the printer: whole, each control character
// and each byte that is not UTF-8 a "?".
[[nodiscard]] std::string PrintablePath(std::string_view path);

}  // namespace sidewise
