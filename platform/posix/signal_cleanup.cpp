#include "platform/posix/signal_cleanup.h"

#include <fcntl.h>
#include <time.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>

namespace sidewise {

namespace {

// Reached by the signal handlers: the one place outside an object where the
// file services and the printer keep state. `kept` is set only while
// `keptPath` holds a whole path, so that a handler never reads one half written.
char keptPath[PATH_MAX] = {};
volatile std::sig_atomic_t kept = 0;
volatile std::sig_atomic_t groupToHangUp = 0;
// The gathered lines and their file: `linesKept` is set only while both are whole.
char linesPath[PATH_MAX] = {};
GatheredLines* volatile lines = nullptr;
volatile std::sig_atomic_t linesKept = 0;
// Set while a thread writes the lines with the ending signals held: a handler
// that runs on another thread then waits for it rather than write them too.
std::atomic<int> linesBeingWritten{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The remote shells' master connections: `mastersKept` counts the whole ones.
struct MasterToEnd {
  volatile std::sig_atomic_t pid;
  char socket[PATH_MAX];
};
MasterToEnd masters[4] = {};
char mastersDirectory[PATH_MAX] = {};
volatile std::sig_atomic_t mastersKept = 0;

// Waits up to a second for a write of the lines under way on another thread;
// false when it goes on (a crash in that write on this very thread).
bool LinesWriteOver() {
  for (int waited = 0; linesBeingWritten.load() != 0; ++waited) {
    if (waited == 1000) return false;
    const timespec millisecond{0, 1'000'000};
    nanosleep(&millisecond, nullptr);
  }
  return true;
}

// Appends the lines gathered to their file and empties them. Async-signal-safe.
void WriteLinesKept() {
  if (linesKept == 0 || !LinesWriteOver()) return;
  linesKept = 0;
  GatheredLines* gathered = lines;
  const std::size_t length = gathered->length.load(std::memory_order_acquire);
  if (length == 0) return;
  const int file = open(linesPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return;
  for (std::size_t done = 0; done < length;) {
    const ssize_t written = write(file, gathered->bytes + done, length - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  gathered->length.store(0, std::memory_order_release);
  close(file);
}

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

bool KeepMasterToEnd(pid_t master, const std::string& socket, const std::string& directory) {
  const std::sig_atomic_t count = mastersKept;
  if (count >= static_cast<std::sig_atomic_t>(std::size(masters)) || socket.size() >= PATH_MAX ||
      directory.size() >= PATH_MAX) {
    return false;
  }
  masters[count].pid = static_cast<std::sig_atomic_t>(master);
  std::memcpy(masters[count].socket, socket.c_str(), socket.size() + 1);
  std::memcpy(mastersDirectory, directory.c_str(), directory.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  mastersKept = count + 1;
  return true;
}

void ForgetMastersToEnd() { mastersKept = 0; }

void CleanUpOnSignal() {
  WriteLinesKept();
  const std::sig_atomic_t masterCount = mastersKept;
  mastersKept = 0;
  for (std::sig_atomic_t i = 0; i < masterCount; ++i) {
    if (masters[i].pid > 0) kill(static_cast<pid_t>(masters[i].pid), SIGTERM);
    unlink(masters[i].socket);
  }
  if (masterCount > 0) rmdir(mastersDirectory);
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

bool SignalCleanupLines::Keep(const std::string& path, GatheredLines& gathered) {
  linesKept = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.empty() || path.size() >= sizeof linesPath) return false;
  std::memcpy(linesPath, path.c_str(), path.size() + 1);
  lines = &gathered;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  linesKept = 1;
  return true;
}

void SignalCleanupLines::Forget() { linesKept = 0; }

void SignalCleanupLines::Hold() {
  held_.emplace();
  linesBeingWritten.store(1);
}

void SignalCleanupLines::Release() {
  linesBeingWritten.store(0);
  held_.reset();
}

}  // namespace sidewise
