#include "platform/terminal/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {

using keychar::kEsc;
constexpr int kPollMilliseconds = 10;
constexpr int kEscapeDelayMilliseconds = 25;
constexpr int kCellUnits = 8;  // mouse driver units to a cell
constexpr int kLongestSequence = 32;

// ncursesw writes UTF-8 only in a UTF-8 locale. A process started without one
// (LANG unset, or naming a locale that is not installed) still talks to a
// UTF-8 terminal nearly always, so it falls back to C.UTF-8.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const std::string codeset = nl_langinfo(CODESET);
  if (codeset != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool NoColorAsked() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

bool IsString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(std::intptr_t{-1});
}

// A full screen needs cursor addressing and clearing: without them (a "dumb"
// terminal) every row would run onto one line and keys would act unseen.
bool CanAddressTheScreen() {
  return IsString(tigetstr("cup")) && IsString(tigetstr("clear"));
}

// Binds the terminal's own capability and the usual spellings to `code`,
// replacing what ncurses bound (its code for these keys varies from run to run).
void BindAlways(const char* capability, std::initializer_list<const char*> sequences, int code) {
  if (const char* own = tigetstr(capability); IsString(own)) define_key(own, code);
  for (const char* sequence : sequences) define_key(sequence, code);
}

// Binds the spellings that xterm, tmux and rxvt use when TERM names another
// terminal, where the terminal's description leaves them free.
void BindIfFree(std::initializer_list<const char*> sequences, int code) {
  for (const char* sequence : sequences) {
    if (key_defined(sequence) == 0) define_key(sequence, code);
  }
}

void BindKeySequences() {
  BindAlways("kLFT5", {"\033[1;5D", "\033[5D", "\033Od"}, kCtrlLeftKey);
  BindAlways("kRIT5", {"\033[1;5C", "\033[5C", "\033Oc"}, kCtrlRightKey);
  BindAlways("kNXT5", {"\033[6;5~", "\033[6^"}, kCtrlPgDnKey);
  BindAlways("kPRV5", {"\033[5;5~", "\033[5^"}, kCtrlPgUpKey);
  BindIfFree({"\033[1~", "\033[7~", "\033[H", "\033OH"}, KEY_HOME);
  BindIfFree({"\033[4~", "\033[8~", "\033[F", "\033OF"}, KEY_END);
  BindIfFree({"\033[A", "\033OA"}, KEY_UP);
  BindIfFree({"\033[B", "\033OB"}, KEY_DOWN);
  BindIfFree({"\033[C", "\033OC"}, KEY_RIGHT);
  BindIfFree({"\033[D", "\033OD"}, KEY_LEFT);
  BindIfFree({"\033[2~"}, KEY_IC);
  BindIfFree({"\033[3~"}, KEY_DC);
  BindIfFree({"\033[5~"}, KEY_PPAGE);
  BindIfFree({"\033[6~"}, KEY_NPAGE);
  BindIfFree({"\033OP", "\033[11~", "\033[[A"}, KEY_F(1));
  BindIfFree({"\033OQ", "\033[12~", "\033[[B"}, KEY_F(2));
  BindIfFree({"\033OR", "\033[13~", "\033[[C"}, KEY_F(3));
  BindIfFree({"\033OS", "\033[14~", "\033[[D"}, KEY_F(4));
  BindIfFree({"\033[15~", "\033[[E"}, KEY_F(5));
  BindIfFree({"\033[17~"}, KEY_F(6));
  BindIfFree({"\033[18~"}, KEY_F(7));
  BindIfFree({"\033[19~"}, KEY_F(8));
  BindIfFree({"\033[20~"}, KEY_F(9));
  BindIfFree({"\033[21~"}, KEY_F(10));
  BindIfFree({"\033[23~"}, KEY_F(11));
  BindIfFree({"\033[24~"}, KEY_F(12));
}

// Writes a sequence that ncurses does not know, after everything ncurses has
// sent so far (ncurses flushes its own output at the end of each call).
void WriteNow(std::string_view sequence) {
  std::fflush(stdout);
  std::size_t sent = 0;
  while (sent < sequence.size()) {
    const ssize_t count = write(STDOUT_FILENO, sequence.data() + sent, sequence.size() - sent);
    if (count <= 0) return;
    sent += static_cast<std::size_t>(count);
  }
}

attr_t VideoAttributes(const TerminalLook& look) {
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.underline) attrs |= A_UNDERLINE;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.blink) attrs |= A_BLINK;
  return attrs;
}

// The driver keeps the pointer inside its range and reports text-mode
// positions as whole cells.
int Snap(int units, int lowest, int highest) {
  const int kept = std::clamp(units, lowest, std::max(lowest, highest));
  return kept / kCellUnits * kCellUnits;
}

}  // namespace

Terminal::Terminal(bool wantMouse) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  UseUtf8Locale();
  MarkTerminalTaken();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    MarkTerminalGivenBack();
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type \"") +
                             (type != nullptr ? type : "") + "\"");
  }
  set_term(screen_);
  if (!CanAddressTheScreen()) {
    const std::string type = termname();
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    MarkTerminalGivenBack();
    throw std::runtime_error("cannot use the terminal type \"" + type +
                             "\": it cannot place the cursor and clear the screen");
  }
  active_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Without this ncurses abandons a refresh while input waits, and the screen
  // would lag behind the keys.
  typeahead(-1);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMilliseconds);
  BindKeySequences();
  SetUpColours();
  if (wantMouse) SetUpMouse();
  ShowCursor(false);
}

Terminal::~Terminal() {
  Restore();
}

void Terminal::SetUpColours() {
  colourMode_ = ColourMode::kMonochrome;
  if (NoColorAsked() || !has_colors()) return;
  start_color();
  if (COLORS >= 16 && COLOR_PAIRS > PairsUsed(ColourMode::kSixteen)) {
    colourMode_ = ColourMode::kSixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS > PairsUsed(ColourMode::kEight)) {
    colourMode_ = ColourMode::kEight;
  } else {
    return;
  }
  for (int attr = 0; attr < 0x80; ++attr) {
    const TerminalLook look = LookOf(static_cast<std::uint8_t>(attr), colourMode_);
    init_pair(static_cast<short>(look.pair), static_cast<short>(look.foreground),
              static_cast<short>(look.background));
  }
}

// Clicks are left out of the mask: ncurses would merge a press and a release
// into one click and the release count would miss it.
void Terminal::SetUpMouse() {
  const mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | REPORT_MOUSE_POSITION;
  const mmask_t got = mousemask(wanted, nullptr);
  mouseinterval(0);
  if (has_mouse() && (got & wanted) == wanted) {
    mouse_ = true;
    // ncurses asks only for clicks and drags; motion without a button is ours.
    WriteNow("\033[?1003h");
  } else {
    mousemask(0, nullptr);
  }
}

void Terminal::Restore() {
  if (!active_) return;
  active_ = false;
  if (mouse_) WriteNow("\033[?1003l");
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  MarkTerminalGivenBack();
}

bool Terminal::Monochrome() const {
  return colourMode_ == ColourMode::kMonochrome;
}

bool Terminal::TooSmall() const {
  return LINES < kScreenRows || COLS < kScreenColumns;
}

void Terminal::ShowSizeMessage() {
  if (sizeMessageShown_) return;
  const std::string message = "Terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                              "; need at least " + std::to_string(kScreenColumns) + "x" +
                              std::to_string(kScreenRows) + ".";
  // A button held when the screen went away must not go on repeating.
  pointer_.buttons = 0;
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  mvwaddnstr(stdscr, 0, 0, message.c_str(), COLS);
  ShowCursor(false);
  wrefresh(stdscr);
  sizeMessageShown_ = true;
  redrawAll_ = true;
}

void Terminal::ShowCursor(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (cursorShown_ == wanted) return;
  curs_set(wanted);
  // A hidden cursor need not be moved back after each update.
  leaveok(stdscr, visible ? FALSE : TRUE);
  cursorShown_ = wanted;
}

ScreenSize Terminal::Size() const {
  if (!active_) return grid_;
  return {std::max(COLS, kScreenColumns), std::max(LINES, kScreenRows)};
}

void Terminal::DrawGrid() {
  // A grid of another size than the terminal (until the program lays out
  // anew) shows from the top left; the rest of the terminal stays blank.
  if (grid_.columns != COLS || grid_.rows != LINES) werase(stdscr);
  const int rows = std::min(grid_.rows, LINES);
  const int columns = std::min(grid_.columns, COLS);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell cell = Get(column, row);
      const TerminalLook look = LookOf(cell.attr, colourMode_);
      char32_t ch = cell.ch;
      // A character of two columns goes out whole with the cell after it; a
      // half of one whose other half was written over shows as a blank or "?".
      const bool wideWhole = ShowsAsTwoColumns(ch) && column < columns &&
                             Get(column + 1, row).ch == kWideTail;
      if (ch == kWideTail) ch = U' ';
      if (look.hideChar) ch = U' ';
      if (!wideWhole && !ShowsAsOneColumn(ch)) ch = U'?';
      const wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
      cchar_t shown;
      setcchar(&shown, text, VideoAttributes(look), static_cast<short>(look.pair), nullptr);
      // The last cell of the screen reports ERR (the cursor cannot move on)
      // but is written.
      mvwadd_wch(stdscr, row - 1, column - 1, &shown);
      if (wideWhole && !look.hideChar) ++column;
    }
  }
}

void Terminal::Bell() {
  if (active_) beep();
}

void Terminal::Flush() {
  if (!active_) return;
  FollowSizeChange();
  if (TooSmall()) {
    ShowSizeMessage();
    return;
  }
  const bool unchanged = grid_ == shownGrid_ && cells_ == shown_ && CursorColumn() == shownCursorColumn_ &&
                         CursorRow() == shownCursorRow_ && CursorVisible() == shownCursorVisible_;
  if (unchanged && !redrawAll_) return;
  if (sizeMessageShown_) werase(stdscr);
  sizeMessageShown_ = false;
  redrawAll_ = false;
  DrawGrid();
  const bool cursorOnScreen = CursorColumn() >= 1 && CursorColumn() <= std::min(grid_.columns, COLS) &&
                              CursorRow() >= 1 && CursorRow() <= std::min(grid_.rows, LINES);
  const bool visible = CursorVisible() && cursorOnScreen;
  ShowCursor(visible);
  if (visible) wmove(stdscr, CursorRow() - 1, CursorColumn() - 1);
  wrefresh(stdscr);
  shown_ = cells_;
  shownGrid_ = grid_;
  shownCursorColumn_ = CursorColumn();
  shownCursorRow_ = CursorRow();
  shownCursorVisible_ = CursorVisible();
}

bool Terminal::KeyWaiting() {
  if (!pending_.empty()) return true;
  if (!active_) return true;
  Flush();
  ReadInput(kPollMilliseconds);
  return !pending_.empty();
}

int Terminal::ReadRawKey() {
  while (pending_.empty()) {
    if (!active_) return kEsc;
    Flush();
    ReadInput(-1);
  }
  const int key = pending_.front();
  pending_.pop_front();
  return key;
}

// One input event: a key (its bytes go to pending_), the mouse, or a resize.
void Terminal::ReadInput(int milliseconds) {
  wtimeout(stdscr, milliseconds);
  wint_t value = 0;
  const int kind = wget_wch(stdscr, &value);
  if (kind == ERR) {
    HangUpIfInputGone();
    return;
  }
  const bool isKeyCode = kind == KEY_CODE_YES;
  if (isKeyCode && value == KEY_RESIZE) {
    OnResize();
    return;
  }
  if (isKeyCode && value == KEY_MOUSE) {
    ReadMouseEvents();
    return;
  }
  if (!isKeyCode && value == kEsc && SwallowEscapeSequence()) return;
  TakeKey(isKeyCode, value);
}

// Queues the key's bytes, unless the screen cannot be shown: a key typed then
// would act on a screen nobody sees, so it is dropped, not kept for later.
void Terminal::TakeKey(bool isKeyCode, wint_t value) {
  if (TooSmall()) {
    const bool esc = !isKeyCode && value == kEsc;
    if (!esc || !escThroughWhileHidden_) return;
  }
  for (const int byte : DecodeKey(isKeyCode, static_cast<std::uint32_t>(value))) {
    pending_.push_back(byte);
  }
}

void Terminal::LetEscThroughWhileHidden(bool through) {
  escThroughWhileHidden_ = through;
}

// Esc with more input already behind it is no Esc key: it is Alt with a key,
// or an escape sequence that no binding knows. Both are read to their end and
// ignored, so that an unknown key never ends the program. True when the Esc
// was swallowed.
bool Terminal::SwallowEscapeSequence() {
  wtimeout(stdscr, 0);
  wint_t value = 0;
  const int kind = wget_wch(stdscr, &value);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES) {
    if (value == KEY_RESIZE) {
      OnResize();
      return false;
    }
    if (value == KEY_MOUSE) {
      ReadMouseEvents();
      return false;
    }
    return true;
  }
  if (value == L'[') {
    // A control sequence ends with a byte from '@' to '~'.
    for (int i = 0; i < kLongestSequence; ++i) {
      if (wget_wch(stdscr, &value) == ERR) break;
      if (value >= L'@' && value <= L'~') break;
    }
  } else if (value == L'O') {
    static_cast<void>(wget_wch(stdscr, &value));
  }
  return true;
}

// One KEY_MOUSE may stand for several events, and getmouse hands them out
// newest first.
void Terminal::ReadMouseEvents() {
  std::vector<MEVENT> events;
  MEVENT event;
  while (getmouse(&event) == OK) events.push_back(event);
  std::reverse(events.begin(), events.end());
  // Clicks on a screen nobody sees are dropped as keys are.
  if (TooSmall()) return;
  for (const MEVENT& each : events) {
    PlacePointer(each.x * kCellUnits, each.y * kCellUnits);
    if ((each.bstate & BUTTON1_PRESSED) != 0) pointer_.buttons |= 1;
    if ((each.bstate & BUTTON1_RELEASED) != 0) {
      pointer_.buttons &= ~1;
      ++releases_;
    }
  }
}

// ncurses learns of a new size only when it reads input; a flush between (in a
// pause) must not draw for the old size.
void Terminal::FollowSizeChange() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == LINES && size.ws_col == COLS) return;
  resize_term(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  redrawAll_ = true;
  sizeMessageShown_ = false;
  pending_.push_back(0);
  pending_.push_back(scan::kResized);
}

void Terminal::OnResize() {
  clearok(curscr, TRUE);
  redrawAll_ = true;
  sizeMessageShown_ = false;
  // The program hears of the new size as a key of its own, and lays out anew.
  pending_.push_back(0);
  pending_.push_back(scan::kResized);
  Flush();
}

// A terminal that has gone away (its window closed) reads as nothing for ever:
// end the program as a hang-up does.
void Terminal::HangUpIfInputGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) return;
  Restore();
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

void Terminal::PlacePointer(int x, int y) {
  pointer_.x = Snap(x, xRange_.lowest, xRange_.highest);
  pointer_.y = Snap(y, yRange_.lowest, yRange_.highest);
}

bool Terminal::DriverPresent() {
  return mouse_;
}

int Terminal::Reset() {
  if (!mouse_) return 0;
  const ScreenSize size = Size();
  xRange_ = {0, size.columns * kCellUnits - 1};
  yRange_ = {0, size.rows * kCellUnits - 1};
  pointer_.buttons = 0;
  releases_ = 0;
  return 2;
}

// The terminal draws its own pointer.
void Terminal::ShowPointer() {}
void Terminal::HidePointer() {}

PointerState Terminal::State() {
  return pointer_;
}

void Terminal::SetPosition(int x, int y) {
  PlacePointer(x, y);
}

int Terminal::LeftReleases() {
  const int count = releases_;
  releases_ = 0;
  return count;
}

void Terminal::SetXRange(int lowest, int highest) {
  xRange_ = {std::min(lowest, highest), std::max(lowest, highest)};
  PlacePointer(pointer_.x, pointer_.y);
}

void Terminal::SetYRange(int lowest, int highest) {
  yRange_ = {std::min(lowest, highest), std::max(lowest, highest)};
  PlacePointer(pointer_.x, pointer_.y);
}

void Terminal::SetTextPointer(int, int) {}

}  // namespace sidewise
