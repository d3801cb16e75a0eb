/*
 * Draws text, boxes and saved blocks of cells on the display, and runs a one-line edit field on
 * top of them. Positions count from 1 within an area that may be a shifted part of the display;
 * Get and Put check them and add the shift, and the drawing methods go through these two.
 * WriteText moves the cursor and uses the current attribute, while PutText and the box methods
 * take a place and an attribute and leave the cursor alone. Several operations report their
 * outcome in lastStatus. EditField keeps its text in a Field and writes it back when a key ends
 * the input.
 */
#include "screen/screen.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "platform/event_reader.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {

// Box characters by line style: top left, top right, bottom left, bottom
// right, horizontal, vertical.
struct BoxChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Any style letter but D or d means a single line. The codes are CP437 and have to pass through
// PutCp437 to become Unicode cells.
BoxChars BoxCharsFor(char horizontalStyle, char verticalStyle) {
  const bool doubleH = horizontalStyle == 'D' || horizontalStyle == 'd';
  const bool doubleV = verticalStyle == 'D' || verticalStyle == 'd';
  if (!doubleH && !doubleV) return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
  if (!doubleH && doubleV) return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};
  if (doubleH && !doubleV) return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
  return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
}

// Measures columns of the screen, not bytes, so padding lines up for text beyond ASCII.
int Length(const std::string& text) { return static_cast<int>(CellWidth(text)); }

}  // namespace

int Screen::Columns() const {
  // An area size of 0 means no limit of its own, and the display's current grid is asked on each
  // call, so a resize takes effect without further work here.
  return area_.columns > 0 ? area_.columns : display_.GridSize().columns;
}

int Screen::Rows() const { return area_.rows > 0 ? area_.rows : display_.GridSize().rows; }

Cell Screen::Get(int column, int row) const {
  // The check uses the area's own coordinates, before the shift. A cell outside reads as a default
  // Cell, so callers can read a block that hangs over the edge.
  if (!ColumnOnScreen(column) || !RowOnScreen(row)) return Cell{};
  return display_.Get(column + area_.columnShift, row + area_.rowShift);
}

void Screen::Put(int column, int row, Cell cell) {
  if (!ColumnOnScreen(column) || !RowOnScreen(row)) return;
  display_.Put(column + area_.columnShift, row + area_.rowShift, cell);
}

void Screen::PlaceCursor() {
  display_.PlaceCursor(cursorColumn_ + area_.columnShift, cursorRow_ + area_.rowShift,
                       cursorVisible_);
}

void Screen::MoveCursor(int column, int row) {
  // A place off the screen is ignored as a whole: the cursor keeps both its old column and its old
  // row.
  if (!ColumnOnScreen(column) || !RowOnScreen(row)) return;
  cursorColumn_ = column;
  cursorRow_ = row;
  PlaceCursor();
}

void Screen::Advance() {
  // May leave the cursor on the row below the last one; nothing scrolls. WriteText therefore tests
  // the row before it writes a character and before it places the cursor.
  if (++cursorColumn_ > Columns()) {
    cursorColumn_ = 1;
    ++cursorRow_;
  }
}

void Screen::WriteText(std::string_view text) {
  const std::u32string cells = CellChars(text);
  Cell cell;
  int atColumn = 0;  // the cell that marks join, 0 before the first
  int atRow = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    char32_t ch = cells[i];
    if (JoinsCell(ch)) {
      // The joined cell is kept in `cell`, so a further mark adds to it; the whole cell is then
      // put again at the place where it was first written.
      if (atColumn != 0 && JoinMark(cell, ch)) Put(atColumn, atRow, cell);
      continue;
    }
    if (!RowOnScreen(cursorRow_)) break;
    // A character of two columns with one cell left in the row shows as "?".
    const bool wideCut = i + 1 < cells.size() && cells[i + 1] == kWideTail && cursorColumn_ == Columns();
    if (wideCut) {
      ch = U'?';
    } else if (ch == kWideTail && cursorColumn_ == 1) {
      continue;  // the tail of the "?" above
    }
    cell = Cell{ch, currentAttr_};
    // After a cut wide character the place is cleared, so that marks meant for that character do
    // not join the "?".
    atColumn = wideCut ? 0 : cursorColumn_;
    atRow = cursorRow_;
    // The bottom right cell is left as it was, though the cursor still advances. On 80 x 25 a
    // character due at column 80 of row 25 is dropped, the cursor goes to row 26 and the next
    // character ends the loop.
    if (!(cursorRow_ == Rows() && cursorColumn_ == Columns())) Put(cursorColumn_, cursorRow_, cell);
    Advance();
  }
  if (RowOnScreen(cursorRow_)) PlaceCursor();
}

void Screen::WriteNumber(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  // Numbers are aligned to the right and never cut: 42 in a width of 5 gets three blanks in front,
  // while 123456 is written with all six digits.
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  WriteText(text);
}

void Screen::SetTextColours(int foreground, int background) {
  // The foreground keeps four bits and the background three: foreground 7 on background 1 gives
  // 0x17, and a background of 9 is reduced to 1.
  currentAttr_ = static_cast<std::uint8_t>(((background & 0x07) << 4) | (foreground & 0x0F));
}

void Screen::ClearScreen() {
  for (int row = 1; row <= Rows(); ++row) {
    for (int column = 1; column <= Columns(); ++column) {
      // Put reaches the bottom right cell too, which WriteText leaves out.
      Put(column, row, Cell{U' ', currentAttr_});
    }
  }
  MoveCursor(1, 1);
}

void Screen::ShowCursor(bool visible) {
  cursorVisible_ = visible;
  PlaceCursor();
}

void Screen::PaintAttr(int column, int row, int count, std::uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    if (!RowOnScreen(row)) return;
    Cell cell = Get(column, row);
    cell.attr = attr;
    Put(column, row, cell);
    // The run wraps to the next row: on 80 columns, four cells from column 79 are 79 and 80, then
    // 1 and 2 of the row below.
    if (++column > Columns()) {
      column = 1;
      ++row;
    }
  }
}

void Screen::ReadCells(CellBuffer& buffer, int column, int row, int width, int height) const {
  // A size that does not fit the screen leaves the buffer with its earlier contents, not empty.
  if (width < 1 || width > Columns() || height < 1 || height > Rows()) return;
  buffer.clear();
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width; ++c) buffer.push_back(Get(c, r));
  }
}

void Screen::SaveAndClear(CellBuffer& buffer, int column, int row, int width, int height,
                          std::uint8_t attr) {
  buffer.clear();
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width; ++c) {
      // Cells off the screen are saved as well, so the buffer holds width times height cells, row
      // by row. RestoreCells relies on this and needs the same width to put them back in place.
      buffer.push_back(Get(c, r));
      Put(c, r, Cell{U' ', attr});
    }
  }
}

void Screen::RestoreCells(const CellBuffer& buffer, int column, int row, int width, int height) {
  std::size_t i = 0;
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width; ++c) {
      // The index moves on even when Put drops a cell off the screen, which keeps the later cells
      // aligned. A buffer that is too short leaves the remaining cells untouched.
      if (i < buffer.size()) Put(c, r, buffer[i++]);
    }
  }
}

void Screen::PutCells(int column, int row, std::span<const Cell> cells) {
  for (const Cell& cell : cells) Put(column++, row, cell);
}

void Screen::ScrollWindow(int direction, int lines, int left, int top, int right, int bottom,
                          std::uint8_t attr) {
  const int height = bottom - top + 1;
  const Cell blank{U' ', attr};
  // Screen rows and columns are one more than the window's 0-based corners.
  auto copyRow = [&](int from, int to) {
    for (int c = left; c <= right; ++c) Put(c + 1, to + 1, Get(c + 1, from + 1));
  };
  auto blankRow = [&](int r) {
    for (int c = left; c <= right; ++c) Put(c + 1, r + 1, blank);
  };
  // A count of zero or less, or one that covers the window, blanks the whole window.
  if (lines <= 0 || lines >= height) {
    for (int r = top; r <= bottom; ++r) blankRow(r);
    return;
  }
  if (direction == kScrollUp) {
    // The rows are copied in the order that reads a row before it is overwritten, which is why
    // scrolling down runs from the bottom. With top 2, bottom 6 and two lines, up copies rows 4,
    // 5, 6 to 2, 3, 4 and blanks 5 and 6.
    for (int r = top; r + lines <= bottom; ++r) copyRow(r + lines, r);
    for (int r = bottom - lines + 1; r <= bottom; ++r) blankRow(r);
  } else {
    for (int r = bottom; r - lines >= top; --r) copyRow(r - lines, r);
    for (int r = top; r < top + lines; ++r) blankRow(r);
  }
}

void Screen::PutCp437(int column, int row, std::uint8_t code, std::uint8_t attr) {
  Put(column, row, Cell{Cp437ToUnicode(code), attr});
}

void Screen::PutText(int column, int row, std::u32string_view text, std::uint8_t attr) {
  Cell cell;
  int at = 0;  // the column of the cell that marks join, 0 before the first
  for (const char32_t ch : text) {
    if (JoinsCell(ch)) {
      if (at != 0 && JoinMark(cell, ch)) Put(at, row, cell);
      continue;
    }
    cell = Cell{ch, attr};
    // There is no wrapping: the column keeps counting past the right edge, where Put drops the
    // cells.
    at = column++;
    Put(at, row, cell);
  }
}

void Screen::DrawBox(char horizontalStyle, char verticalStyle, int column, int row, int width,
                     int height, std::uint8_t attr) {
  const BoxChars box = BoxCharsFor(horizontalStyle, verticalStyle);
  // The status is set ahead of each test, so an early return leaves the number of the step that
  // failed. What was drawn by then stays: 3 leaves just the top left corner, 4 the whole top edge.
  // A box that hangs over the edge is clipped and still ends with 0.
  lastStatus = 1;
  if (!RowOnScreen(row)) return;
  lastStatus = 2;
  if (!ColumnOnScreen(column)) return;
  lastStatus = 3;
  PutCp437(column, row, box.topLeft, attr);
  if (width < 2 || width > Columns()) return;
  lastStatus = 4;
  for (int c = column + 1; c < column + width - 1; ++c) PutCp437(c, row, box.horizontal, attr);
  const int right = column + width - 1;
  PutCp437(right, row, box.topRight, attr);
  if (height < 2 || height > Rows()) return;
  lastStatus = 0;
  const int bottom = row + height - 1;
  for (int r = row + 1; r < bottom; ++r) PutCp437(right, r, box.vertical, attr);
  PutCp437(right, bottom, box.bottomRight, attr);
  for (int r = row + 1; r < bottom; ++r) PutCp437(column, r, box.vertical, attr);
  PutCp437(column, bottom, box.bottomLeft, attr);
  for (int c = column + 1; c < right; ++c) PutCp437(c, bottom, box.horizontal, attr);
}

void Screen::WriteCentred(std::string_view text, int column, int row, int width,
                          std::uint8_t padAttr, std::uint8_t textAttr) {
  const std::u32string chars = CellChars(text);
  const int cells = static_cast<int>(CellCount(chars));
  int gap = width - cells;
  lastStatus = 0;
  // Text wider than the field is not cut: it starts at `column` and runs on past the field, with
  // status 1 as the sign.
  if (gap < 0) {
    lastStatus = 1;
    gap = 0;
  }
  // An odd gap puts the extra blank on the right: 5 cells in a width of 10 get 2 before and 3
  // after.
  const int left = gap / 2;
  const int right = gap - left;
  int c = column;
  for (int i = 0; i < left; ++i) Put(c++, row, Cell{U' ', padAttr});
  PutText(c, row, chars, textAttr);
  c += cells;
  for (int i = 0; i < right; ++i) Put(c++, row, Cell{U' ', padAttr});
}

namespace {
void Pad(Screen& screen, std::string& text, char fill, int width, bool before) {
  const int length = Length(text);
  // Text that already fills the width also counts as not padded: it stays as it is and the status
  // is 1.
  if (width < 1 || width > 255 || length >= width) {
    screen.lastStatus = 1;
    return;
  }
  const std::string padding(static_cast<std::size_t>(width - length), fill);
  text = before ? padding + text : text + padding;
  screen.lastStatus = 0;
}
}  // namespace

void PadLeft(Screen& screen, std::string& text, char fill, int width) {
  Pad(screen, text, fill, width, true);
}

void PadRight(Screen& screen, std::string& text, char fill, int width) {
  Pad(screen, text, fill, width, false);
}

namespace {

enum class FieldKey : std::uint8_t {
  kEnd, kBackDelete, kDelete, kLeft, kRight, kWordLeft, kWordRight
};

// The keys of an edit field; a character that is no control is typed.
constexpr std::array kFieldKeymap{
    KeyRow<FieldKey>{Chord::Named(KeyName::kEnter), FieldKey::kEnd, "take the text"},
    KeyRow<FieldKey>{Chord::Named(KeyName::kBackspace), FieldKey::kBackDelete,
                     "delete the character before the cursor"},
    KeyRow<FieldKey>{Chord::Named(KeyName::kDel), FieldKey::kDelete,
                     "delete the character at the cursor"},
    KeyRow<FieldKey>{Chord::Named(KeyName::kLeft), FieldKey::kLeft, "a character left"},
    KeyRow<FieldKey>{Chord::Named(KeyName::kRight), FieldKey::kRight, "a character right"},
    KeyRow<FieldKey>{Chord::Named(KeyName::kCtrlLeft), FieldKey::kWordLeft, "a word left"},
    KeyRow<FieldKey>{Chord::Named(KeyName::kCtrlRight), FieldKey::kWordRight, "a word right"},
};

// How a character of the field shows in its cell: as itself when it takes one
// column, else as "?" (it stays in the text as typed).
char32_t Shown(char32_t ch) { return ShowsAsOneColumn(ch) ? ch : U'?'; }

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

// The field editor's text and position p (1 = the first character). A field
// with a byte limit scrolls: its cells show the text from position `first`.
struct Field {
  Screen& screen;
  std::u32string text;
  int column;
  int row;
  std::uint8_t attr;
  int width;
  int p;
  std::size_t maxBytes;  // 0: at most `width` characters, no scrolling
  int first = 1;

  [[nodiscard]] bool Scrolls() const { return maxBytes > 0; }
  [[nodiscard]] int Length() const { return static_cast<int>(text.size()); }
  // A fixed field has no cell after its last one, so the cursor stops on position `width`. A
  // scrolling field lets it go one past the text.
  [[nodiscard]] bool OnLastCell() const { return !Scrolls() && p >= width; }
  [[nodiscard]] char32_t At(int position) const {
    return text[static_cast<std::size_t>(position - 1)];
  }
  [[nodiscard]] int CursorColumn() const { return column + p - first; }
  [[nodiscard]] bool Full(char32_t ch) const {
    if (!Scrolls()) return Length() >= width;
    // The limit counts UTF-8 bytes, not characters: with a limit of 10 and 9 bytes in the text, a
    // character of two bytes is refused.
    return EncodeUtf8(text).size() + EncodeUtf8(std::u32string(1, ch)).size() > maxBytes;
  }

  // Writes the characters from position `from` to the end, and `blanks` blanks after.
  void Redraw(int from, int blanks) {
    // Takes position 1 to be in the first cell, which holds for a field that does not scroll; a
    // scrolling one is repainted by Show instead.
    for (int i = from; i <= Length(); ++i) {
      screen.PutText(column + i - 1, row, std::u32string(1, Shown(At(i))), attr);
    }
    screen.PutText(column + Length(), row, std::u32string(static_cast<std::size_t>(blanks), U' '),
                   attr);
  }

  // A scrolling field: brings the cursor into the cells, keeping them full
  // where the text allows, and writes every cell.
  void Show() {
    // Slides the window back when the text has shrunk, with one cell spare for the cursor after
    // the last character. With a width of 10 and 12 characters `first` is at most 4, so the cells
    // show positions 4 to 13.
    first = std::min(first, std::max(1, Length() + 2 - width));
    if (p < first) first = p;
    if (p >= first + width) first = p - width + 1;
    for (int i = 0; i < width; ++i) {
      const int position = first + i;
      const char32_t ch = position <= Length() ? Shown(At(position)) : U' ';
      screen.PutText(column + i, row, std::u32string(1, ch), attr);
    }
  }

  void Insert(char32_t ch) {
    if (Full(ch)) {
      // A field that scrolls does not show that it is full: the bell says so.
      if (Scrolls()) screen.display().Bell();
      return;
    }
    text.insert(static_cast<std::size_t>(p - 1), 1, ch);
    if (Scrolls()) {
      // Nothing is drawn here; EditField calls Show before it waits for the next key.
      ++p;
      return;
    }
    Redraw(p, 0);
    p = std::min(p + 1, width);
  }

  void Delete() {
    if (p > Length()) return;
    text.erase(static_cast<std::size_t>(p - 1), 1);
    // The blank wipes the cell of the old last character, which has moved one to the left.
    if (!Scrolls()) Redraw(p, 1);
  }

  // Skips blanks and then the word before them, ending on its first character: in "ab cd",
  // position 6 goes to 4 and position 4 to 1.
  void WordLeft() {
    if (p == 1) return;
    int k = p - 1;
    while (k >= 1 && At(k) == U' ') --k;
    while (k >= 1 && At(k) != U' ') --k;
    p = k + 1;
  }

  void WordRight() {
    if (OnLastCell() || p > Length()) return;
    for (int q = p + 1; q <= Length(); ++q) {
      // The stop is the blank right after a word, not the start of the next word. In "ab cd",
      // position 1 goes to 3, and from there, with no blank left, the cursor goes behind the text.
      if (At(q) == U' ' && At(q - 1) != U' ') {
        p = q;
        return;
      }
    }
    p = !Scrolls() && Length() == width ? Length() : Length() + 1;
  }

  // Acts on a key of the keymap but Enter, which ends the field.
  void Act(FieldKey key) {
    switch (key) {
      case FieldKey::kBackDelete:
        if (p > 1) {
          --p;
          Delete();
        }
        break;
      case FieldKey::kDelete: Delete(); break;
      case FieldKey::kLeft: if (p > 1) --p; break;
      case FieldKey::kRight:
        if (!OnLastCell() && Length() > 0 && p <= Length()) ++p;
        break;
      case FieldKey::kWordLeft: WordLeft(); break;
      case FieldKey::kWordRight: WordRight(); break;
      case FieldKey::kEnd: break;
    }
  }
};

char32_t ApplyCase(char32_t ch, char caseMode) {
  // Changes ASCII letters alone; any other mode letter leaves the character as typed.
  if ((caseMode == 'U' || caseMode == 'u') && ch >= U'a' && ch <= U'z') return ch - 32;
  if ((caseMode == 'L' || caseMode == 'l') && ch >= U'A' && ch <= U'Z') return ch + 32;
  return ch;
}

int Finish(Screen& screen, Field& field, std::string& text, int status) {
  // The caller's text is replaced on a stop key just as on Enter, so the status is what tells the
  // two apart.
  text = EncodeUtf8(field.text);
  screen.ShowCursor(false);
  screen.lastStatus = static_cast<std::uint8_t>(status);
  return status;
}

}  // namespace

int EditField(Screen& screen, EventSource& events, std::string& text, int column, int row,
              std::uint8_t attr, int width, int start, const FieldOptions& options) {
  // For the returns before any key is read: the caller's text and the cursor's visibility stay as
  // they were.
  const auto done = [&screen](int status) {
    screen.lastStatus = static_cast<std::uint8_t>(status);
    return status;
  };
  if (row == 0 || column == 0 || width == 0) return done(kFieldEnter);
  Field field{screen, DecodeUtf8(text), column, row, attr, width, start, options.maxBytes};
  if (field.Scrolls() ? text.size() > options.maxBytes : field.Length() > width) {
    return done(kFieldTooLong);
  }
  field.p = std::min(start, field.Length() + 1);
  if (field.Scrolls()) {
    // Puts the cursor in the last cell when the text before it is wider than the field: position
    // 13 in a width of 10 starts the cells at 4.
    field.first = std::max(1, field.p - width + 1);
  } else if (column + field.p - 1 > column + width - 1) {
    return done(kFieldEnter);
  }

  screen.ShowCursor(true);
  for (bool firstKey = true;; firstKey = false) {
    // The caller shows the text at first; a scrolling field shows it afterwards,
    // and at first too when it holds text (asked again, it may have scrolled).
    if (field.Scrolls() && (!firstKey || !field.text.empty())) field.Show();
    screen.MoveCursor(field.CursorColumn(), row);
    const InputEvent read = WaitKey(events);
    if (read.kind == EventKind::kResize && options.onResize) {
      // The field keeps its column and row, so the callback has to leave the field at the same
      // place. It must also redraw a fixed field's text, since the loop repaints just a scrolling
      // one.
      options.onResize();
      firstKey = false;
      continue;
    }
    // Stop keys are tested before the keymap, so a caller can take over a key that the field would
    // otherwise act on.
    if (std::ranges::any_of(options.stopKeys,
                            [&read](const Chord& stop) { return stop.Matches(read); })) {
      return Finish(screen, field, text, kFieldStopKey);
    }
    if (const auto* bound = FindKey(kFieldKeymap, read)) {
      if (bound->action == FieldKey::kEnd) return Finish(screen, field, text, kFieldEnter);
      field.Act(bound->action);
      continue;
    }
    if (read.kind == EventKind::kCharacter && !read.ctrl && !IsControl(read.character)) {
      // The case is applied to typed characters alone; the text the field started with keeps its
      // own.
      field.Insert(ApplyCase(read.character, options.caseMode));
    }
  }
}

}  // namespace sidewise
