#include "ui/log_view.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "dirmodel/size_text.h"
#include "platform/event_reader.h"
#include "platform/utf8.h"
#include "screen/classic_area.h"
#include "ui/message_texts.h"

namespace sidewise {

namespace {

// The keys of the journal's screen.
constexpr std::array kLogKeymap{
    KeyRow<LogKey>{Chord::Named(KeyName::kUp), LogKey::kUp, "the step above"},
    KeyRow<LogKey>{Chord::Named(KeyName::kDown), LogKey::kDown, "the step below"},
    KeyRow<LogKey>{Chord::Named(KeyName::kPgUp), LogKey::kPageUp, "the page above"},
    KeyRow<LogKey>{Chord::Named(KeyName::kPgDn), LogKey::kPageDown, "the page below"},
    KeyRow<LogKey>{Chord::Named(KeyName::kHome), LogKey::kHome, "the newest step"},
    KeyRow<LogKey>{Chord::Named(KeyName::kEnd), LogKey::kEnd, "the oldest step"},
    KeyRow<LogKey>{Chord::Named(KeyName::kEsc), LogKey::kLeave, "back to the main screen"},
    KeyRow<LogKey>{Chord::Ctrl('C'), LogKey::kLeave, "back to the main screen"},
};

// The head line and the column titles stand above the list, the bar's step
// in full and the keys below it.
constexpr int kHeadRow = 1;
constexpr int kTitlesRow = 2;
constexpr int kFirstListRow = 3;
constexpr int kRowsAroundList = 4;
constexpr std::size_t kGap = 2;         // cells between two columns
constexpr std::size_t kWhenCells = 16;  // "2027-01-31 14:05"; the bar's line adds the seconds
constexpr std::size_t kFullWhenCells = 19;
// Where the paths would get fewer cells, the other columns give way to these widths.
constexpr std::size_t kFewestPathCells = 24;
constexpr std::size_t kFewestResultCells = 11;
constexpr std::size_t kFewestBytesCells = 6;
constexpr std::size_t kFewestWhatCells = 8;
constexpr std::string_view kArrow = " -> ";
constexpr std::string_view kNothingLogged = "NO STEPS LOGGED YET";
constexpr std::string_view kKeysLine = "UP, DOWN, PGUP, PGDN, HOME, END: MOVE   ESC: BACK";

std::string_view Verb(StepKind kind) {
  switch (kind) {
    case StepKind::kMakeDirectory: return "made directory";
    case StepKind::kCopyFile: return "copied";
    case StepKind::kCopyLink: return "copied link";
    case StepKind::kReplaceFile: return "replaced";
    case StepKind::kMove: return "moved";
    case StepKind::kDeleteFile: return "deleted";
    case StepKind::kRemoveDirectory: return "removed directory";
    case StepKind::kRename: return "renamed";
    case StepKind::kRestore: return "put back";
    case StepKind::kSkip: return "left alone";
  }
  return "";
}

// The texts of one row's columns, before they are fitted.
struct RowTexts {
  std::string when;
  std::string what;
  std::string result;
  std::int64_t bytes = 0;  // 0 shows nothing
  std::string source;
  std::string target;  // empty: the source alone
};

RowTexts TextsOf(const JournalRecord& record) {
  RowTexts texts;
  if (!record.readable) {
    texts.what = "unreadable line " + WithThousands(static_cast<std::int64_t>(record.line));
    texts.source = record.file;
    return texts;
  }
  // "2027-01-31T14:05:09+01:00" shows its date and time, in the zone it was written in.
  texts.when = record.time.substr(0, kFullWhenCells);
  if (texts.when.size() > 10 && texts.when[10] == 'T') texts.when[10] = ' ';
  texts.what =
      std::string(record.operation == "undo" ? "undone: " : "") + std::string(Verb(record.kind));
  switch (record.result) {
    case StepResult::kDone: texts.result = "ok"; break;
    case StepResult::kSkipped: texts.result = "skipped"; break;
    case StepResult::kNotReached: texts.result = "not reached"; break;
    case StepResult::kFailed: {
      const std::string_view reason = TextOfCode(record.fault);
      texts.result = "failed: " + (reason.empty() ? "error " + std::to_string(record.fault)
                                                  : std::string(reason));
      break;
    }
  }
  if (!record.keptAt.empty()) texts.result += ", kept in trash";
  texts.bytes = record.bytes;
  texts.source = record.source;
  texts.target = record.target;
  return texts;
}

std::string BytesText(std::int64_t bytes) {
  return bytes > 0 ? WithThousands(bytes) : "";
}

// The widths of the columns, in cells.
struct Columns {
  std::size_t what = 4;    // "WHAT"
  std::size_t result = 6;  // "RESULT"
  std::size_t bytes = 5;   // "BYTES"
  std::size_t path = 0;
};

// The widest text of each column, the paths aside.
Columns NaturalColumns(const std::vector<RowTexts>& rows) {
  Columns columns;
  for (const RowTexts& row : rows) {
    columns.what = std::max(columns.what, CellWidth(row.what));
    columns.result = std::max(columns.result, CellWidth(row.result));
    columns.bytes = std::max(columns.bytes, BytesText(row.bytes).size());
  }
  return columns;
}

// The columns at a screen width: as wide as their texts, but that the result,
// the bytes and what was done give way, in that order, to keep the paths some room.
Columns ColumnsFor(Columns columns, std::size_t width) {
  const auto fixed = [&] {
    return kWhenCells + columns.what + columns.result + columns.bytes + 4 * kGap;
  };
  for (auto [column, fewest] :
       {std::pair{&columns.result, kFewestResultCells},
        std::pair{&columns.bytes, kFewestBytesCells}, std::pair{&columns.what, kFewestWhatCells}}) {
    if (fixed() + kFewestPathCells <= width) break;
    const std::size_t over = fixed() + kFewestPathCells - width;
    *column -= std::min(over, *column - std::min(*column, fewest));
  }
  columns.path = width > fixed() ? width - fixed() : 0;
  return columns;
}

// The text in exactly `cells` cells: cut at its end, or padded after it.
std::string Padded(std::string_view text, std::size_t cells) {
  auto [fitted, taken] = FitCells(text, cells);
  return fitted + std::string(cells - taken, ' ');
}

std::string RightAligned(std::string_view text, std::size_t cells) {
  auto [fitted, taken] = FitCells(text, cells);
  return std::string(cells - taken, ' ') + fitted;
}

// Both paths as one text, the directories they share written once:
// "/home/u/{a -> b}/notes.txt", "/home/u/a/{old.txt -> new.txt}"; the path
// alone when there is no target.
struct SharedPaths {
  std::string front;  // the directories both begin with, up to a "/"
  std::string middle;
  std::string back;  // the end both share, from a "/"
};

SharedPaths Shared(const std::string& source, const std::string& target) {
  if (target.empty()) return {"", source, ""};
  std::size_t front = 0;
  while (front < source.size() && front < target.size() && source[front] == target[front]) ++front;
  front = front == 0 ? 0 : source.rfind('/', front - 1) + 1;  // npos + 1 is 0
  const std::string_view sourceRest = std::string_view(source).substr(front);
  const std::string_view targetRest = std::string_view(target).substr(front);
  std::size_t back = 0;
  while (back < sourceRest.size() && back < targetRest.size() &&
         sourceRest[sourceRest.size() - 1 - back] == targetRest[targetRest.size() - 1 - back]) {
    ++back;
  }
  // The shared end begins at a "/" and leaves each middle a character at least.
  const std::size_t slash = sourceRest.substr(sourceRest.size() - back).find('/');
  back = slash == std::string_view::npos ? 0 : back - slash;
  if (back >= sourceRest.size() || back >= targetRest.size()) back = 0;
  std::string middle = std::string(sourceRest.substr(0, sourceRest.size() - back)) +
                       std::string(kArrow) +
                       std::string(targetRest.substr(0, targetRest.size() - back));
  if (front == 0 && back == 0) return {"", std::move(middle), ""};
  return {source.substr(0, front), "{" + middle + "}",
          std::string(sourceRest.substr(sourceRest.size() - back))};
}

// The paths in `cells` cells: whole; else the shared directories in front
// given way to "~"; else that cut in its middle.
std::string PathsText(const std::string& source, const std::string& target, std::size_t cells) {
  const SharedPaths paths = Shared(source, target);
  std::string text = paths.front + paths.middle + paths.back;
  if (CellWidth(text) > cells && !paths.front.empty()) text = "~" + paths.middle + paths.back;
  return Padded(MiddleCut(text, cells).first, cells);
}

// A size too wide for its column shows in units ("1.2M").
std::string FittedBytes(std::int64_t bytes, std::size_t cells) {
  const std::string exact = BytesText(bytes);
  return exact.size() <= cells ? exact : FittedNumber(bytes, cells);
}

std::string RowLine(const RowTexts& row, const Columns& columns) {
  const std::string gap(kGap, ' ');
  return Padded(row.when, kWhenCells) + gap + Padded(row.what, columns.what) + gap +
         Padded(row.result, columns.result) + gap +
         RightAligned(FittedBytes(row.bytes, columns.bytes), columns.bytes) + gap +
         PathsText(row.source, row.target, columns.path);
}

std::string TitleLine(const Columns& columns) {
  const std::string gap(kGap, ' ');
  return Padded("WHEN", kWhenCells) + gap + Padded("WHAT", columns.what) + gap +
         Padded("RESULT", columns.result) + gap + RightAligned("BYTES", columns.bytes) + gap +
         "PATH";
}

// The bar's step in full on its own line: the time to the second, the whole
// result, the exact bytes and the paths with all the room left.
std::string DetailLine(const RowTexts& row, std::size_t width) {
  std::string head;
  if (row.when.empty()) {
    head = row.what + " of ";
  } else {
    head = Padded(row.when, kFullWhenCells) + std::string(kGap, ' ') + row.result +
           std::string(kGap, ' ');
    if (row.bytes > 0) head += BytesText(row.bytes) + " B" + std::string(kGap, ' ');
  }
  const std::size_t used = CellWidth(head);
  return head + PathsText(row.source, row.target, width > used ? width - used : 0);
}

// Where the screen stands: the bar's record and the first record shown.
struct Place {
  std::size_t cursor = 0;
  std::size_t first = 0;
};

// The place after a key, with `shown` rows of `count` records.
Place Moved(Place place, LogKey key, std::size_t count, std::size_t shown) {
  if (count == 0) return {};
  const std::size_t last = count - 1;
  switch (key) {
    case LogKey::kUp: place.cursor -= std::min<std::size_t>(place.cursor, 1); break;
    case LogKey::kDown: place.cursor = std::min(last, place.cursor + 1); break;
    case LogKey::kPageUp:
      place.cursor -= std::min(place.cursor, shown);
      place.first -= std::min(place.first, shown);
      break;
    case LogKey::kPageDown:
      place.cursor = std::min(last, place.cursor + shown);
      place.first += shown;
      break;
    case LogKey::kHome: place.cursor = 0; break;
    case LogKey::kEnd: place.cursor = last; break;
    case LogKey::kLeave: break;
  }
  return place;
}

// The place with the bar in the window, and the window full where the records allow.
Place Shown(Place place, std::size_t count, std::size_t shown) {
  if (count == 0 || shown == 0) return {std::min(place.cursor, count), 0};
  place.cursor = std::min(place.cursor, count - 1);
  const std::size_t lastFirst = count > shown ? count - shown : 0;
  place.first = std::min(place.first, lastFirst);
  if (place.cursor < place.first) place.first = place.cursor;
  if (place.cursor >= place.first + shown) place.first = place.cursor - shown + 1;
  return place;
}

struct LogScreen {
  const Canvas& canvas;
  std::string_view path;
  std::vector<RowTexts> rows;
  std::size_t unreadable = 0;
  Columns natural;  // the columns' widths with room enough

  [[nodiscard]] int Width() const { return canvas.screen.Columns(); }
  [[nodiscard]] int Height() const { return canvas.screen.Rows(); }
  [[nodiscard]] int DetailRow() const { return Height() - 1; }
  [[nodiscard]] std::size_t ListRows() const {
    return static_cast<std::size_t>(std::max(0, Height() - kRowsAroundList));
  }

  void Line(int row, const std::string& text, std::uint8_t attr) const {
    std::u32string cells = CellChars(text);
    ResizeCells(cells, static_cast<std::size_t>(Width()));
    canvas.screen.PutText(1, row, cells, attr);
  }

  [[nodiscard]] std::string HeadText() const {
    std::string head = "JOURNAL";
    if (!rows.empty()) {
      const std::size_t steps = rows.size() - unreadable;
      head += ": " + WithThousands(static_cast<std::int64_t>(steps)) +
              (steps == 1 ? " STEP" : " STEPS");
      if (unreadable > 0) {
        head += ", " + WithThousands(static_cast<std::int64_t>(unreadable)) + " UNREADABLE";
      }
      head += ", NEWEST FIRST";
    }
    head += "  ";
    const auto width = static_cast<std::size_t>(Width());
    const std::size_t room = width > CellWidth(head) ? width - CellWidth(head) : 0;
    return head + MiddleCut(path, room).first;
  }

  void Draw(const Place& place) const {
    const auto width = static_cast<std::size_t>(Width());
    const ColourScheme& colours = canvas.colours;
    Line(kHeadRow, HeadText(), colours.warningAttr);
    const Columns columns = ColumnsFor(natural, width);
    Line(kTitlesRow, TitleLine(columns), colours.normalAttr);
    const std::size_t shown = ListRows();
    for (std::size_t i = 0; i < shown; ++i) {
      const int row = kFirstListRow + static_cast<int>(i);
      const std::size_t index = place.first + i;
      if (index >= rows.size()) {
        Line(row, "", colours.normalAttr);
        continue;
      }
      Line(row, RowLine(rows[index], columns),
           index == place.cursor ? colours.barAttr : colours.normalAttr);
    }
    if (rows.empty() && shown > 0) {
      canvas.screen.WriteCentred(kNothingLogged, 1, kFirstListRow + static_cast<int>(shown / 2),
                                 Width(), colours.normalAttr, colours.normalAttr);
    }
    Line(DetailRow(), rows.empty() ? "" : DetailLine(rows[place.cursor], width),
         colours.normalAttr);
    std::string keys(kKeysLine);
    if (!rows.empty()) {
      const std::string at = "STEP " + WithThousands(static_cast<std::int64_t>(place.cursor + 1)) +
                             " OF " + WithThousands(static_cast<std::int64_t>(rows.size()));
      const std::size_t used = keys.size() + kGap + at.size();
      if (used <= width) keys += std::string(width - used + kGap, ' ') + at;
    }
    Line(Height(), keys, colours.warningAttr);
    canvas.Flush();
  }
};

}  // namespace

std::span<const KeyRow<LogKey>> LogViewKeymap() {
  return kLogKeymap;
}

void ShowJournal(const Canvas& canvas, EventSource& events, std::span<const JournalRecord> records,
                 std::string_view path) {
  WholeScreen whole(canvas.screen);
  LogScreen screen{canvas, path, {}, 0, {}};
  screen.rows.reserve(records.size());
  for (const JournalRecord& record : records) {
    screen.rows.push_back(TextsOf(record));
    if (!record.readable) ++screen.unreadable;
  }
  screen.natural = NaturalColumns(screen.rows);
  Display& display = canvas.screen.display();
  Place place;
  for (;;) {
    place = Shown(place, records.size(), screen.ListRows());
    screen.Draw(place);
    const InputEvent event = WaitKey(events);
    if (event.kind == EventKind::kResize) {
      display.ResizeGrid(display.Size());
      continue;
    }
    if (event.kind == EventKind::kWheel) {
      // Three steps a notch, as Up and Down move the bar.
      for (int k = 0; k < std::abs(event.WheelRows()); ++k) {
        place = Moved(place, event.WheelRows() < 0 ? LogKey::kUp : LogKey::kDown, records.size(),
                      screen.ListRows());
      }
      continue;
    }
    const KeyRow<LogKey>* row = FindKey(kLogKeymap, event);
    if (row == nullptr) continue;
    if (row->action == LogKey::kLeave) return;
    place = Moved(place, row->action, records.size(), screen.ListRows());
  }
}

}  // namespace sidewise
