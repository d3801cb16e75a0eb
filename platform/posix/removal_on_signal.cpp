#include "platform/posix/removal_on_signal.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace sidewise {

namespace {

// Reached by the signal handlers: the one place outside an object where the
// file services keep state. `kept` is set only while `keptPath` holds a whole
// path, so that a handler never reads one half written.
char keptPath[PATH_MAX] = {};
volatile std::sig_atomic_t kept = 0;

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

bool KeptForRemovalOnSignal(const std::string& path) {
  return kept != 0 && path == keptPath;
}

void RemoveKeptFileNow() {
  if (kept == 0) return;
  kept = 0;
  unlink(keptPath);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace sidewise
