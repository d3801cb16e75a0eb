#include "tests/e2e/pty_term.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "platform/utf8.h"

extern char** environ;

namespace sidewise::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The longest single sleep of a wait: a condition is tested again at least about this often.
constexpr int kPollMilliseconds = 20;

// curses colour numbers back to the PC order (the swap is its own inverse).
constexpr std::array<int, 8> kCursesToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Turns UTF-8 into code points: the lead byte gives the length and the top bits, and each
// following byte adds six more. C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9. The inner
// loop also stops at the end of the text, so a cut sequence reads nothing beyond it.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    char32_t ch = lead;
    if (lead >= 0xF0) {
      length = 4;
      ch = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      ch = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      length = 2;
      ch = lead & 0x1Fu;
    }
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    }
    out += ch;
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// The environment of the program: the test's own with the options' changes.
std::vector<std::string> ChildEnvironment(const PtyOptions& options) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // The order of these steps decides who wins: the fixed settings replace what the test inherited,
  // and the options come last. A test can thus still set NO_COLOR, although it is erased here.
  env["TERM"] = "xterm-256color";
  env.erase("NO_COLOR");
  env.erase("ESCDELAY");
  env.erase("COLUMNS");
  env.erase("LINES");
  if (!options.home.empty()) env["HOME"] = options.home;
  for (const auto& name : options.unsetEnv) env.erase(name);
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

}  // namespace

PtyTerm::PtyTerm(PtyOptions options) : columns_(options.columns), rows_(options.rows) {
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, options.altScreen ? 1 : 0);
  callbacks_.settermprop = &PtyTerm::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is built before the fork.
  std::vector<std::string> words{options.binary};
  words.insert(words.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText = ChildEnvironment(options);
  std::vector<char*> envp;
  for (auto& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  int jobPipe[2] = {-1, -1};
  if (options.asJob && pipe(jobPipe) != 0) throw std::runtime_error("pipe failed");
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0 && options.asJob) RunAsJob(jobPipe[1]);
  if (pid_ == 0) {
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    if (options.fileSizeLimit >= 0) {
      const auto bytes = static_cast<rlim_t>(options.fileSizeLimit);
      const rlimit limit{bytes, bytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  program_ = pid_;
  if (options.asJob) {
    close(jobPipe[1]);
    pid_t job = -1;
    if (read(jobPipe[0], &job, sizeof job) == static_cast<ssize_t>(sizeof job)) program_ = job;
    close(jobPipe[0]);
  }
}

// In the session's child: the program goes on in a grandchild, in a process
// group of its own made the terminal's foreground, as a shell's job; the child
// tells the test its number and ends as it ends (only async-signal-safe calls
// after the fork).
void PtyTerm::RunAsJob(int tell) {
  int ready[2];
  if (pipe(ready) != 0) _exit(126);
  const pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) {
    setpgid(0, 0);
    char go = 0;
    close(tell);
    close(ready[1]);
    if (read(ready[0], &go, 1) != 1) _exit(126);
    return;  // on to the program
  }
  setpgid(job, job);
  // The child may not be stopped by the terminal while it hands it over.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, job);
  if (write(tell, &job, sizeof job) != static_cast<ssize_t>(sizeof job)) _exit(126);
  if (write(ready[1], "g", 1) != 1) _exit(126);
  int status = 0;
  while (waitpid(job, &status, 0) < 0) {
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

char PtyTerm::ProcessState() const {
  std::ifstream file("/proc/" + std::to_string(program_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // "PID (name) S ...": the name may hold spaces, its closing parenthesis is the last.
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

PtyTerm::~PtyTerm() {
  if (pid_ > 0 && !exitCode_) {
    if (program_ != pid_) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// A static function, as libvterm calls back through a C pointer; the user pointer is the object
// given to vterm_screen_set_callbacks.
int PtyTerm::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<PtyTerm*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN: self->altScreen_ = value->boolean != 0; break;
    case VTERM_PROP_MOUSE: self->mouseMode_ = value->number; break;
    case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = value->boolean != 0; break;
    default: break;
  }
  return 1;
}

// Collects the exit status at most once. A program ended by a signal gets 128 plus the signal's
// number, as in a shell: SIGHUP, number 1, gives 129.
void PtyTerm::Reap(bool block) {
  if (exitCode_ || pid_ <= 0) return;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  // Without blocking, waitpid returns 0 while the child still runs; the exit code then stays
  // empty.
  if (done != pid_) return;
  if (WIFEXITED(status))
    exitCode_ = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    exitCode_ = 128 + WTERMSIG(status);
}

// Reads what the program sent, feeds it to the terminal, and sends the
// terminal's answers back.
void PtyTerm::Pump(int timeoutMilliseconds) {
  if (!outputEnded_) {
    pollfd output{master_, POLLIN, 0};
    if (poll(&output, 1, timeoutMilliseconds) > 0) {
      std::array<char, 8192> buffer{};
      const ssize_t count = read(master_, buffer.data(), buffer.size());
      if (count > 0) {
        bytesReceived_ += static_cast<std::size_t>(count);
        vterm_input_write(vt_, buffer.data(), static_cast<std::size_t>(count));
        // The program may wait for an answer to a query it just sent, so answers go out at once
        // and not with the next key.
        SendTerminalOutput();
      } else if (count == 0 || errno != EINTR) {
        // EIO once no process holds the terminal any more.
        outputEnded_ = true;
      }
    }
  } else if (timeoutMilliseconds > 0) {
    // With the output ended there is nothing to poll, but the pause must stay, or a caller's loop
    // would spin until the child is reaped.
    poll(nullptr, 0, timeoutMilliseconds);
  }
  Reap(false);
}

void PtyTerm::SendTerminalOutput() {
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  while ((count = vterm_output_read(vt_, buffer.data(), buffer.size())) > 0) {
    std::size_t sent = 0;
    // A write may take only part of the bytes, so the rest is offered again.
    while (sent < count) {
      const ssize_t n = write(master_, buffer.data() + sent, count - sent);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }
}

// Until the program has switched the line discipline off, a key would be
// echoed and held back for a whole line.
void PtyTerm::WaitUntilRaw() {
  if (raw_) return;
  WaitFor([this] {
    termios modes{};
    if (tcgetattr(master_, &modes) != 0) return false;
    return (modes.c_lflag & (ICANON | ECHO)) == 0;
  });
  raw_ = true;
}

std::pair<int, int> PtyTerm::CursorPosition() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return {position.col + 1, position.row + 1};
}

bool PtyTerm::LineModeNormal() const {
  termios modes{};
  if (tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

// The emulator encodes the key by the modes the program has set, such as those for cursor keys, so
// the program receives what a real terminal would send.
void PtyTerm::Key(VTermKey key, VTermModifier modifier) {
  WaitUntilRaw();
  vterm_keyboard_key(vt_, key, modifier);
  SendTerminalOutput();
}

void PtyTerm::FunctionKey(int number, VTermModifier modifier) {
  Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)), modifier);
}

void PtyTerm::Char(char32_t ch, VTermModifier modifier) {
  WaitUntilRaw();
  vterm_keyboard_unichar(vt_, static_cast<std::uint32_t>(ch), modifier);
  SendTerminalOutput();
}

void PtyTerm::Type(std::string_view utf8) {
  for (const char32_t ch : DecodeUtf8(utf8)) Char(ch);
}

// Sends the bytes as they are, past the emulator's key encoding, for input that Key and Char would
// not produce.
void PtyTerm::SendBytes(std::string_view bytes) {
  WaitUntilRaw();
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// The emulator remembers this position, and MouseButton reports its press there, so a click needs
// the move first.
void PtyTerm::MouseMove(int column, int row) {
  WaitUntilRaw();
  vterm_mouse_move(vt_, row - 1, column - 1, VTERM_MOD_NONE);
  SendTerminalOutput();
}

void PtyTerm::MouseButton(int button, bool pressed) {
  WaitUntilRaw();
  vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
  SendTerminalOutput();
}

bool PtyTerm::WaitFor(const std::function<bool()>& predicate, milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (true) {
    // The condition is tested before the clock, so it gets one test even with a deadline of zero,
    // and output from the last Pump still counts.
    if (predicate()) return true;
    if (Clock::now() >= end) return false;
    Pump(kPollMilliseconds);
  }
}

// The kernel names the system call that the program is blocked in: waiting
// for input is a read of standard input or a poll.
bool PtyTerm::WaitingForInput() const {
  if (pid_ <= 0 || exitCode_) return false;
  std::ifstream file("/proc/" + std::to_string(program_) + "/syscall");
  long number = -1;
  std::string firstArgument;
  if (!(file >> number >> firstArgument)) return false;  // "running"
  if (number == SYS_read) return firstArgument == "0x0";
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
#ifdef SYS_select
  if (number == SYS_select) return true;
#endif
  return number == SYS_ppoll || number == SYS_pselect6;
}

bool PtyTerm::OutputPending() const {
  pollfd output{master_, POLLIN, 0};
  return poll(&output, 1, 0) > 0 && (output.revents & POLLIN) != 0;
}

// Bytes written to the program that it has not read yet. The terminal's own
// side is opened only for the question: held open, it would keep the terminal
// from hanging up when the program ends.
bool PtyTerm::InputPending() const {
  if (pid_ <= 0 || exitCode_) return false;
  const char* name = ptsname(master_);
  if (name == nullptr) return false;
  // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
  const int own = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (own < 0) return false;
  int count = 0;
  const bool known = ioctl(own, FIONREAD, &count) == 0;
  close(own);
  return known && count > 0;
}

bool PtyTerm::WaitIdle(milliseconds deadline) {
  // Where the kernel does not tell the system call (a restricted /proc), a
  // quiet spell of output stands in for it.
  if (!std::ifstream("/proc/" + std::to_string(program_) + "/syscall")) {
    Settle(milliseconds{300}, deadline);
    return !exitCode_;
  }
  const auto end = Clock::now() + deadline;
  int idleChecks = 0;
  // Two checks in a row, a poll apart, so that a program between two reads
  // of one burst of work does not count as idle.
  while (idleChecks < 2) {
    if (Clock::now() >= end) return false;
    Pump(kPollMilliseconds);
    idleChecks = WaitingForInput() && !OutputPending() && !InputPending() ? idleChecks + 1 : 0;
  }
  return true;
}

// The condition can come true while a redraw is only half received; waiting for idle lets the rest
// arrive before the test looks at other cells. Each of the two waits gets the full deadline.
bool PtyTerm::WaitShown(const std::function<bool()>& predicate, milliseconds deadline) {
  return WaitFor(predicate, deadline) && WaitIdle(deadline);
}

void PtyTerm::Settle(milliseconds quiet, milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  auto lastOutput = Clock::now();
  // Counts received bytes and not changed cells, so output that redraws the same picture also
  // restarts the quiet spell.
  std::size_t seen = bytesReceived_;
  while (Clock::now() < end && Clock::now() - lastOutput < quiet) {
    Pump(kPollMilliseconds);
    if (bytesReceived_ != seen) {
      seen = bytesReceived_;
      lastOutput = Clock::now();
    }
  }
}

VTermScreenCell PtyTerm::CellAt(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

std::string PtyTerm::Text(int row) const {
  std::u32string cells;
  // One character for each column keeps the text in step with the screen, but positions found in
  // the returned string are bytes and move after a character beyond ASCII.
  for (int column = 1; column <= columns_; ++column) cells += CellChar(column, row);
  return EncodeUtf8(cells);
}

std::string PtyTerm::Screen() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) out += Text(row) + "\n";
  return out;
}

char32_t PtyTerm::CellChar(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  // A cell that was never written or was erased holds 0; it reads as a blank, so Text has no gaps.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string PtyTerm::CellText(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  std::u32string chars;
  for (const std::uint32_t ch : cell.chars) {
    if (ch == 0 || ch == static_cast<std::uint32_t>(-1)) break;
    chars += static_cast<char32_t>(ch);
  }
  return EncodeUtf8(chars);
}

// Packs the look of a cell into a PC text attribute: background in bits 4 to 6, foreground in bits
// 0 to 3, blink in bit 7. Default colours give 0x07, and reversed 0x70. Colour index 12 becomes
// foreground 9: entry 4 of the table is 1, and the bright bit 8 is kept.
std::uint8_t PtyTerm::CellAttr(int column, int row) const {
  VTermScreenCell cell = CellAt(column, row);
  // Reverse video swaps the colours as they show.
  int foreground = 7;
  int background = 0;
  if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_INDEXED(&cell.fg)) {
    const int index = cell.fg.indexed.idx;
    foreground = kCursesToPc[static_cast<std::size_t>(index & 7)] + (index & 8);
  }
  if (!VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && VTERM_COLOR_IS_INDEXED(&cell.bg)) {
    const int index = cell.bg.indexed.idx;
    background = kCursesToPc[static_cast<std::size_t>(index & 7)];
  }
  if (cell.attrs.bold != 0) foreground |= 8;
  // Bold is applied before the swap, so in a reversed cell its bright bit moves to the background,
  // where the mask below drops it.
  if (cell.attrs.reverse != 0) std::swap(foreground, background);
  int attr = (background & 7) << 4 | (foreground & 15);
  if (cell.attrs.blink != 0) attr |= 0x80;
  return static_cast<std::uint8_t>(attr);
}

// The words come in a fixed order, so a test can compare the whole string, as in "bold underline
// blink".
std::string PtyTerm::CellLook(int column, int row) const {
  VTermScreenCell cell = CellAt(column, row);
  std::string out;
  const auto add = [&out](bool set, const char* word) {
    if (!set) return;
    if (!out.empty()) out += ' ';
    out += word;
  };
  add(cell.attrs.bold != 0, "bold");
  add(cell.attrs.underline != 0, "underline");
  add(cell.attrs.blink != 0, "blink");
  add(cell.attrs.reverse != 0, "reverse");
  add(!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg), "colour");
  return out.empty() ? "normal" : out;
}

bool PtyTerm::Blank() const {
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      if (CellChar(column, row) != U' ') return false;
    }
  }
  return true;
}

void PtyTerm::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // The emulator changes size first: the ioctl makes the kernel send SIGWINCH, and the redraw that
  // follows must land on a screen of the new size.
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerm::Signal(int signal) {
  if (pid_ > 0 && !exitCode_) kill(program_, signal);
}

std::optional<int> PtyTerm::WaitExit(milliseconds deadline) {
  // Output is read to its end, so that the terminal shows the last bytes.
  WaitFor([this] { return exitCode_.has_value() && outputEnded_; }, deadline);
  // Empty if the program is still running at the deadline. If it has ended but another process
  // keeps the terminal open, the wait lasts the full deadline and the code is still returned.
  return exitCode_;
}

}  // namespace sidewise::e2e
