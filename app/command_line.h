#pragma once
// The command line: its options, checked, and the paths it names.

#include <string>
#include <vector>

#include "screen/program_state.h"

namespace sidewise {

struct CommandLine {
  Settings settings;
  DateTolerance dates;  // how far apart dates may be and still count as the same
  std::vector<std::string> paths;
  // Not empty: the file that the directories shown at a normal end are written to.
  std::string chooseDirFile;
  std::string rsh;  // --rsh=COMMAND: the remote shell of sides on other hosts ("" when not given)
  std::string configFile;  // --config=FILE: the settings file read instead of the usual one
  bool noConfig = false;   // --no-config: no settings file is read
  bool help = false;
  bool version = false;
  std::string error;  // not empty: the message of a word that is refused
  bool badFile = false;  // the error is the settings file's
};

// Reads the words after the program's name over what `start` holds (the
// settings file's values); "--" ends the options.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& words,
                                           CommandLine start = {});

// The text of --help.
[[nodiscard]] const char* UsageText();

}  // namespace sidewise
