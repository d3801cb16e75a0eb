/*
 * Finds, reads and rewrites the settings file. Reading parses it as TOML, looks each top-level key
 * up in a table of readers, and lets the reader check the value and set its field of a
 * CommandLine; the first refusal ends the reading. The command line is parsed twice, first to
 * learn which file to read and then over that file's values. Saving does not use the TOML parser:
 * it edits the text line by line, so that comments and other keys survive, and renames a finished
 * temporary file over the old one. Failures travel as text, and an empty string means success.
 */
#include "app/config_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <toml++/toml.h>

#include "ui/message_texts.h"

namespace sidewise {

namespace {

// Begins with a slash because it is appended to a directory that is written without one at its
// end.
constexpr std::string_view kFileUnderConfig = "/sidewise/config.toml";

// What a key of the file sets; the text of what is wrong with its value, else empty.
using KeyReader = std::string (*)(const toml::node& value, CommandLine& line);

// A true or false into `flag`, or its opposite into it.
std::string ReadFlag(const toml::node& value, bool& flag, bool opposite = false) {
  const auto* boolean = value.as_boolean();
  if (boolean == nullptr) return "give true or false";
  // With `opposite`, the value is inverted: "mouse = false" gives false != true, so noMouse
  // becomes true.
  flag = boolean->get() != opposite;
  return {};
}

// One of two words into `choice`: the first gives false, the second true.
std::string ReadChoice(const toml::node& value, std::string_view first, std::string_view second,
                       bool& isSecond) {
  const auto* text = value.as_string();
  if (text != nullptr && (text->get() == first || text->get() == second)) {
    // Set only for one of the two words; a refused value leaves the caller's variable as it was.
    isSecond = text->get() == second;
    return {};
  }
  return "give \"" + std::string(first) + "\" or \"" + std::string(second) + "\"";
}

struct KnownKey {
  std::string_view name;
  KeyReader read;
};

// The readers capture nothing, so they convert to plain function pointers and the table can be
// constexpr. A key missing here is refused as unknown, so a key that ConfigValuesOf writes must
// also stand here, with a reader that accepts the written form.
constexpr std::array kKeys{
    KnownKey{"tree",
             [](const toml::node& v, CommandLine& l) { return ReadFlag(v, l.settings.startInTree); }},
    KnownKey{"mouse",
             [](const toml::node& v, CommandLine& l) {
               return ReadFlag(v, l.settings.noMouse, true);
             }},
    KnownKey{"printer",
             [](const toml::node& v, CommandLine& l) -> std::string {
               const auto* text = v.as_string();
               if (text == nullptr) return "give a text in quotes";
               l.settings.printerTarget = text->get();
               return {};
             }},
    KnownKey{"time-tolerance",
             [](const toml::node& v, CommandLine& l) -> std::string {
               const auto* number = v.as_integer();
               // Only a TOML integer passes: 2 is taken, while 2.0 and "2" are refused like a
               // negative number.
               if (number == nullptr || number->get() < 0) {
                 return "give a whole number of seconds, 0 or more";
               }
               l.dates.seconds = number->get();
               return {};
             }},
    KnownKey{"ignore-hour-shift",
             [](const toml::node& v, CommandLine& l) {
               return ReadFlag(v, l.dates.ignoreHourShift);
             }},
    KnownKey{"trash",
             [](const toml::node& v, CommandLine& l) { return ReadFlag(v, l.settings.trash); }},
    KnownKey{"safety",
             [](const toml::node& v, CommandLine& l) {
               return ReadFlag(v, l.settings.safetyAtStart);
             }},
    KnownKey{"theme",
             [](const toml::node& v, CommandLine& l) {
               bool clear = false;
               std::string error = ReadChoice(v, "classic", "clear", clear);
               // The setting changes only after the word was accepted, so a refused one cannot
               // slip in as "classic" through the initial false.
               if (error.empty()) l.settings.theme = clear ? Theme::kClear : Theme::kClassic;
               return error;
             }},
    KnownKey{"date",
             [](const toml::node& v, CommandLine& l) {
               bool iso = false;
               std::string error = ReadChoice(v, "mdy", "iso", iso);
               if (error.empty()) l.settings.dates = iso ? DateForm::kIso : DateForm::kMonthDayYear;
               return error;
             }},
    KnownKey{"exclude",
             [](const toml::node& v, CommandLine& l) -> std::string {
               const auto* list = v.as_array();
               const std::string wrong = "give a list of patterns in quotes: [\".git\", \"*.o\"]";
               if (list == nullptr) return wrong;
               // Collected apart and moved in at the end: a bad item leaves the earlier patterns
               // whole, and an empty list clears them.
               std::vector<std::string> patterns;
               for (const toml::node& item : *list) {
                 const auto* text = item.as_string();
                 if (text == nullptr || text->get().empty()) return wrong;
                 patterns.push_back(text->get());
               }
               l.settings.exclude = std::move(patterns);
               return {};
             }},
    KnownKey{"title",
             [](const toml::node& v, CommandLine& l) {
               bool off = false;
               std::string error = ReadChoice(v, "second", "off", off);
               // "second" is the first word and gives false, hence the negation: it turns the
               // title screen on.
               if (error.empty()) l.settings.titleScreen = !off;
               return error;
             }},
};

std::string Where(const std::string& path, std::uint32_t line) {
  return "sidewise: " + path + ":" + std::to_string(line) + ": ";
}

// The end of a value on its line: before a comment outside quotes, or the
// line's end, less the spaces before either.
std::size_t ValueEnd(std::string_view line, std::size_t start) {
  char quote = 0;
  std::size_t end = line.size();
  for (std::size_t i = start; i < line.size(); ++i) {
    const char ch = line[i];
    if (quote != 0) {
      // A backslash escapes the next character only inside double quotes; TOML takes it literally
      // inside single quotes. In "a\"#b" # note, the escaped quote does not close the string, so
      // the first # is part of the value and the second one ends it.
      if (ch == '\\' && quote == '"') {
        ++i;
      } else if (ch == quote) {
        quote = 0;
      }
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '#') {
      end = i;
      break;
    }
  }
  // Leaving out the carriage return keeps it on the line when the value is replaced, so a file
  // with CRLF line ends keeps them there.
  while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) {
    --end;
  }
  return end;
}

// Where the value of `key` starts on the line, or npos when the line does not set it.
std::size_t ValueStart(std::string_view line, std::string_view key) {
  const std::size_t name = line.find_first_not_of(" \t");
  if (name == std::string_view::npos || line.compare(name, key.size(), key) != 0) {
    return std::string_view::npos;
  }
  // The next character after the name that is not a blank must be the equals sign. This keeps a
  // longer key from matching: for "tree", the line "trees = true" has an "s" here and is passed
  // over.
  const std::size_t equals = line.find_first_not_of(" \t", name + key.size());
  if (equals == std::string_view::npos || line[equals] != '=') return std::string_view::npos;
  const std::size_t value = line.find_first_not_of(" \t", equals + 1);
  // With nothing after the equals sign, the line's end is the start, and the new value is appended
  // there.
  return value == std::string_view::npos ? line.size() : value;
}

std::string TextOfFailure(std::string_view what, MessageCode code) {
  const std::string_view text = TextOfCode(code);
  // A code without a text of its own is shown by its number, so the message still tells failures
  // apart.
  return "Settings not saved: " + std::string(what) +
         (text.empty() ? " (error " + std::to_string(code) + ")" : ": " + std::string(text));
}

// Makes the directory and those above it that are missing.
MessageCode MakeDirectories(Files& files, const std::string& directory) {
  FileIdentity identity;
  // The recursion ends here at the latest; it ends earlier at the first directory that exists.
  if (directory.empty() || directory == "/") return code::kOk;
  if (const MessageCode error = files.Identify(directory, identity); error != code::kOk) {
    return error;
  }
  if (identity.exists) return code::kOk;
  const std::size_t slash = directory.rfind('/');
  // The parent comes first, since a directory can only be made inside one that exists. For "/a"
  // the slash is at 0 and the parent is the root, which needs no visit.
  if (slash != std::string::npos && slash > 0) {
    if (const MessageCode error = MakeDirectories(files, directory.substr(0, slash));
        error != code::kOk) {
      return error;
    }
  }
  return files.MakeDirectory(directory);
}

}  // namespace

std::string DefaultConfigPath(const char* xdgConfigHome, const char* home) {
  // A relative path is ignored and HOME is used instead.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    return std::string(xdgConfigHome) + std::string(kFileUnderConfig);
  }
  // An empty HOME counts as unset; otherwise the path would begin at "/.config" in the root.
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.config" + std::string(kFileUnderConfig);
}

CommandLine ReadOptions(const std::vector<std::string>& words, const char* xdgConfigHome,
                        const char* home) {
  // This first pass finds errors, --help, --version and the choice of file. Its settings are
  // dropped if the second pass is reached.
  CommandLine line = ParseCommandLine(words);
  if (!line.error.empty() || line.help || line.version) return line;
  const std::string file =
      line.configFile.empty() ? DefaultConfigPath(xdgConfigHome, home) : line.configFile;
  CommandLine fromFile;
  if (!line.noConfig && !file.empty()) {
    // A file named on the command line must exist; the usual one may be missing. On an error the
    // half-filled `fromFile` is left behind and the result of the first pass is returned.
    const std::string error = ReadConfigFile(file, !line.configFile.empty(), fromFile);
    if (!error.empty()) {
      line.error = error;
      line.badFile = true;
      return line;
    }
  }
  // The file's values serve as the defaults of this pass, so the words typed have the last say.
  // When no file was read, `fromFile` still holds the built-in defaults.
  line = ParseCommandLine(words, fromFile);
  // With --no-config, "S" of the settings screen still saves to the usual file.
  line.settings.configFile = file;
  return line;
}

std::string ReadConfigText(std::string_view text, const std::string& path, CommandLine& line) {
  toml::table table;
  try {
    table = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    return Where(path, error.source().begin.line) + std::string(error.description());
  }
  // A toml++ table is sorted by key, so of two bad keys the one first in that order is reported,
  // not the one higher up in the file. Keys handled before it have already changed `line`.
  for (auto&& [key, value] : table) {
    const std::string_view name = key.str();
    const std::uint32_t lineNumber = key.source().begin.line;
    const auto* known = std::find_if(kKeys.begin(), kKeys.end(),
                                     [&](const KnownKey& k) { return k.name == name; });
    // A table header such as [colours] arrives as a top-level key too, and is refused here.
    if (known == kKeys.end()) return Where(path, lineNumber) + "unknown key '" + std::string(name) + "'";
    const std::string error = known->read(value, line);
    if (!error.empty()) return Where(path, lineNumber) + "key '" + std::string(name) + "': " + error;
  }
  return {};
}

std::string ReadConfigFile(const std::string& path, bool mustExist, CommandLine& line) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // The usual file may be missing, or out of sight behind a directory this
    // user may not search (a program run under another user id).
    std::error_code error;
    // A usual file that exists but cannot be opened is still reported, so its settings are not
    // silently ignored.
    if (!mustExist && (!std::filesystem::exists(path, error) || error)) return {};
    return "sidewise: cannot read the settings file '" + path + "'";
  }
  std::ostringstream text;
  // For an empty file this sets the fail bit of `text`, not of `file`; the text is then empty and
  // sets no key.
  text << file.rdbuf();
  if (file.bad()) return "sidewise: cannot read the settings file '" + path + "'";
  return ReadConfigText(text.str(), path, line);
}

std::vector<ConfigValue> ConfigValuesOf(const Settings& settings, const DateTolerance& dates) {
  const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
  // Adds quotes without escaping, which suffices for the fixed words below but not for free text.
  const auto word = [](std::string_view text) { return "\"" + std::string(text) + "\""; };
  // Each value is the reverse of what its reader in kKeys does, so "mouse" is negated again.
  // "printer" and "exclude" are not listed, and saving therefore leaves their lines alone.
  return {
      {"tree", flag(settings.startInTree)},
      {"mouse", flag(!settings.noMouse)},
      {"time-tolerance", std::to_string(dates.seconds)},
      {"ignore-hour-shift", flag(dates.ignoreHourShift)},
      {"trash", flag(settings.trash)},
      {"safety", flag(settings.safetyAtStart)},
      {"theme", word(settings.theme == Theme::kClear ? "clear" : "classic")},
      {"date", word(settings.dates == DateForm::kMonthDayYear ? "mdy" : "iso")},
      {"title", word(settings.titleScreen ? "second" : "off")},
  };
}

std::string WithConfigValues(std::string_view text, const std::vector<ConfigValue>& values) {
  std::vector<std::string> lines;
  // A newline at the very end starts no further line. Since the result ends every line with one, a
  // last line that lacked it gains it.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    start = end == std::string_view::npos ? text.size() : end + 1;
  }
  // Keys stand before the first table; a key after it would belong to the table.
  std::size_t firstTable = lines.size();
  // When there is no table, firstTable stays at the number of lines and new keys go to the end.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t first = lines[i].find_first_not_of(" \t");
    if (first != std::string::npos && lines[i][first] == '[') {
      firstTable = i;
      break;
    }
  }
  std::vector<std::string> added;
  for (const auto& [key, value] : values) {
    bool found = false;
    // Stops before the first table, so a key of the same name inside a table is not touched.
    for (std::size_t i = 0; i < firstTable; ++i) {
      std::string& line = lines[i];
      const std::size_t start = ValueStart(line, key);
      if (start == std::string::npos) continue;
      // For theme = "classic"  # mine, the value runs from 8 up to 17; putting in "clear" gives
      // theme = "clear"  # mine, with the spacing and the comment unchanged.
      line.replace(start, ValueEnd(line, start) - start, value);
      found = true;
    }
    if (!found) added.push_back(key + " = " + value);
  }
  // Inserted only after the loop, so that firstTable stays right for every key and the new lines
  // keep the order of `values`.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(firstTable), added.begin(), added.end());
  std::string result;
  for (const std::string& line : lines) result += line + '\n';
  return result;
}

std::string SaveConfigFile(Files& files, const std::string& path,
                           const std::vector<ConfigValue>& values) {
  if (path.empty()) return "Settings not saved: no settings file (HOME is not set)";
  // A file that is a link to another (a set of dotfiles) is saved where the link leads.
  std::error_code error;
  // Renaming onto the link itself would put a plain file in its place. The weak form also accepts
  // a path whose last parts do not exist yet, as on the first save.
  std::string target = std::filesystem::weakly_canonical(path, error).string();
  if (error || target.empty()) target = path;

  std::string text;
  if (std::ifstream file(target, std::ios::binary); file) {
    std::ostringstream read;
    read << file.rdbuf();
    if (file.bad()) return TextOfFailure(target, code::kReadFault);
    text = read.str();
  }
  text = WithConfigValues(text, values);

  const std::size_t slash = target.rfind('/');
  // For a file directly in the root this is empty: MakeDirectories accepts that, and the slash
  // added below makes it "/" again.
  const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash);
  if (const MessageCode made = MakeDirectories(files, directory); made != code::kOk) {
    return TextOfFailure(directory, made);
  }
  std::string temporary;
  std::unique_ptr<OpenFile> file;
  // Made in the target's own directory, because a rename cannot replace a file on another file
  // system.
  if (const MessageCode made = files.CreateTemporary(directory + "/", temporary, file);
      made != code::kOk) {
    return TextOfFailure(directory, made);
  }
  std::size_t written = 0;
  MessageCode result = file->Write(text.data(), text.size(), written);
  // A short write counts as a failure even without an error code, or a cut-off file would replace
  // the whole one.
  if (result == code::kOk && written != text.size()) result = code::kWriteFault;
  // A file that was there keeps its permission bits; a new one stays the owner's alone.
  FileIdentity before;
  if (result == code::kOk && files.Identify(target, before) == code::kOk && before.exists) {
    // Done before the rename, so the file never appears under its name with other permissions.
    result = file->SetPermissionsOfCopy(before.permissions);
  }
  // Closed whatever happened before, but its error counts only if there was none earlier, so the
  // first cause is the one reported.
  const MessageCode closed = file->Close();
  if (result == code::kOk) result = closed;
  // The one step that changes the target, reached only when writing, permissions and closing all
  // succeeded.
  if (result == code::kOk) result = files.RenameReplacing(temporary, target);
  if (result != code::kOk) {
    (void)files.DiscardTemporary(temporary);
    return TextOfFailure(target, result);
  }
  return {};
}

}  // namespace sidewise
