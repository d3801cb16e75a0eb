#pragma once
// PtyTerm: the real program in a pseudo-terminal, with libvterm as the
// terminal. A test starts the binary, sends keys and mouse events as a terminal
// sends them, waits for the screen to show something and reads cells back.
//
//   PtyTerm term({.args = {left, right}});
//   ASSERT_TRUE(term.WaitIdle());         // the first frame, waiting for a key
//   term.FunctionKey(5);
//   ASSERT_TRUE(term.WaitShown([&] { return term.CellAttr(1, 6) == 0x79; }));
//   term.Text(25);                        // row 25 as UTF-8, 80 columns
//   term.Key(VTERM_KEY_ESCAPE);
//   EXPECT_EQ(term.WaitExit(), 0);
//
// WaitShown (a predicate, then the program idle again) is the usual wait after
// a key; WaitIdle alone may come before the program has read the key.
// Columns and rows count from 1, as on the program's screen. Input waits until
// the program has put the terminal in raw mode, so that no key is echoed or
// held back by the line discipline.

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sidewise::e2e {

using std::chrono::milliseconds;
inline constexpr milliseconds kDefaultDeadline{10000};

struct PtyOptions {
  std::vector<std::string> args{};  // the words after the program's name
  // Environment changes over the test's own environment. TERM is
  // xterm-256color, and NO_COLOR, ESCDELAY, LINES and COLUMNS are unset,
  // unless named here.
  std::vector<std::pair<std::string, std::string>> env{};
  std::vector<std::string> unsetEnv{};
  std::string home{};              // HOME; empty keeps the test's own
  std::string workingDirectory{};  // empty keeps the test's own
  int columns = 80;
  int rows = 25;
  // false: the terminal ignores the alternate screen, so the program's last
  // frame stays readable after it has ended.
  bool altScreen = true;
  // The program's file-size limit (RLIMIT_FSIZE) in bytes; -1 keeps the test's own.
  long long fileSizeLimit = -1;
  std::string binary = SIDEWISE_BINARY;
  // true: the program runs as a shell runs a job, in a process group of its
  // own in the terminal's foreground under a parent that waits for it, so that
  // a stop signal stops it (the kernel drops one sent to an orphaned group).
  bool asJob = false;
};

class PtyTerm {
 public:
  // Starts the program; throws std::runtime_error when it cannot.
  explicit PtyTerm(PtyOptions options = {});
  // Kills the program if it still runs.
  ~PtyTerm();
  PtyTerm(const PtyTerm&) = delete;
  PtyTerm& operator=(const PtyTerm&) = delete;

  // Keys as the terminal encodes them in the program's current modes.
  void Key(VTermKey key, VTermModifier modifier = VTERM_MOD_NONE);
  void FunctionKey(int number, VTermModifier modifier = VTERM_MOD_NONE);
  void Char(char32_t ch, VTermModifier modifier = VTERM_MOD_NONE);
  void Type(std::string_view utf8);  // each character typed in turn
  // Bytes written to the program as they stand.
  void SendBytes(std::string_view bytes);

  // The mouse over a cell, and a button (1 left) pressed or released there.
  void MouseMove(int column, int row);
  void MouseButton(int button, bool pressed);

  // Reads the program's output until the predicate holds or the deadline
  // passes; returns whether it held.
  bool WaitFor(const std::function<bool()>& predicate, milliseconds deadline = kDefaultDeadline);
  // WaitFor, then WaitIdle: the predicate's first sign of a screen update and
  // then the rest of that update. The usual wait after a key.
  bool WaitShown(const std::function<bool()>& predicate, milliseconds deadline = kDefaultDeadline);
  // Reads output until the program waits for input (blocked reading or polling
  // the terminal), has read every byte sent to it, and all it sent has been
  // read; returns whether that came
  // before the deadline. The surest way to wait for a screen to be complete.
  bool WaitIdle(milliseconds deadline = kDefaultDeadline);
  // Reads output until none came for `quiet` (or the deadline passed).
  void Settle(milliseconds quiet = milliseconds{150}, milliseconds deadline = kDefaultDeadline);

  // Text of a row, 80 (or the terminal's width) characters, as UTF-8.
  [[nodiscard]] std::string Text(int row) const;
  // Every row, one a line: for failure messages.
  [[nodiscard]] std::string Screen() const;
  [[nodiscard]] char32_t CellChar(int column, int row) const;
  // Every character of the cell (its own and the marks that joined it), as UTF-8.
  [[nodiscard]] std::string CellText(int column, int row) const;
  // The PC attribute byte that the cell's colours stand for (the terminal's
  // default colours count as light grey on black; bold with a dark foreground
  // counts as the bright colour; blink is bit 7).
  [[nodiscard]] std::uint8_t CellAttr(int column, int row) const;
  // The cell's video attributes, for monochrome screens: "normal", or the set
  // of "bold", "underline", "blink", "reverse", and "colour" when the cell has
  // any colour other than the terminal's defaults; space separated.
  [[nodiscard]] std::string CellLook(int column, int row) const;
  // True when every cell of the screen is a blank.
  [[nodiscard]] bool Blank() const;

  // Changes the terminal's size; the program gets SIGWINCH.
  void Resize(int columns, int rows);
  void Signal(int signal);

  // Waits for the program's end and returns its exit code (128 + the signal
  // when a signal ended it), or nothing when the deadline passed.
  std::optional<int> WaitExit(milliseconds deadline = kDefaultDeadline);

  // The program's process.
  [[nodiscard]] pid_t Pid() const { return program_; }
  // The state letter of the program's process in /proc/PID/stat ("S", "R", "T" stopped).
  [[nodiscard]] char ProcessState() const;
  // Bytes the program has sent to the terminal so far.
  [[nodiscard]] std::size_t BytesReceived() const { return bytesReceived_; }
  // Terminal state that the program asked for.
  [[nodiscard]] bool AltScreen() const { return altScreen_; }
  [[nodiscard]] int MouseMode() const { return mouseMode_; }  // VTERM_PROP_MOUSE_*
  [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }
  // Where the terminal's cursor stands: column and row, from 1.
  [[nodiscard]] std::pair<int, int> CursorPosition() const;
  // True when the terminal's line discipline is back in its normal mode
  // (canonical input and echo), as a shell expects it.
  [[nodiscard]] bool LineModeNormal() const;

 private:
  // Returns only in the grandchild that goes on to be the program.
  static void RunAsJob(int tell);
  void Pump(int timeoutMilliseconds);
  void SendTerminalOutput();
  void WaitUntilRaw();
  [[nodiscard]] bool WaitingForInput() const;
  [[nodiscard]] bool OutputPending() const;
  [[nodiscard]] bool InputPending() const;
  void Reap(bool block);
  [[nodiscard]] VTermScreenCell CellAt(int column, int row) const;
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  pid_t pid_ = -1;      // the child that the terminal's session belongs to
  pid_t program_ = -1;  // the program: the child itself, or its own child when run as a job
  std::optional<int> exitCode_;
  bool outputEnded_ = false;
  bool raw_ = false;
  std::size_t bytesReceived_ = 0;
  int columns_;
  int rows_;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  bool cursorVisible_ = true;
};

}  // namespace sidewise::e2e
