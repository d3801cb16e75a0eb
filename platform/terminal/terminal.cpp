#include "platform/terminal/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

constexpr wint_t kEsc = 27;
constexpr mmask_t kWheelUp = BUTTON4_PRESSED;
constexpr mmask_t kWheelDown = BUTTON5_PRESSED;
constexpr mmask_t kWheelButtons = kWheelUp | kWheelDown;
constexpr int kEscapeDelayMilliseconds = 25;
constexpr int kLongestSequence = 32;
// How long the rest of a key's sequence may come after its Esc: a line that
// is slow or loaded splits a sequence far beyond ESCDELAY.
constexpr std::chrono::milliseconds kSplitSequenceWait{1000};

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


}  // namespace

Terminal::Terminal(bool wantMouse) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  const char* variable = std::getenv("TERM");
  const std::string type = variable != nullptr ? variable : "";
  if (type.empty()) {
    throw std::runtime_error("TERM is not set: try TERM=xterm-256color");
  }
  UseUtf8Locale();
  MarkTerminalTaken();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    MarkTerminalGivenBack();
    throw std::runtime_error("cannot use the terminal type \"" + type + "\"");
  }
  set_term(screen_);
  if (!CanAddressTheScreen()) {
    const std::string name = termname();
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    MarkTerminalGivenBack();
    throw std::runtime_error("cannot use the terminal type \"" + name +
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
// into one click, and the program would miss the release event.
void Terminal::SetUpMouse() {
  const mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | REPORT_MOUSE_POSITION;
  // The wheel's notches come as presses of buttons 4 and 5 (SGR 64 and 65).
  const mmask_t got = mousemask(wanted | kWheelButtons, nullptr);
  mouseinterval(0);
  if (has_mouse() && (got & wanted) == wanted) {
    mouse_ = true;
    // ncurses asks only for clicks and drags; motion without a button is ours.
    WriteNow("\033[?1003h");
  } else {
    mousemask(0, nullptr);
  }
}

// The modes of the terminal as the shell had them: mouse reports off, the
// cursor shown, the normal screen back.
void Terminal::GiveBackModes() {
  if (mouse_) WriteNow("\033[?1003l");
  curs_set(1);
  endwin();
}

void Terminal::Restore() {
  if (!active_) return;
  active_ = false;
  GiveBackModes();
  delscreen(screen_);
  screen_ = nullptr;
  MarkTerminalGivenBack();
}

bool Terminal::Monochrome() const {
  return colourMode_ == ColourMode::kMonochrome;
}

bool Terminal::TooSmall() const {
  return LINES < kSmallestRows || COLS < kScreenColumns;
}

void Terminal::ShowSizeMessage() {
  if (sizeMessageShown_) return;
  const std::string message = "Terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                              "; need at least " + std::to_string(kScreenColumns) + "x" +
                              std::to_string(kSmallestRows) + ".";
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
  return {std::max(COLS, kScreenColumns), std::max(LINES, kSmallestRows)};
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
      // The cell's marks go out with its character, which the terminal joins.
      wchar_t text[kMarksPerCell + 2] = {static_cast<wchar_t>(ch)};
      std::size_t length = 1;
      if (ch == cell.ch) {
        for (const char32_t mark : cell.marks) {
          if (mark != 0) text[length++] = static_cast<wchar_t>(mark);
        }
      }
      text[length] = L'\0';
      cchar_t shown;
      if (setcchar(&shown, text, VideoAttributes(look), static_cast<short>(look.pair), nullptr) == ERR) {
        const wchar_t unknown[2] = {L'?', L'\0'};
        setcchar(&shown, unknown, VideoAttributes(look), static_cast<short>(look.pair), nullptr);
      }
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

InputEvent Terminal::WaitEvent(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (!events_.empty()) return Deliver();
    if (!active_) return InputEvent::Key(KeyName::kEsc);
    Flush();
    // What ncurses holds already, or the terminal has sent, comes first.
    bool read = false;
    while (events_.empty() && ReadInput(0)) read = true;
    if (!events_.empty() || read) continue;
    int wait = kWaitForever;
    if (timeoutMs >= 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return InputEvent::Timeout();
      wait = static_cast<int>(left.count());
    }
    WaitForInputOrResize(wait);
  }
}

int Terminal::Arrived() {
  if (active_) {
    while (ReadInput(0)) {
    }
  }
  return static_cast<int>(events_.size());
}

// The pointer and the button follow the mouse events as they are delivered,
// so that a query between two events sees the pointer of the last one.
InputEvent Terminal::Deliver() {
  const InputEvent event = events_.front();
  events_.pop_front();
  if (event.kind == EventKind::kMouse) {
    PlacePointer(event.column, event.row);
    if (event.action == MouseAction::kPress) pointer_.buttons |= 1;
    if (event.action == MouseAction::kRelease) pointer_.buttons &= ~1;
  }
  return event;
}

// Sleeps in the kernel until input comes, the terminal changes its size or
// the time runs out. The size signal is held back while the size is checked,
// so that one coming just before the wait still ends it.
void Terminal::WaitForInputOrResize(int milliseconds) {
  sigset_t resize;
  sigset_t before;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  sigprocmask(SIG_BLOCK, &resize, &before);
  FollowSizeChange();
  if (events_.empty()) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    timespec limit{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000};
    const int ready = ppoll(&input, 1, milliseconds < 0 ? nullptr : &limit, &before);
    if (ready > 0 && (input.revents & POLLIN) == 0) HangUpIfInputGone();
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// One input from ncurses: a key (its event goes to events_), the mouse, or a
// resize. False when nothing came within the time.
bool Terminal::ReadInput(int milliseconds) {
  wtimeout(stdscr, milliseconds);
  wint_t value = 0;
  const int kind = wget_wch(stdscr, &value);
  if (kind == ERR) {
    HangUpIfInputGone();
    return false;
  }
  const bool isKeyCode = kind == KEY_CODE_YES;
  if (isKeyCode && value == KEY_RESIZE) {
    OnResize();
    return true;
  }
  if (isKeyCode && value == KEY_MOUSE) {
    loneEsc_ = false;
    ReadMouseEvents();
    return true;
  }
  if (!isKeyCode && value == kEsc) {
    loneEsc_ = false;
    if (SwallowEscapeSequence()) return true;
    TakeKey(false, value);
    loneEsc_ = true;
    loneEscAt_ = std::chrono::steady_clock::now();
    restAfterLoneEsc_ = false;
    return true;
  }
  // "[" or "O" soon after a lone Esc is the rest of a sequence that came
  // split: the key it makes, never the characters ("C" would copy).
  const bool restOfSequence = !isKeyCode && (value == L'[' || value == L'O') && loneEsc_ &&
                              std::chrono::steady_clock::now() - loneEscAt_ < kSplitSequenceWait;
  loneEsc_ = false;
  if (restOfSequence) {
    restAfterLoneEsc_ = TakeRestOfSequence(std::string("\033") + static_cast<char>(value),
                                           loneEscAt_ + kSplitSequenceWait, true);
    return true;
  }
  TakeKey(isKeyCode, value);
  return true;
}

void Terminal::Suspend() {
  if (!active_) return;
  GiveBackModes();
  MarkTerminalGivenBack();
  // The stop is the signal's own default, whatever handler was set, and it
  // cannot be held back while it is raised.
  struct sigaction stop {};
  struct sigaction before {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &before);
  sigset_t tstp;
  sigset_t mask;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &mask);
  raise(SIGTSTP);
  // Here again after SIGCONT.
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTSTP, &before, nullptr);
  MarkTerminalTaken();
  // The first update after endwin takes the terminal again (its modes, the
  // alternate screen, the mouse as ncurses asked for it); motion reports are ours.
  clearok(curscr, TRUE);
  doupdate();
  if (mouse_) WriteNow("\033[?1003h");
  pointer_.buttons = 0;
  cursorShown_ = -1;
  redrawAll_ = true;
  sizeMessageShown_ = false;
  FollowSizeChange();
  Flush();
}

bool Terminal::EscStandsAlone() {
  // Whatever else comes meanwhile ends the wait: it is read, and kept.
  while (active_ && loneEsc_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        loneEscAt_ + kSplitSequenceWait - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    static_cast<void>(ReadInput(static_cast<int>(left.count())));
  }
  loneEsc_ = false;
  const bool alone = !restAfterLoneEsc_;
  restAfterLoneEsc_ = false;
  return alone;
}

// Reads a control sequence ("\033[" and up to its final byte from "@" to "~")
// or an SS3 one ("\033O" and one byte), each byte awaited until the deadline,
// and takes the key the terminal binds to it; a whole sequence that no key has
// is dropped, so that an unknown key never acts. One cut short (by the
// deadline, or by a key or a byte that no sequence holds, which is read again
// after it) was typed: with `typedWhenCut` its characters are taken as keys,
// else dropped. True when the sequence was whole.
bool Terminal::TakeRestOfSequence(std::string sequence,
                                  std::chrono::steady_clock::time_point deadline,
                                  bool typedWhenCut) {
  const bool controlSequence = sequence.back() == '[';
  bool whole = false;
  for (int i = 0; i < kLongestSequence && !whole; ++i) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    wtimeout(stdscr, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    wint_t value = 0;
    const int kind = wget_wch(stdscr, &value);
    if (kind == ERR) break;
    if (kind == KEY_CODE_YES || value < 0x20 || value > 0x7E) {
      if (kind == KEY_CODE_YES) {
        ungetch(static_cast<int>(value));
      } else {
        unget_wch(static_cast<wchar_t>(value));
      }
      break;
    }
    sequence += static_cast<char>(value);
    whole = !controlSequence || (value >= L'@' && value <= L'~');
  }
  if (!whole) {
    if (typedWhenCut) {
      for (std::size_t i = 1; i < sequence.size(); ++i) {
        TakeKey(false, static_cast<unsigned char>(sequence[i]));
      }
    }
    return false;
  }
  const int code = key_defined(sequence.c_str());
  if (code == KEY_MOUSE) {
    // A mouse report of the old kind: three bytes of its own follow, and
    // they are no keys either.
    for (int i = 0; i < 3; ++i) {
      wint_t value = 0;
      if (wget_wch(stdscr, &value) == ERR) break;
    }
  } else if (code > 0) {
    TakeKey(true, static_cast<wint_t>(code));
  }
  return true;
}

// Queues the key's event, unless the screen cannot be shown: a key typed then
// would act on a screen nobody sees, so it is dropped, not kept for later.
void Terminal::TakeKey(bool isKeyCode, wint_t value) {
  const auto event = DecodeKey(isKeyCode, static_cast<std::uint32_t>(value));
  if (!event) return;
  // Those that end the program, and Ctrl+Z that suspends it, reach the main
  // loop even then.
  const bool ends = event->IsKey(KeyName::kEsc) || event->IsKey(KeyName::kF10) ||
                    *event == InputEvent::Ctrl('C') || *event == kSuspendKey;
  if (TooSmall() && !(escThroughWhileHidden_ && ends)) return;
  events_.push_back(*event);
}

void Terminal::LetEscThroughWhileHidden(bool through) {
  escThroughWhileHidden_ = through;
}

// Esc with more input already behind it is no Esc key: it is Alt with a key
// (ignored), or an escape sequence that ncurses did not match (read to its
// end: a known key split after its first bytes is taken, an unknown one
// ignored), so that no such key ever ends the program. True when the Esc was
// swallowed.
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
  if (value == L'[' || value == L'O') {
    // ncurses gave up waiting part way through (its ESCDELAY), or knows no
    // key of this sequence: the rest is awaited, and a known key taken.
    static_cast<void>(TakeRestOfSequence(std::string("\033") + static_cast<char>(value),
                                         std::chrono::steady_clock::now() + kSplitSequenceWait,
                                         false));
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
    if ((each.bstate & kWheelButtons) != 0) {
      events_.push_back(InputEvent::Wheel((each.bstate & kWheelUp) != 0 ? -1 : 1, each.x + 1, each.y + 1));
      continue;
    }
    MouseAction action = MouseAction::kMotion;
    if ((each.bstate & BUTTON1_PRESSED) != 0) action = MouseAction::kPress;
    if ((each.bstate & BUTTON1_RELEASED) != 0) action = MouseAction::kRelease;
    events_.push_back(InputEvent::Mouse(action, each.x + 1, each.y + 1));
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
  events_.push_back(InputEvent::Resize());
}

void Terminal::OnResize() {
  clearok(curscr, TRUE);
  redrawAll_ = true;
  sizeMessageShown_ = false;
  // The program hears of the new size as a key of its own, and lays out anew.
  events_.push_back(InputEvent::Resize());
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

// The pointer keeps within its ranges.
void Terminal::PlacePointer(int column, int row) {
  pointer_.column = std::clamp(column, xRange_.lowest, std::max(xRange_.lowest, xRange_.highest));
  pointer_.row = std::clamp(row, yRange_.lowest, std::max(yRange_.lowest, yRange_.highest));
}

bool Terminal::DriverPresent() {
  return mouse_;
}

int Terminal::Reset() {
  if (!mouse_) return 0;
  const ScreenSize size = Size();
  xRange_ = {1, size.columns};
  yRange_ = {1, size.rows};
  pointer_.buttons = 0;
  return 2;
}

// The terminal draws its own pointer.
void Terminal::ShowPointer() {}
void Terminal::HidePointer() {}

PointerState Terminal::State() {
  return pointer_;
}

void Terminal::SetPosition(int column, int row) {
  PlacePointer(column, row);
}

void Terminal::SetXRange(int lowest, int highest) {
  xRange_ = {std::min(lowest, highest), std::max(lowest, highest)};
  PlacePointer(pointer_.column, pointer_.row);
}

void Terminal::SetYRange(int lowest, int highest) {
  yRange_ = {std::min(lowest, highest), std::max(lowest, highest)};
  PlacePointer(pointer_.column, pointer_.row);
}

}  // namespace sidewise
