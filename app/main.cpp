// The program's entry: options, the real platform, and the terminal given back
// in its normal mode however the program ends.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/chosen_directories.h"
#include "app/command_line.h"
#include "app/config_file.h"
#include "app/start_up.h"
#include "editor/text_editor.h"
#include "platform/posix/gio_trash.h"
#include "fileops/journal_log.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/remote_files.h"
#include "platform/posix/remote_trash.h"
#include "platform/posix/remote_shell.h"
#include "platform/remote_path.h"
#include "platform/side_routing.h"
#include "platform/posix/signal_cleanup.h"
#include "platform/posix/system_clock.h"
#include "platform/printer/printer_target.h"
#include "platform/terminal/terminal.h"

namespace {

// Runs the program on the real platform. The terminal is given back before
// anything is printed, however the program ends. At a normal end `shown`
// holds the directories shown, the bar's side first.
int RunOnTerminal(const sidewise::CommandLine& line, sidewise::RemoteShell& shell,
                  std::vector<std::string>& shown) {
  sidewise::Terminal terminal(!line.settings.noMouse);
  sidewise::SystemClock clock;
  sidewise::PosixFiles localFiles;
  sidewise::RemoteFiles remoteFiles(shell);
  // A side's "host:/path" goes to the remote files, never to a local name.
  sidewise::RoutingFiles files(localFiles, remoteFiles);
  sidewise::PrinterTarget printer(line.settings.printerTarget);
  sidewise::TextEditor localEditor(terminal, terminal);
  sidewise::RoutingEditor editor(localEditor);
  sidewise::GioTrash localTrash(localFiles);
  sidewise::RemoteTrash remoteTrash(remoteFiles);
  sidewise::RoutingTrash trash(localTrash, remoteTrash);
  sidewise::Platform platform{terminal, terminal, terminal, clock, files, printer, editor, trash};
  sidewise::SignalCleanupLines journalOnSignal;  // the journal's lines written on a signal
  sidewise::ProgramState state(platform);
  state.settings = line.settings;
  state.comparison.SetDates(line.dates);
  state.journalPath =
      sidewise::DefaultJournalPath(std::getenv("XDG_STATE_HOME"), files.HomeDirectory());
  state.journalOnSignal = &journalOnSignal;
  try {
    const int exitCode = sidewise::RunProgram(state, platform, line.paths);
    if (exitCode == 0) shown = sidewise::ShownDirectories(state);
    return exitCode;
  } catch (const sidewise::ProgramHalt& halt) {
    terminal.Restore();
    if (!halt.message.empty()) std::fputs(halt.message.c_str(), stdout);
    return halt.exitCode;
  } catch (...) {
    terminal.Restore();
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  sidewise::CommandLine line =
      sidewise::ReadOptions(std::vector<std::string>(argv + 1, argv + argc),
                            std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (!line.error.empty()) {
    // A bad settings file says its own name and line; a bad option points to --help.
    std::fprintf(stderr, line.badFile ? "%s\n" : "%s\nTry 'sidewise --help'.\n",
                 line.error.c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(sidewise::UsageText(), stdout);
    return 0;
  }
  if (line.version) {
    std::puts("sidewise " SIDEWISE_VERSION);
    return 0;
  }

  if (line.settings.printerTarget.empty()) {
    if (const char* target = std::getenv("SIDEWISE_PRINTER")) line.settings.printerTarget = target;
  }
  if (const char* country = std::getenv("COUNTRY")) line.settings.country = country;

  // The remote shell: --rsh, else SIDEWISE_RSH, else ssh; split as a shell
  // splits words, never run through one.
  std::string rsh = line.rsh;
  if (rsh.empty()) {
    const char* fromEnvironment = std::getenv("SIDEWISE_RSH");
    rsh = fromEnvironment != nullptr && fromEnvironment[0] != '\0' ? fromEnvironment : "ssh";
  }
  std::vector<std::string> rshWords = sidewise::RemoteShellWords(rsh);
  if (rshWords.empty()) {
    std::fprintf(stderr, "sidewise: the remote shell '%s' names no command\n", rsh.c_str());
    return 2;
  }

  sidewise::IgnoreFileSizeSignal();
  sidewise::InstallTerminalRestoreHandlers();
  try {
    // The connections of the remote sides named here open before the screen
    // starts, so that ssh asks its questions (a host key, a password) itself.
    sidewise::RemoteShell shell(std::move(rshWords));
    for (const std::string& path : line.paths) {
      const std::optional<sidewise::RemoteSpec> remote = sidewise::RemoteOf(path);
      if (!remote) continue;
      const std::string failure = shell.Connect(remote->host, true);
      if (!failure.empty()) {
        std::fprintf(stderr, "sidewise: cannot connect to %s: %s\n", remote->host.c_str(),
                     failure.c_str());
        return 1;
      }
    }
    std::vector<std::string> shown;
    const int exitCode = RunOnTerminal(line, shell, shown);
    if (exitCode == 0 && !line.chooseDirFile.empty()) {
      const std::string failure = sidewise::WriteChosenDirectories(line.chooseDirFile, shown);
      if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
      }
    }
    return exitCode;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sidewise: %s\n", error.what());
    return 1;
  } catch (...) {
    std::fputs("sidewise: unexpected error\n", stderr);
    return 1;
  }
}
