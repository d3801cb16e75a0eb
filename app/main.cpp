// The program's entry: options, the real platform, and the terminal given back
// in its normal mode however the program ends.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "platform/editor/text_editor.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/system_clock.h"
#include "platform/printer/printer_target.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr const char* kUsage =
    "Usage: sidewise [OPTION]... [PATH1 [PATH2]]\n"
    "Compare two directories side by side and copy, move, delete, rename or edit\n"
    "their files.\n"
    "\n"
    "  --no-mouse        keyboard only, even when the terminal has a mouse\n"
    "  --printer=TARGET  where listings go: a file or printer device, or \"|\" and\n"
    "                    a command that receives each listing on its input\n"
    "                    (default: $SIDEWISE_PRINTER, else \"|lp\" when lp exists)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Without paths, both are asked for; with one, the second is asked for.\n";

struct CommandLine {
  sidewise::Settings settings;
  std::vector<std::string> paths;
  bool help = false;
  bool version = false;
  std::string error;
};

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (optionsEnded || word.size() < 2 || word.compare(0, 2, "--") != 0) {
      line.paths.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help") {
      line.help = true;
    } else if (word == "--version") {
      line.version = true;
    } else if (word == "--no-mouse") {
      line.settings.noMouse = true;
    } else if (word.rfind("--printer=", 0) == 0) {
      line.settings.printerTarget = word.substr(10);
    } else {
      line.error = "sidewise: unknown option '" + word + "'";
    }
  }
  return line;
}

// Runs the program on the real platform. The terminal is given back before
// anything is printed, however the program ends.
int RunOnTerminal(const CommandLine& line) {
  sidewise::Terminal terminal(!line.settings.noMouse);
  sidewise::SystemClock clock;
  sidewise::PosixFiles files;
  sidewise::PrinterTarget printer(line.settings.printerTarget);
  sidewise::TextEditor editor(terminal, terminal);
  sidewise::Platform platform{terminal, terminal, terminal, clock, files, printer, editor};
  sidewise::ProgramState state(platform);
  state.settings = line.settings;
  try {
    return sidewise::RunProgram(state, platform, line.paths);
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
  CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s\nTry 'sidewise --help'.\n", line.error.c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(kUsage, stdout);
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
    return RunOnTerminal(line);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sidewise: %s\n", error.what());
    return 1;
  } catch (...) {
    std::fputs("sidewise: unexpected error\n", stderr);
    return 1;
  }
}
