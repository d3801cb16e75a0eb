#include "app/detail_line.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "app/kind_text.h"
#include "app/marks.h"
#include "platform/local_time.h"
#include "platform/utf8.h"
#include "screen/view.h"
#include "ui/message_texts.h"

namespace sidewise {

std::string Counted(std::uint64_t count, std::string_view unit) {
  std::string text = std::to_string(count) + " " + std::string(unit);
  // Adds a plain "s", for 0 as well; units with another plural, such as "directory", can't go
  // through here.
  if (count != 1) text += "s";
  return text;
}

namespace {

std::string FailureText(MessageCode failure) {
  const std::string_view text = TextOfCode(failure);
  // A code without a text still shows its number, so the reason is never blank.
  if (text.empty()) return "error " + std::to_string(failure);
  return std::string(text);
}

// A directory of a tree that could not be read says why.
std::string UnreadNote(const DirList& list, const DirEntry& entry) {
  for (const UnreadDirectory& unread : list.unread) {
    if (entry.name == unread.name) return ", not read: " + FailureText(unread.code);
  }
  return {};
}

// What differs in a pair found to differ: where, unless it was judged by
// the files' digests.
std::string DifferText(const DirEntry& left, const DirEntry& right, const ContentsResult& known) {
  if (known.byChecksum) return "checksums differ";
  return ContentsDifferText(left, right, known.differAt);
}

}  // namespace

std::string SpanText(std::uint64_t seconds) {
  struct Unit {
    std::uint64_t seconds;
    const char* name;
  };
  constexpr Unit kUnits[] = {{86400, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}};
  std::string text;
  int named = 0;
  for (const Unit& unit : kUnits) {
    const std::uint64_t count = seconds / unit.seconds;
    seconds %= unit.seconds;
    // Larger units that are zero are passed over until the first one that counts.
    if (named == 0 && count == 0) continue;
    ++named;
    if (count != 0) {
      if (!text.empty()) text += ' ';
      text += Counted(count, unit.name);
    }
    // Ends after two neighbouring units, and a zero counts as the second: 90061 seconds give "1
    // day 1 hour", but 86460 give just "1 day", the minute being dropped. Nothing is rounded up.
    if (named == 2) break;
  }
  return text.empty() ? "0 seconds" : text;
}

std::string ComparisonText(const ProgramState& state, const PairedRow& row) {
  if (row.right == kNoEntry) return "left only";
  if (row.left == kNoEntry) return "right only";
  const DirEntry& left = state.left[row.left];
  const DirEntry& right = state.right[row.right];
  const ContentsResult* known =
      state.comparison.Results().Find(state.left, state.right, row.left, row.right);
  if (known != nullptr && known->verdict == ContentsVerdict::kUnreadable) {
    return std::string(known->unreadable == Side::kLeft ? "left" : "right") +
           " file unreadable: " + FailureText(known->failure);
  }
  std::string dates;
  if (!SameDate(left, right, state.comparison.Dates())) {
    dates = std::string(EntrySeconds(left) > EntrySeconds(right) ? "left" : "right") +
            " newer by " + SpanText(SecondsApart(left, right));
  }
  const auto withDates = [&](std::string text) {
    return dates.empty() ? text : dates + ", " + text;
  };
  switch (state.comparison.StateOf(row)) {
    case RowState::kFileAndDirectory: return withDates(UnlikeKindsText(left, right));
    case RowState::kSameContents:
      return withDates(known != nullptr && known->byChecksum ? "same checksum"
                                                             : SameContentsText(left, right));
    case RowState::kContentsDiffer: return "same date, " + DifferText(left, right, *known);
    case RowState::kSizeDiffers:
      return "same date, " + WithThousands(left.size) + " and " + WithThousands(right.size) +
             " bytes";
    case RowState::kEqual: return "same date and size";
    default: break;
  }
  // Dates apart: what else is known of the pair.
  if (known != nullptr && known->verdict == ContentsVerdict::kDiffer) {
    return dates + ", " + DifferText(left, right, *known);
  }
  if (left.size != right.size && !attr::IsDirectory(left.attr)) {
    return dates + ", " + WithThousands(left.size) + " and " + WithThousands(right.size) + " bytes";
  }
  return dates;
}

namespace {

// The year in two digits where they say it alone (1980 to 2079), else whole
// in at least four.
std::string YearText(int year) {
  if (year >= 1980 && year <= 2079) return ZeroPadded(year % 100, 2);
  if (year < 0) return "-" + ZeroPadded(-static_cast<std::int64_t>(year), 4);
  return ZeroPadded(year, 4);
}

// The entry's real local date and time, to the second, whatever year it is;
// an ISO date has its year whole.
std::string StampText(const DirEntry& entry, DateForm form) {
  const DateTime local = LocalTimeOf(entry.stamp);
  const std::string date =
      form == DateForm::kMonthDayYear
          ? ZeroPadded(local.month, 2) + '/' + ZeroPadded(local.day, 2) + '/' + YearText(local.year)
          : (local.year < 0 ? "-" + ZeroPadded(-static_cast<std::int64_t>(local.year), 4)
                            : ZeroPadded(local.year, 4)) +
                '-' + ZeroPadded(local.month, 2) + '-' + ZeroPadded(local.day, 2);
  return date + ' ' +
         ZeroPadded(local.hour, 2) + ':' + ZeroPadded(local.minute, 2) + ':' + ZeroPadded(local.second, 2);
}

// When a field gives way to a line too narrow for it all: the lower first,
// whole; at kNameGivesWay the name is cut in its middle down to kShortestName
// cells; the fields above it go after that. A tree path (which its row cannot
// show) is cut last, keeping its end. A new field is one more DetailField.
constexpr int kKindGivesWay = 1;
constexpr int kDateGivesWay = 2;
constexpr int kSizeGivesWay = 3;
constexpr int kNameGivesWay = 4;
constexpr int kResultGivesWay = 5;
constexpr std::size_t kShortestName = 9;

// One field of the detail line: its text with the blanks before it.
struct DetailField {
  std::string text;
  int givesWay;
};

std::string CutName(const std::string& name, std::size_t cells, bool treePath) {
  if (CellWidth(name) <= cells) return name;
  if (treePath) return cells == 0 ? "" : "~" + FitCellsFromEnd(name, cells - 1).first;
  return MiddleCut(name, cells).first;
}

// The name and the fields in `cells` cells: fields give way whole, never cut,
// and the name is cut only once every field below it has given way.
std::string FitDetail(const std::string& name, std::vector<DetailField> fields, int cells,
                      bool treePath) {
  const std::size_t width = cells > 0 ? static_cast<std::size_t>(cells) : 0;
  const auto join = [&](const std::string& shownName) {
    std::string text = shownName;
    for (const DetailField& field : fields) text += field.text;
    return text;
  };
  for (;;) {
    std::size_t fieldCells = 0;
    int lowest = kResultGivesWay + 1;
    for (const DetailField& field : fields) {
      fieldCells += CellWidth(field.text);
      lowest = std::min(lowest, field.givesWay);
    }
    const std::size_t nameRoom = width > fieldCells ? width - fieldCells : 0;
    const std::size_t nameCells = CellWidth(name);
    if (nameCells <= nameRoom) return join(name);
    const int nameGivesWay = treePath ? kResultGivesWay : kNameGivesWay;
    if (lowest > nameGivesWay && nameRoom >= std::min(nameCells, kShortestName)) {
      return join(CutName(name, nameRoom, treePath));
    }
    if (fields.empty()) return CutName(name, width, treePath);
    std::erase_if(fields, [&](const DetailField& field) { return field.givesWay == lowest; });
  }
}

// The fields after the name, in the order they stand.
std::vector<DetailField> DetailFields(const ProgramState& state, const PairedRow& row,
                                      const DirEntry& entry, Side side) {
  std::vector<DetailField> fields;
  if (entry.link || !attr::IsDirectory(entry.attr)) {
    fields.push_back({"  " + WithThousands(entry.size) + " bytes", kSizeGivesWay});
  }
  fields.push_back({"  " + StampText(entry, state.settings.dates), kDateGivesWay});
  fields.push_back({"  " + KindText(state.List(side), entry) + UnreadNote(state.List(side), entry),
                    kKindGivesWay});
  fields.push_back({"  - " + ComparisonText(state, row), kResultGivesWay});
  return fields;
}

}  // namespace

std::string DetailText(const ProgramState& state, const PairedRow& row, Side side, int cells) {
  const Slot slot = row.Of(side);
  if (slot == kNoEntry) return {};
  const DirEntry& entry = state.List(side)[slot];
  return FitDetail(std::string(entry.name), DetailFields(state, row, entry, side), cells,
                   state.comparison.TreeView());
}

std::string BriefDetailText(const ProgramState& state, const PairedRow& row, Side side, int cells) {
  const Slot slot = row.Of(side);
  if (slot == kNoEntry) return {};
  const std::string whole = DetailText(state, row, side, std::numeric_limits<int>::max());
  if (CellWidth(whole) <= static_cast<std::size_t>(std::max(cells, 0))) return whole;
  // The row itself shows the size, date and time.
  const DirEntry& entry = state.List(side)[slot];
  std::vector<DetailField> fields = DetailFields(state, row, entry, side);
  std::erase_if(fields, [](const DetailField& field) { return field.givesWay < kNameGivesWay; });
  return FitDetail(std::string(entry.name), std::move(fields), cells, state.comparison.TreeView());
}

std::string UnreadText(const ProgramState& state) {
  const std::size_t unread = state.left.unread.size() + state.right.unread.size();
  if (unread == 0) return {};
  if (unread == 1) return "1 directory could not be read";
  return WithThousands(static_cast<std::int64_t>(unread)) + " directories could not be read";
}

void WriteDetailRow(ProgramState& state, std::string_view text) {
  const Layout& layout = state.layout;
  std::u32string cells = CellChars(FitCells(text, static_cast<std::size_t>(layout.columns)).first);
  // Filled with blanks to the full width, so that nothing of a longer earlier text stays behind.
  cells.resize(static_cast<std::size_t>(layout.columns), U' ');
  state.screen.PutText(1, layout.detailRow, cells, state.colours.normalAttr);
}

void ShowDetail(ProgramState& state) {
  const std::string marks = MarksText(state);
  const auto columns = static_cast<std::size_t>(state.layout.columns);
  const std::size_t marksCells = marks.empty() ? 0 : CellWidth(marks) + 2;
  const std::size_t room = columns > marksCells ? columns - marksCells : 0;
  std::string text;
  if (state.view.barOn) {
    const std::size_t index = state.view.cursor;
    if (index < state.rows.size()) {
      const Side side = state.view.side;
      const int cells = static_cast<int>(room);
      text = marks.empty() ? DetailText(state, state.rows[index], side, cells)
                           : BriefDetailText(state, state.rows[index], side, cells);
    }
  }
  if (!marks.empty()) {
    const auto [fitted, used] = FitCells(text, room);
    text = fitted + std::string(room - used, ' ') + "  " + marks;
  }
  WriteDetailRow(state, text);
}

}  // namespace sidewise
