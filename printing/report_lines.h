#pragma once
// Pieces shared by the printed reports: the title lines of a page, the entry
// line and its lower-case variant, and the date line of the run.

#include <string>

#include "dirmodel/dir_list.h"
#include "printing/printout.h"
#include "screen/program_state.h"

namespace sidewise {

// The seconds that every report gives a printed character, set at each page head.
inline constexpr std::uint8_t kReportTimeout = 10;

// Starts a report page: sets the report's time-out and prints the title
// centred with the page number after it, the date line and a blank line.
void PageTitleLines(ProgramState& state, Printout& out, const std::string& title,
                    const std::string& dateLine, int page);

// The entry line of a report, the size in full.
[[nodiscard]] std::string EntryLine(const DirEntry& entry);
// The same line with the letters of the name part in lower case.
[[nodiscard]] std::string MarkedEntryLine(const DirEntry& entry);

// The date line for a report starting now, in the language of COUNTRY.
[[nodiscard]] std::string ReportDateLine(const ProgramState& state, Platform& platform);

// A path as it may go to the printer: no control characters.
[[nodiscard]] std::string PrintablePath(const std::string& path);

}  // namespace sidewise
