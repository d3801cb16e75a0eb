// The program's entry: options, the real platform, and the terminal given back
// in its normal mode however the program ends.

#include <cstdio>
#include <cstdlib>
#include <exception>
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
#include "platform/posix/signal_cleanup.h"
#include "platform/posix/system_clock.h"
#include "platform/printer/printer_target.h"
#include "platform/terminal/terminal.h"

namespace {

// Runs the program on the real platform. The terminal is given back before
// anything is printed, however the program ends. At a normal end `shown`
// holds the directories shown, the bar's side first.
int RunOnTerminal(const sidewise::CommandLine& line, std::vector<std::string>& shown) {
  sidewise::Terminal terminal(!line.settings.noMouse);
  sidewise::SystemClock clock;
  sidewise::PosixFiles files;
  sidewise::PrinterTarget printer(line.settings.printerTarget);
  sidewise::TextEditor editor(terminal, terminal);
  sidewise::GioTrash trash(files);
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

  sidewise::IgnoreFileSizeSignal();
  sidewise::InstallTerminalRestoreHandlers();
  try {
    std::vector<std::string> shown;
    const int exitCode = RunOnTerminal(line, shown);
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
