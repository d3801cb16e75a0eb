/*
 * Builds the lines that the reports have in common. Entry and date lines come back as strings for
 * the caller to print, while PageTitleLines writes straight to the Printout, whose failure flag
 * the caller can ask for afterwards.
 */
#include "printing/report_lines.h"

#include "platform/utf8.h"
#include "printing/report_date.h"

namespace sidewise {

namespace {

// The capital letters of the code page with a small letter there too.
char32_t SmallLetter(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return ch - U'A' + U'a';
  switch (ch) {
    case U'\u00C4': return U'\u00E4';  // Ä
    case U'\u00D6': return U'\u00F6';  // Ö
    case U'\u00DC': return U'\u00FC';  // Ü
    case U'\u00D1': return U'\u00F1';  // Ñ
    case U'\u00C9': return U'\u00E9';  // É
    case U'\u00C5': return U'\u00E5';  // Å
    case U'\u00C7': return U'\u00E7';  // Ç
    case U'\u00C6': return U'\u00E6';  // Æ
    default: return ch;
  }
}

}  // namespace

std::string EntryLine(const DirEntry& entry) { return ReportRowText(entry); }

std::string MarkedEntryLine(const DirEntry& entry) {
  const std::string name = NameText(entry);
  std::u32string small = DisplayChars(name);
  // One character is replaced by exactly one, so the name keeps its length in characters and the
  // columns after it stay in line.
  for (char32_t& ch : small) ch = SmallLetter(ch);
  // The row is cut at the byte length of the unchanged name, so its text has to begin with exactly
  // what NameText returns.
  return EncodeUtf8(small) + ReportRowText(entry).substr(name.size());
}

std::string ReportDateLine(const ProgramState& state, Platform& platform) {
  return DateLine(TakeReportDate(platform.clock.Now(), LanguageOfCountry(state.settings.country)));
}

std::string PrintablePath(const std::string& path) { return EncodeUtf8(DisplayChars(path)); }

void PageTitleLines(ProgramState& state, Printout& out, const std::string& title,
                    const std::string& dateLine, int page) {
  constexpr std::uint8_t kTitleWidth = 65;
  state.printTimeout = kReportTimeout;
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
