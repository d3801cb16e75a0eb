/*
 * Prints one directory list page by page, in the order that the report kind selects. The kind is
 * turned into a sort key, which picks both the title and the order of the entries. A line count
 * drives the paging: zero means that the next entry must print a heading first.
 */
#include "printing/directory_report.h"

#include <string>

#include "dirmodel/orders.h"
#include "printing/printout.h"
#include "printing/report_lines.h"

namespace sidewise {

namespace {

constexpr int kHeadingLines = 5;
constexpr int kLastLineOfPage = 58;
constexpr std::uint8_t kEntryIndent = 19;
constexpr std::uint16_t kHeadingIndent = 20;
constexpr const char* kColumnHeading = "FILE NAME      DATE     TIME     SIZE";

// The orders repeat in threes: kinds 2 and 5 both give (kind - 1) % 3 = 1, the date order.
SortKey KeyOfKind(int kind) {
  switch ((kind - 1) % 3) {
    case 1: return SortKey::kStamp;
    case 2: return SortKey::kSize;
    default: return SortKey::kName;
  }
}

const char* TitleOfKey(SortKey key) {
  switch (key) {
    case SortKey::kStamp: return "DIRECTORY, DATE ORDER OF ";
    case SortKey::kSize: return "DIRECTORY, SIZE ORDER OF ";
    case SortKey::kName: break;
  }
  return "DIRECTORY, NAME ORDER OF ";
}

}  // namespace

void DirectoryReport(const DirList& list, int kind, Printout out) {
  const SortKey key = KeyOfKind(kind);
  const std::string title = TitleOfKey(key) + PrintablePath(list.path);
  const std::string dateLine = out.DateLine();
  int page = 0;
  int lines = 0;
  // Ends a line of the page; the page is ejected once it is full.
  const auto lineDone = [&] {
    out.LineEnd();
    // The count stands at 5 after a heading and the page goes out at 59, which leaves 54 lines for
    // entries.
    if (++lines > kLastLineOfPage) {
      out.Eject();
      lines = 0;
    }
  };
  for (const Slot slot : ListInOrder(list, key)) {
    if (out.Failed()) break;
    const DirEntry& entry = list[slot];
    const bool nameAbove = !NameFitsField(entry);
    // A name on a line of its own stays on the page of its entry line.
    if (lines != 0 && nameAbove && lines == kLastLineOfPage) {
      out.Eject();
      lines = 0;
    }
    if (lines == 0) {
      PageTitleLines(out, title, dateLine, ++page);
      out.LineEnd();
      out.Indented(kColumnHeading, kHeadingIndent);
      out.LineEnd();
      lines = kHeadingLines;
    }
    if (nameAbove) {
      out.Repeat(U' ', kEntryIndent);
      out.Text(NameLine(entry));
      lineDone();
    }
    out.Repeat(U' ', kEntryIndent);
    out.Text(EntryLine(entry, out.EntryDates()));
    lineDone();
  }
  // Reached after a failed write too, so the job is still finished.
  out.Eject();
  out.Finish();
}

}  // namespace sidewise
