#include "platform/terminal/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "platform/posix/signal_cleanup.h"

namespace sidewise {

namespace {

// A signal handler can reach nothing but these: they are the one place where
// the terminal layer keeps state outside its object.
struct termios savedModes {};
volatile std::sig_atomic_t terminalTaken = 0;

constexpr std::array<int, 4> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr int kHighestSignal = 64;
std::array<struct sigaction, kHighestSignal + 1> previousActions{};

// CAN ends an escape sequence cut short by the signal; then mouse reports off,
// cursor keys and keypad normal, attributes reset, cursor shown, and back from
// the alternate screen.
constexpr char kResetSequence[] =
    "\030"
    "\033[?1003l\033[?1002l\033[?1000l\033[?1006l"
    "\033[?1l\033>"
    "\033[0m"
    "\033[?25h"
    "\033[?1049l";

// Only async-signal-safe calls: write and tcsetattr.
void GiveTerminalBack() {
  if (terminalTaken == 0) return;
  terminalTaken = 0;
  const ssize_t written = write(STDOUT_FILENO, kResetSequence, sizeof kResetSequence - 1);
  static_cast<void>(written);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

// What the program leaves behind is cleaned up first (a copy's temporary
// file, a printer command), then the terminal is given back.
void OnEndingSignal(int signal) {
  CleanUpOnSignal();
  GiveTerminalBack();
  _exit(128 + signal);
}

// The crash goes on to the handler that was there before (the default one: a
// core dump), so that the program still ends as a crash.
void OnCrashSignal(int signal) {
  CleanUpOnSignal();
  GiveTerminalBack();
  if (signal >= 0 && signal <= kHighestSignal) {
    sigaction(signal, &previousActions[static_cast<std::size_t>(signal)], nullptr);
  }
  raise(signal);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // A second ending signal waits until the first one's handler is done.
  sigemptyset(&action.sa_mask);
  for (const int ending : kEndingSignals) sigaddset(&action.sa_mask, ending);
  sigaction(signal, &action, &previousActions[static_cast<std::size_t>(signal)]);
}

}  // namespace

void MarkTerminalTaken() {
  if (tcgetattr(STDIN_FILENO, &savedModes) == 0) terminalTaken = 1;
}

void MarkTerminalGivenBack() {
  terminalTaken = 0;
}

void InstallTerminalRestoreHandlers() {
  for (const int signal : kEndingSignals) Install(signal, OnEndingSignal);
  for (const int signal : kCrashSignals) Install(signal, OnCrashSignal);
}

}  // namespace sidewise
