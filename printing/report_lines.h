#pragma once
// Pieces shared by the printed reports: the page number text, the entry line
// and its lower-case variant, and the date line of the run.

#include <string>

#include "dirmodel/dir_list.h"
#include "screen/program_state.h"

namespace sidewise {

// The seconds that every report gives a printed character, set at each page head.
inline constexpr std::uint8_t kReportTimeout = 10;

// The entry line of a report, the size in full.
[[nodiscard]] std::string EntryLine(const DirEntry& entry);
// The same line with the letters of the name part in lower case.
[[nodiscard]] std::string MarkedEntryLine(const DirEntry& entry);

// The date line for a report starting now, in the language of COUNTRY.
[[nodiscard]] std::string ReportDateLine(const ProgramState& state, Platform& platform);

// A path as it may go to the printer: no control characters.
[[nodiscard]] std::string PrintablePath(const std::string& path);

}  // namespace sidewise
