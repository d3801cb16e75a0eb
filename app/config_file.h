#pragma once
// The settings file (TOML): where it is, its keys read over the command
// line's defaults with a message naming the file, the line and the key of
// what is refused, and the settings saved back into it with its other lines kept.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "platform/files.h"

namespace sidewise {

// The usual settings file: $XDG_CONFIG_HOME/sidewise/config.toml when the
// variable holds an absolute path, else ~/.config/sidewise/config.toml; empty
// when neither is known.
[[nodiscard]] std::string DefaultConfigPath(const char* xdgConfigHome, const char* home);

// The options: the command line read over the settings file's values (the
// file of --config, none with --no-config, else the usual one). --help and
// --version read no file; a bad option is refused before the file is read.
[[nodiscard]] CommandLine ReadOptions(const std::vector<std::string>& words,
                                      const char* xdgConfigHome, const char* home);

// Reads the settings of `text`, the contents of the file `path`, into `line`;
// the message of the first key refused (an unknown one as well), else empty.
[[nodiscard]] std::string ReadConfigText(std::string_view text, const std::string& path,
                                         CommandLine& line);

// Reads the file into `line`; a file that does not exist (or whose directory
// cannot be searched) is no error unless `mustExist`.
[[nodiscard]] std::string ReadConfigFile(const std::string& path, bool mustExist,
                                         CommandLine& line);

// A key of the file and its value as TOML writes it ("true", "2", "\"clear\"").
using ConfigValue = std::pair<std::string, std::string>;

// The values that the settings screen shows and saves, in its order.
[[nodiscard]] std::vector<ConfigValue> ConfigValuesOf(const Settings& settings,
                                                      const DateTolerance& dates);

// The file's text with each key's value replaced on its line (its comment
// kept) and the keys it lacks added before its first table; every other line
// as it was.
[[nodiscard]] std::string WithConfigValues(std::string_view text,
                                           const std::vector<ConfigValue>& values);

// Saves the values into the file: its text read, the values put in, written
// to a new file in its directory (made when missing) that then replaces it.
// The message of a failure, else empty; the file is untouched on a failure.
[[nodiscard]] std::string SaveConfigFile(Files& files, const std::string& path,
                                         const std::vector<ConfigValue>& values);

}  // namespace sidewise
