/*
 * Builds report lines as strings, measuring names in screen cells, and sends only the page head to
 * the printer itself. EntryLine asks NameFitsField, so a caller that uses the same test knows when
 * the field stays blank and NameLine is needed.
 */
#include "printing/report_lines.h"

#include "platform/utf8.h"
#include "printing/report_date.h"

namespace sidewise {

namespace {

constexpr std::size_t kSizeCells = 8;

// Counts bytes, which are cells for the digits it gets; a number longer than the width comes back
// uncut and lengthens the line.
std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

bool NameFitsField(const DirEntry& entry) {
  return CellWidth(entry.name) <= kReportNameCells;
}

std::string EntryLine(const DirEntry& entry, DateForm form) {
  std::string field(kReportNameCells, ' ');
  if (NameFitsField(entry)) {
    const auto [text, used] = FitCells(entry.name, kReportNameCells);
    field = text + std::string(kReportNameCells - used, ' ');
  }
  return field + ' ' + DateText(entry, form) + ' ' + TimeText(entry) + ' ' +
         RightAligned(std::to_string(entry.size), kSizeCells);
}

std::string NameLine(const DirEntry& entry) {
  return PrintablePath(entry.name.View());
}

std::string ReportDateLine(const std::string& country, Clock& clock) {
  return DateLine(TakeReportDate(clock.Now(), LanguageOfCountry(country)));
}

std::string PrintablePath(std::string_view path) {
  // The limit is the path's own width, so nothing is cut for length.
  return FitCells(path, CellWidth(path)).first;
}

void PageTitleLines(Printout& out, const std::string& title, const std::string& dateLine,
                    int page) {
  // After 5 blanks, 65 cells make PAGE start in column 71.
  constexpr std::uint8_t kTitleWidth = 65;
  out.SetTimeout(kReportTimeout);
  out.Text("     ");
  out.Centred(title, kTitleWidth);
  out.Text("PAGE " + std::to_string(page));
  out.LineEnd();
  out.Text("     ");
  out.Centred(dateLine, kTitleWidth);
  out.LineEnd();
  out.LineEnd();
}

}  // namespace sidewise
