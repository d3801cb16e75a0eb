#include "app/detail_line.h"

#include <algorithm>
#include <limits>

#include "app/kind_text.h"
#include "app/marks.h"
#include "ui/message_texts.h"
#include "platform/utf8.h"
#include "screen/row_look.h"
#include "screen/view.h"

namespace sidewise {

std::string Counted(std::uint64_t count, std::string_view unit) {
  std::string text = std::to_string(count) + " " + std::string(unit);
  if (count != 1) text += "s";
  return text;
}

namespace {

std::string FailureText(MessageCode failure) {
  const std::string_view text = TextOfCode(failure);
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
    if (named == 0 && count == 0) continue;
    ++named;
    if (count != 0) {
      if (!text.empty()) text += ' ';
      text += Counted(count, unit.name);
    }
    if (named == 2) break;
  }
  return text.empty() ? "0 seconds" : text;
}

std::string ComparisonText(const ProgramState& state, const PairedRow& row) {
  if (row.right == kNoEntry) return "left only";
  if (row.left == kNoEntry) return "right only";
  const DirEntry& left = state.left[row.left];
  const DirEntry& right = state.right[row.right];
  const ContentsResult* known = state.comparisons.Find(state.left, state.right, row.left, row.right);
  if (known != nullptr && known->verdict == ContentsVerdict::kUnreadable) {
    return std::string(known->unreadable == Side::kLeft ? "left" : "right") +
           " file unreadable: " + FailureText(known->failure);
  }
  std::string dates;
  if (!SameDate(left, right, state.settings.dates)) {
    dates = std::string(EntrySeconds(left) > EntrySeconds(right) ? "left" : "right") +
            " newer by " + SpanText(SecondsApart(left, right));
  }
  const auto withDates = [&](std::string text) {
    return dates.empty() ? text : dates + ", " + text;
  };
  switch (StateOf(state, row)) {
    case RowState::kFileAndDirectory:
      return withDates(UnlikeKindsText(left, right));
    case RowState::kSameContents: return withDates(SameContentsText(left, right));
    case RowState::kContentsDiffer:
      return "same date, " + ContentsDifferText(left, right, known->differAt);
    case RowState::kSizeDiffers:
      return "same date, " + WithThousands(left.size) + " and " + WithThousands(right.size) +
             " bytes";
    case RowState::kEqual: return "same date and size";
    default: break;
  }
  // Dates apart: what else is known of the pair.
  if (known != nullptr && known->verdict == ContentsVerdict::kDiffer) {
    return dates + ", " + ContentsDifferText(left, right, known->differAt);
  }
  if (left.size != right.size && !attr::IsDirectory(left.attr)) {
    return dates + ", " + WithThousands(left.size) + " and " + WithThousands(right.size) +
           " bytes";
  }
  return dates;
}

namespace {

// The entry's name and the rest of its detail in `cells` cells: the name
// gives way, down to a few cells, and "~" says it was cut. A tree row's path
// is what its row cannot show: it stays whole, and the rest gives way at the
// end of the row; a path wider than the row keeps its end, after a "~".
std::string NameBeforeRest(const std::string& name, const std::string& rest, int cells,
                           bool keepName) {
  const std::size_t restCells = CellWidth(rest);
  const std::size_t width = cells > 0 ? static_cast<std::size_t>(cells) : 0;
  const std::size_t nameRoom = width > restCells ? width - restCells : 0;
  if (keepName && CellWidth(name) > width && width > 1) {
    return "~" + FitCellsFromEnd(name, width - 1).first;
  }
  if (CellWidth(name) <= nameRoom || keepName) return name + rest;
  const std::size_t kept = nameRoom > 9 ? nameRoom - 1 : 8;
  if (CellWidth(name) <= kept + 1) return name + rest;  // short: whole, the rest cut instead
  return FitCells(name, kept).first + "~" + rest;
}

}  // namespace

std::string DetailText(const ProgramState& state, const PairedRow& row, Side side, int cells) {
  const Slot slot = row.Of(side);
  if (slot == kNoEntry) return {};
  const DirEntry& entry = state.List(side)[slot];
  std::string rest;
  if (entry.link || !attr::IsDirectory(entry.attr)) {
    rest += "  " + WithThousands(entry.size) + " bytes";
  }
  rest += "  " + DateText(entry) + " " + TimeText(entry) + "  " + KindText(state.List(side), entry) +
          UnreadNote(state.List(side), entry) + "  - " + ComparisonText(state, row);
  return NameBeforeRest(std::string(entry.name), rest, cells, state.treeView);
}

std::string BriefDetailText(const ProgramState& state, const PairedRow& row, Side side,
                            int cells) {
  const Slot slot = row.Of(side);
  if (slot == kNoEntry) return {};
  const std::string whole = DetailText(state, row, side, std::numeric_limits<int>::max());
  if (CellWidth(whole) <= static_cast<std::size_t>(std::max(cells, 0))) return whole;
  return NameBeforeRest(std::string(state.List(side)[slot].name),
                        "  - " + ComparisonText(state, row), cells, state.treeView);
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
  cells.resize(static_cast<std::size_t>(layout.columns), U' ');
  state.screen.PutText(1, layout.detailRow, cells, state.colours.normalAttr);
}

void ShowDetail(ProgramState& state, const Selection& selection) {
  const std::string marks = MarksText(state);
  const auto columns = static_cast<std::size_t>(state.layout.columns);
  const std::size_t marksCells = marks.empty() ? 0 : CellWidth(marks) + 2;
  const std::size_t room = columns > marksCells ? columns - marksCells : 0;
  std::string text;
  if (selection.barOn) {
    const std::size_t index = RowIndexAt(state, selection.row);
    if (index < state.rows.size()) {
      const Side side = state.layout.SideAt(selection.column);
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
