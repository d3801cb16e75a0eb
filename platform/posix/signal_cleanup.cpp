#include "platform/posix/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace sidewise {

namespace {

// Reached by the signal handlers: the one place outside an object where the
// file services and the printer keep state. `kept` is set only while
// `keptPath` holds a whole path, so that a handler never reads one half written.
char keptPath[PATH_MAX] = {};
volatile std::sig_atomic_t kept = 0;
volatile std::sig_atomic_t groupToHangUp = 0;

}  // namespace

bool KeepForRemovalOnSignal(const std::string& path) {
  kept = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.empty() || path.size() >= sizeof keptPath) return false;
  std::memcpy(keptPath, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  kept = 1;
  return true;
}

void ForgetRemovalOnSignal() { kept = 0; }

bool KeptForRemovalOnSignal(const std::string& path) { return kept != 0 && path == keptPath; }

void KeepGroupToHangUp(pid_t group) {
  groupToHangUp = group > 0 ? static_cast<std::sig_atomic_t>(group) : 0;
}

void CleanUpOnSignal() {
  if (kept != 0) {
    kept = 0;
    unlink(keptPath);
  }
  if (groupToHangUp > 0) {
    const auto group = static_cast<pid_t>(groupToHangUp);
    groupToHangUp = 0;
    kill(-group, SIGHUP);
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace sidewise
