/*
 * Draws the difference view onto the screen and finds the runs of differing bytes for a binary
 * pair. Both kinds of pair share a frame of two head rows and two foot rows, with the list between
 * them. A text line is first turned into cells that remember their byte, then cut to the visible
 * part, drawn, and painted again where characters differ or cannot show. A hex row comes straight
 * from the bytes at its offset. Nothing is kept between calls: the window's top, shift, current
 * change and message decide what appears, and rows are blanked to their full width so that no
 * older text stays.
 */
#include "ui/diff_view_draw.h"

#include <algorithm>
#include <cstdio>

#include "dirmodel/size_text.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {

// Rows 1 and 2 hold the head. DiffListRows takes off these two and the two foot rows, so the three
// must change together.
constexpr int kFirstDiffRow = 3;
constexpr std::size_t kTabStop = 8;

// The cells of a line as the editor shows it (tabs to every 8th column, "?"
// for an invalid byte or a control), each with the offset of its byte and
// whether it is such a "?" standing for what cannot show.
struct LineCells {
  std::u32string chars;                 // as CellChars gives them: marks after their cell
  // This list and `standIn` have the same length, one entry for each cell. `chars` can be longer,
  // because a combining mark adds a character but no cell.
  std::vector<std::size_t> byteOfCell;  // per cell
  std::vector<bool> standIn;            // per cell
};

std::u32string Divider() { return std::u32string(1, Cp437ToUnicode(0xB3)); }

// The tail of a wide character counts as a cell of its own, so a wide character takes two cells
// and both point to the same byte.
bool StartsCell(char32_t ch) { return ch == kWideTail || !JoinsCell(ch); }

LineCells CellsOfLine(std::string_view line) {
  LineCells cells;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t next = NextCluster(line, at);
    const std::string_view cluster = line.substr(at, next - at);
    if (line[at] == '\t') {
      const std::size_t column = cells.byteOfCell.size();
      // A tab fills up to the next stop: at column 5 it gives 3 blanks, at column 8 a full 8. The
      // column is counted in cells of the whole line, before any sideways scroll.
      const std::size_t blanks = kTabStop - column % kTabStop;
      cells.chars.append(blanks, U' ');
      // Each blank points to the tab's own byte, so a changed tab is marked over its whole gap.
      cells.byteOfCell.insert(cells.byteOfCell.end(), blanks, at);
      cells.standIn.insert(cells.standIn.end(), blanks, false);
    } else {
      for (const char32_t ch : CellChars(cluster)) {
        if (StartsCell(ch)) {
          cells.byteOfCell.push_back(at);
          cells.standIn.push_back(ch == U'?' && cluster != "?");
        }
        cells.chars.push_back(ch);
      }
    }
    at = next;
  }
  return cells;
}

// The cells from `shift` on, `width` of them, and which of them are a "?"
// standing in: as in the editor, a wide character cut at either edge shows
// as one.
struct Visible {
  std::u32string chars;
  std::vector<bool> standIn;
};

Visible VisibleCells(const LineCells& cells, std::size_t shift, std::size_t width) {
  Visible shown;
  const std::u32string& chars = cells.chars;
  std::size_t cell = 0;
  std::size_t taken = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t ch = chars[i];
    const bool starts = StartsCell(ch);
    // The number goes up when a new cell starts, so marks keep the number of the cell they belong
    // to.
    if (starts && i > 0) ++cell;
    // Cells left of the shift are skipped. Once the width is full the next new cell ends the walk,
    // but marks that belong to the last cell are still let through.
    if (cell < shift || (starts && taken == width)) {
      if (cell >= shift) break;
      continue;
    }
    if (!starts) {
      // The marks of a cut wide character go with it.
      if (!shown.chars.empty() && !shown.standIn.back()) shown.chars.push_back(ch);
      continue;
    }
    // A tail in the first place has lost its head to the left of the edge.
    const bool cutHead = ch == kWideTail && taken == 0;
    // A head in the last place has no room for its tail: with a width of 10 and 9 cells taken, it
    // shows as "?" and the row keeps its width.
    const bool cutTail = taken + 1 == width && i + 1 < chars.size() && chars[i + 1] == kWideTail;
    shown.chars.push_back(cutHead || cutTail ? U'?' : ch);
    shown.standIn.push_back(cutHead || cutTail || cells.standIn[cell]);
    ++taken;
  }
  ResizeCells(shown.chars, width);
  // DrawHalf reads an entry for each column of the width, also past the end of a short line.
  shown.standIn.resize(width, false);
  return shown;
}

// Swaps the foreground and background of an attribute, as the editor shows a "?".
std::uint8_t Reversed(std::uint8_t attr) {
  // The two halves of the byte change places: 0x1F becomes 0xF1.
  return static_cast<std::uint8_t>(((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F));
}

void PutRow(Screen& screen, int column, int row, const std::string& text, std::size_t width,
            std::uint8_t attr) {
  const auto [fitted, used] = FitCells(text, width);
  // The blanks after the text overwrite what stood there before, so an empty text clears the whole
  // width.
  screen.PutText(column, row, CellChars(fitted + std::string(width - used, ' ')), attr);
}

std::size_t Digits(std::size_t value) {
  // Starts at one, because 0 is written with a digit too; 1234 gives 4.
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// The head rows: the pair's name and what differs, then each file's path over its half.
void DrawHead(const Canvas& canvas, const DiffFiles& files, const std::string& summary,
              int halfWidth, Side side) {
  Screen& screen = canvas.screen;
  const auto width = static_cast<std::size_t>(screen.Columns());
  PutRow(screen, 1, 1, " " + files.name + ": " + summary, width, canvas.colours.barAttr);
  // A long path is cut in its middle, so that its directory's start and the name show.
  const auto left = static_cast<std::size_t>(halfWidth);
  // The divider takes one column. On 80 columns the left half is 39 wide, the divider stands in
  // column 40 and the right half has 40 columns from 41 on.
  const std::size_t right = width - left - 1;
  const ColourScheme& colours = canvas.colours;
  // The path gets one cell less than its half, for the blank before it. The bar's colour marks the
  // side whose file E edits.
  PutRow(screen, 1, 2, " " + MiddleCut(files.leftPath, left - 1).first, left,
         side == Side::kLeft ? colours.barAttr : colours.normalAttr);
  screen.PutText(halfWidth + 1, 2, Divider(), colours.normalAttr);
  PutRow(screen, halfWidth + 2, 2, " " + MiddleCut(files.rightPath, right - 1).first, right,
         side == Side::kRight ? colours.barAttr : colours.normalAttr);
}

void DrawFoot(const Canvas& canvas, const std::string& detail) {
  Screen& screen = canvas.screen;
  const int rows = screen.Rows();
  const auto width = static_cast<std::size_t>(screen.Columns());
  // The detail row is written even when there is nothing to say, which clears the last message.
  PutRow(screen, 1, rows - 1, " " + detail, width, canvas.colours.normalAttr);
  PutRow(screen, 1, rows, " " + std::string(kDiffKeyLine), width, canvas.colours.normalAttr);
}

// One half of a text row: the line number and the line, or the blank band.
struct Half {
  int column = 1;
  std::size_t width = 0;
  std::size_t digits = 1;
};

void DrawHalf(const Canvas& canvas, const TextDifference& difference, Side side,
              const DiffRow& row, int screenRow, const Half& half, const DiffWindow& window,
              bool current) {
  Screen& screen = canvas.screen;
  const ColourScheme& colours = canvas.colours;
  const std::size_t line = side == Side::kLeft ? row.left : row.right;
  // The number and one blank come off the half: 39 columns with 3 digits leave 35 for the text,
  // which begins in the half's fifth column.
  const std::size_t textWidth = half.width - half.digits - 1;
  const int textColumn = half.column + static_cast<int>(half.digits) + 1;
  // The other side alone has a line here. The band covers the number's place as well, and there is
  // no line to read.
  if (line == DiffRow::kNoLine) {
    PutRow(screen, half.column, screenRow, "", half.width, colours.listAttr);
    return;
  }
  const std::uint8_t attr = row.kind == RowKind::kEqual ? colours.normalAttr : colours.unlikeAttr;
  std::string number = std::to_string(line + 1);
  // `digits` comes from the longer of the two files, so no line number is wider and the
  // subtraction cannot go below zero.
  number.insert(0, half.digits - number.size(), ' ');
  // Of the current change only the line numbers are lit, so that the marks inside its lines stay
  // readable.
  PutRow(screen, half.column, screenRow, number + " ", half.digits + 1,
         current ? colours.barAttr : colours.normalAttr);
  const std::string_view text = difference.LineText(side, line);
  const LineCells cells = CellsOfLine(text);
  const Visible visible = VisibleCells(cells, window.shift, textWidth);
  screen.PutText(textColumn, screenRow, visible.chars, attr);
  // A changed line's differing characters are marked; a "?" standing in is reversed.
  ChangedSpan span{text.size(), 0, 0};
  // The span starts out empty, from the end of the text to the end, so rows that are not of the
  // changed kind get no marks.
  std::size_t end = text.size();
  if (row.kind == RowKind::kChanged) {
    // Both sides share the start and have a tail each. With a start of 3 and tails of 3, a line of
    // 7 bytes has byte 3 marked, and one of 8 bytes has bytes 3 and 4.
    span = ChangedSpanOf(difference.LineText(Side::kLeft, row.left),
                         difference.LineText(Side::kRight, row.right));
    end = text.size() - (side == Side::kLeft ? span.leftTail : span.rightTail);
  }
  for (std::size_t k = 0; k < textWidth; ++k) {
    const std::size_t cell = window.shift + k;
    const bool onText = cell < cells.byteOfCell.size();
    // The test goes by bytes and not by cells, so both cells of a wide character are marked
    // together. Cells past the end of the line belong to no byte and are not marked.
    const bool marked = onText && cells.byteOfCell[cell] >= span.from && cells.byteOfCell[cell] < end;
    const std::uint8_t shown = marked ? colours.barAttr : attr;
    if (marked || visible.standIn[k]) {
      screen.PaintAttr(textColumn + static_cast<int>(k), screenRow, 1,
                       visible.standIn[k] ? Reversed(shown) : shown);
    }
  }
}

std::string Hex(std::int64_t value, int digits) {
  char buffer[24];
  // The digits are a least width filled with zeros: 10 with 2 digits gives "0A". The buffer has
  // room for the 16 digits of the largest value.
  std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

// The runs come in rising order and never touch, with an equal byte between neighbours. Bytes are
// compared place by place, so one inserted byte can make much of what follows differ.
std::vector<ByteRun> DifferingRuns(const std::string& left, const std::string& right) {
  std::vector<ByteRun> runs;
  const std::size_t common = std::min(left.size(), right.size());
  std::size_t at = 0;
  while (at < common) {
    if (left[at] == right[at]) {
      ++at;
      continue;
    }
    const std::size_t from = at;
    while (at < common && left[at] != right[at]) ++at;
    runs.push_back(ByteRun{static_cast<std::int64_t>(from), static_cast<std::int64_t>(at - from)});
  }
  const std::size_t longer = std::max(left.size(), right.size());
  if (longer > common) {
    // The longer file's rest differs too, and joins a run that reaches the end of the shorter one.
    // "abcd" and "aXYZef" give one run at 1 of length 5; "abcd" and "aXYdef" give one at 1 of
    // length 2 and one at 4 of length 2.
    if (!runs.empty() && runs.back().offset + runs.back().length == static_cast<std::int64_t>(common)) {
      runs.back().length += static_cast<std::int64_t>(longer - common);
    } else {
      runs.push_back(ByteRun{static_cast<std::int64_t>(common),
                             static_cast<std::int64_t>(longer - common)});
    }
  }
  return runs;
}

// Zero or less on a terminal of four rows or fewer; the drawing loops then draw no list row.
int DiffListRows(int screenRows) { return screenRows - 4; }

// With an offset of eight digits, 16 bytes a row end exactly in column 140, and 8 bytes a row end
// in column 76. RowCount and RowOf in the view use the same number, so scrolling and drawing
// agree.
std::size_t HexBytesPerRow(int screenColumns) { return screenColumns >= 140 ? 16 : 8; }

void DrawTextDifference(const Canvas& canvas, const DiffFiles& files,
                        const TextDifference& difference, const DiffWindow& window) {
  Screen& screen = canvas.screen;
  const int width = screen.Columns();
  const int halfWidth = (width - 1) / 2;
  DrawHead(canvas, files, difference.Summary(), halfWidth, window.side);
  // Both halves use the width of the larger line count, so that their texts begin at the same
  // distance from the edge.
  const std::size_t digits = std::max(Digits(difference.Lines(Side::kLeft).size()),
                                      Digits(difference.Lines(Side::kRight).size()));
  const Half left{1, static_cast<std::size_t>(halfWidth), digits};
  const Half right{halfWidth + 2, static_cast<std::size_t>(width - halfWidth - 1), digits};
  const std::vector<DiffRow>& rows = difference.Rows();
  for (int i = 0; i < DiffListRows(screen.Rows()); ++i) {
    const int screenRow = kFirstDiffRow + i;
    const std::size_t index = window.top + static_cast<std::size_t>(i);
    screen.PutText(halfWidth + 1, screenRow, Divider(), canvas.colours.normalAttr);
    // Past the last row both halves are cleared, in case the text was longer or stood higher
    // before.
    if (index >= rows.size()) {
      PutRow(screen, 1, screenRow, "", left.width, canvas.colours.normalAttr);
      PutRow(screen, right.column, screenRow, "", right.width, canvas.colours.normalAttr);
      continue;
    }
    const DiffRow& row = rows[index];
    // The row's change number is used only on rows that differ, so an equal row is never lit.
    const bool current = row.kind != RowKind::kEqual && row.change == window.current;
    DrawHalf(canvas, difference, Side::kLeft, row, screenRow, left, window, current);
    DrawHalf(canvas, difference, Side::kRight, row, screenRow, right, window, current);
  }
  std::string detail = window.message;
  // A message takes the place of the count until it is cleared. The count is shown from 1, while
  // the window holds it from 0.
  if (detail.empty() && !difference.Changes().empty()) {
    detail = "change " + WithThousands(static_cast<std::int64_t>(window.current + 1)) + " of " +
             WithThousands(static_cast<std::int64_t>(difference.Changes().size()));
  }
  DrawFoot(canvas, detail);
}

void DrawHexDifference(const Canvas& canvas, const DiffFiles& files,
                       const std::vector<ByteRun>& runs, const DiffWindow& window) {
  Screen& screen = canvas.screen;
  const ColourScheme& colours = canvas.colours;
  const int width = screen.Columns();
  const int halfWidth = (width - 1) / 2;
  // Bytes are told from 1 in the words, so a difference in the very first byte reads "byte 1". The
  // offsets at the left of the rows count from 0, in hex.
  const std::string summary =
      runs.empty() ? "binary, no differences"
                   : "binary, first difference at byte " + WithThousands(runs.front().offset + 1);
  DrawHead(canvas, files, summary, halfWidth, window.side);
  const std::size_t perRow = HexBytesPerRow(width);
  const std::size_t longer = std::max(files.left.size(), files.right.size());
  // Eight hex digits reach up to 0xFFFFFFFF; longer files get twelve on each row, so the columns
  // stay in line.
  const int offsetDigits = longer > 0xFFFFFFFFULL ? 12 : 8;
  // A byte takes four cells: two digits, a blank and its character in the block after the digits.
  // Eight bytes take 32.
  const int sideWidth = static_cast<int>(perRow) * 4;
  for (int i = 0; i < DiffListRows(screen.Rows()); ++i) {
    const int screenRow = kFirstDiffRow + i;
    PutRow(screen, 1, screenRow, "", static_cast<std::size_t>(width), colours.normalAttr);
    const std::size_t first = (window.top + static_cast<std::size_t>(i)) * perRow;
    // Goes on instead of stopping, so that the rows below are cleared as well.
    if (first >= longer) continue;
    PutRow(screen, 1, screenRow, Hex(static_cast<std::int64_t>(first), offsetDigits),
           static_cast<std::size_t>(offsetDigits), colours.normalAttr);
    const int leftColumn = offsetDigits + 2;
    const int divider = leftColumn + sideWidth;
    screen.PutText(divider + 1, screenRow, Divider(), colours.normalAttr);
    for (const Side side : {Side::kLeft, Side::kRight}) {
      const std::string& bytes = side == Side::kLeft ? files.left : files.right;
      const std::string& other = side == Side::kLeft ? files.right : files.left;
      // With eight offset digits and 8 bytes a row, the left digits begin in column 10 and their
      // characters in column 34, the divider stands in column 43 and the right digits begin in
      // column 45.
      const int column = side == Side::kLeft ? leftColumn : divider + 3;
      for (std::size_t k = 0; k < perRow; ++k) {
        const std::size_t at = first + k;
        const int hexColumn = column + static_cast<int>(k) * 3;
        const int charColumn = column + static_cast<int>(perRow) * 3 + static_cast<int>(k);
        if (at >= bytes.size()) {
          // Where one file has ended and the other goes on, the missing bytes show as a band. Past
          // the end of both, the cleared row stays as it is.
          if (at < other.size()) {
            screen.PutText(hexColumn, screenRow, U"  ", colours.listAttr);
            screen.PutText(charColumn, screenRow, U" ", colours.listAttr);
          }
          continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // The length is tested first, so the other file is not read past its end.
        const bool differs = at >= other.size() || other[at] != bytes[at];
        const std::uint8_t attr = differs ? colours.unlikeAttr : colours.normalAttr;
        PutRow(screen, hexColumn, screenRow, Hex(byte, 2), 2, attr);
        // Printable ASCII shows as it is and the rest as a dot. The unsigned byte matters: as a
        // signed char, 0x80 and above would be negative.
        const char shown = byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
        PutRow(screen, charColumn, screenRow, std::string(1, shown), 1, attr);
      }
    }
  }
  std::string detail = window.message;
  if (detail.empty() && !runs.empty()) {
    detail = "difference " + WithThousands(static_cast<std::int64_t>(window.current + 1)) +
             " of " + WithThousands(static_cast<std::int64_t>(runs.size())) + " at byte " +
             WithThousands(runs[window.current].offset + 1);
  }
  DrawFoot(canvas, detail);
}

}  // namespace sidewise
