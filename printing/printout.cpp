/*
 * Puts one lasting flag in front of the device: Text, Repeat, Indented and Centred set it at their
 * first failure, and later output calls then return at once, so a caller can print on and ask
 * Failed() when it suits. Finish runs either way and passes the flag on.
 */
#include "printing/printout.h"

#include "printing/job_end.h"
#include "printing/printer.h"
#include "printing/report_lines.h"

namespace sidewise {

void Printout::Text(std::string_view text) {
  if (failed_ || text.empty()) return;
  if (!platform_.printer.WriteDevice(text)) failed_ = true;
}

void Printout::LineEnd() { Text("\r\n"); }

void Printout::Repeat(char32_t ch, std::uint8_t count) {
  if (!failed_ && !PrintRepeat(state_, platform_, ch, count)) failed_ = true;
}

void Printout::Indented(std::string_view text, std::uint16_t indent) {
  if (!failed_ && !PrintIndented(state_, platform_, text, indent)) failed_ = true;
}

void Printout::Centred(std::string_view text, std::uint8_t width, char32_t fill) {
  if (!failed_ && !PrintCentred(state_, platform_, text, width, fill)) failed_ = true;
}

// EjectPage returns nothing, so a fault there leaves the flag unset.
void Printout::Eject() {
  if (!failed_) EjectPage(state_, platform_);
}

std::string Printout::DateLine() const {
  return ReportDateLine(state_.settings.country, platform_.clock);
}

void Printout::Finish() {
  EndPrintedJob(CanvasOf(state_, platform_), platform_.events, platform_.clock, platform_.printer,
                failed_);
}

}  // namespace sidewise
