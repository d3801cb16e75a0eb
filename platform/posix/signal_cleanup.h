#pragma once
// What a signal that ends the program cleans up first: the journal's lines
// gathered but not yet written, which it appends to the journal, the temporary
// file of the copy or the editor's save in progress, so that neither leaves
// anything beside its file, the process group of a printer command still
// at work and the master connections of remote sides, which would outlive
// the program otherwise. All are kept where a
// signal handler can reach them: fixed buffers and numbers.

#include <signal.h>
#include <sys/types.h>

#include <array>
#include <optional>
#include <string>

#include "platform/lines_on_signal.h"

namespace sidewise {

// The signals that end the program (after giving the terminal back).
inline constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Keeps the path for removal on a signal, in place of any kept before; false
// (nothing kept) when it is longer than the host's longest path.
bool KeepForRemovalOnSignal(const std::string& path);

// Nothing is removed on a signal any more.
void ForgetRemovalOnSignal();

// True when `path` is the one kept.
[[nodiscard]] bool KeptForRemovalOnSignal(const std::string& path);

// Keeps a process group to hang up (SIGHUP) on a signal, in place of any kept
// before; 0 or less keeps none.
void KeepGroupToHangUp(pid_t group);

// Keeps a remote shell's master connection to end on a signal (SIGTERM to its
// process, its socket and the socket's directory removed): up to four at once;
// false when no room is left or the socket's path is too long.
bool KeepMasterToEnd(pid_t master, const std::string& socket, const std::string& directory);

// No master connection is ended on a signal any more.
void ForgetMastersToEnd();

// For the signal handlers: appends the lines kept to their file, removes the
// file kept and hangs up the group kept, if any. Async-signal-safe.
void CleanUpOnSignal();

// Holds back the ending signals while it lives, so that a file and the note
// to remove it come into being together.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

// The real program's lines written on a signal, by `CleanUpOnSignal`; one at a
// time is kept.
class SignalCleanupLines final : public LinesOnSignal {
 public:
  bool Keep(const std::string& path, GatheredLines& lines) override;
  void Forget() override;
  void Hold() override;
  void Release() override;

 private:
  std::optional<EndingSignalsHeld> held_;
};

}  // namespace sidewise
