#pragma once
// What the signal handlers need to give the terminal back when the program is
// killed or crashes: the terminal's modes from before the program took it over,
// and whether it is taken over now.

namespace sidewise {

// Remembers the terminal's modes as they are now and marks the terminal taken
// over, so that a handler resets it.
void MarkTerminalTaken();

// Marks the terminal given back: the handlers leave it alone.
void MarkTerminalGivenBack();

// Installs handlers that clean up what the program would leave behind (see
// platform/posix/signal_cleanup.h) and give the terminal back on SIGINT,
// SIGTERM, SIGHUP and SIGQUIT (ending the program with exit code 128 + the signal) and
// on a crash (then handing the signal on). Must come before the terminal is
// taken over.
void InstallTerminalRestoreHandlers();

}  // namespace sidewise
