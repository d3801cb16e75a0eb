/*
 * Turns the words after the program's name into a CommandLine by testing each word, in order,
 * against one chain of comparisons. Options overwrite or extend the values the caller passed in,
 * and words that are not options collect as paths. A refused word leaves its message in `error`
 * and the loop goes on, so nothing is printed and the program is not ended here: the caller has to
 * look at `error`, `help` and `version` itself. When several words are refused, the message of the
 * last one remains.
 */
#include "app/command_line.h"

#include <charconv>
#include <utility>

namespace sidewise {

namespace {

// The parser does not read this text: an option added to or changed in the chain of
// ParseCommandLine has to be changed here by hand as well.
constexpr const char* kUsage =
    "Usage: sidewise [OPTION]... [PATH1 [PATH2]]\n"
    "Compare two directories side by side and copy, move, delete, rename or edit\n"
    "their files.\n"
    "\n"
    "  --no-mouse        keyboard only, even when the terminal has a mouse\n"
    "  --tree            start in the tree view: the whole trees below both paths\n"
    "  --printer=TARGET  where listings go: a file or printer device, or \"|\" and\n"
    "                    a command that receives each listing on its input\n"
    "                    (default: $SIDEWISE_PRINTER, else \"|lp\" when lp exists)\n"
    "  --time-tolerance=SECONDS\n"
    "                    last-write times at most SECONDS apart count as the same\n"
    "                    date (FAT keeps 2-second steps); default 0\n"
    "  --ignore-hour-shift\n"
    "                    last-write times one hour apart (give or take the\n"
    "                    tolerance) count as the same date: the shift of summer\n"
    "                    time or of a time zone on FAT and exFAT\n"
    "  --no-trash        deletes and replaces for good instead of keeping the old\n"
    "                    file in the desktop trash\n"
    "  --exclude=PATTERN leave out what PATTERN names (repeatable): a shell\n"
    "                    pattern of the name, or of the path below the side when\n"
    "                    it holds \"/\"; a trailing \"/\" names directories only\n"
    "                    (\".git\", \"*.o\", \"build/\", \"docs/*.pdf\")\n"
    "  --rsh=COMMAND     the remote shell of a side written [USER@]HOST:PATH\n"
    "                    (default: $SIDEWISE_RSH, else \"ssh\"), split into words\n"
    "                    as a shell splits them (\"ssh -p 2222 -F ~/work.conf\")\n"
    "  --config=FILE     read the settings from FILE instead of\n"
    "                    $XDG_CONFIG_HOME/sidewise/config.toml\n"
    "                    (default: ~/.config/sidewise/config.toml)\n"
    "  --no-config       read no settings file\n"
    "  --choose-dir=FILE\n"
    "                    at a normal end, write the two directories shown to\n"
    "                    FILE, the bar's side first, one a line: a shell\n"
    "                    function then changes to the first\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "Without paths, both are asked for; with one, the second is asked for.\n"
    "A path written [USER@]HOST:PATH is on that host, read through one ssh\n"
    "connection (\"./a:b\" is a local name).\n"
    "\n"
    "Exit status:\n"
    " 0      a normal end (Esc)\n"
    " 1      a start that compares nothing (its message shown first), a terminal\n"
    "        that cannot be used, or an error (--choose-dir's FILE not written)\n"
    " 2      an unknown option, a bad value or a bad settings file\n"
    " N      the printer's status number, after Abort at the printer prompt\n"
    " 128+N  ended by signal N\n";

// These names stand without their "=", so that one constant serves the bare word, the word with an
// empty value and the cut before the value. For "--config=a" the name has 8 characters and the
// value starts at 9.
constexpr std::string_view kTolerance = "--time-tolerance";
constexpr std::string_view kChooseDir = "--choose-dir";
constexpr std::string_view kConfig = "--config";
constexpr std::string_view kExclude = "--exclude";
constexpr std::string_view kRsh = "--rsh";

// A whole number of seconds, 0 or more, in decimal digits only.
bool ParseSeconds(std::string_view text, std::int64_t& seconds) {
  // from_chars alone would take "-5" and would stop quietly at the "s" of "2s"; the digit test
  // refuses both, and the empty text too.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  // With digits only, what can still fail is the range: a number above 9223372036854775807 gives
  // an error and leaves `seconds` as it was.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words, CommandLine start) {
  CommandLine line = std::move(start);
  bool optionsEnded = false;
  for (const std::string& word : words) {
    // "-h" and "-V" are the only short options; any other word not led by "--" is a path.
    const bool shortOption = word == "-h" || word == "-V";
    // An unknown word with a single dash, such as "-x", is therefore a path, as are "-" and the
    // empty word. After "--" even "-h" and "--tree" are paths.
    if (optionsEnded || (!shortOption && (word.size() < 2 || word.compare(0, 2, "--") != 0))) {
      line.paths.push_back(word);
    } else if (word == "--") {
      // The first "--" is dropped; a second one is already behind it and becomes a path.
      optionsEnded = true;
    } else if (word == "--help" || word == "-h") {
      line.help = true;
    } else if (word == "--version" || word == "-V") {
      line.version = true;
    } else if (word == "--no-mouse") {
      line.settings.noMouse = true;
    } else if (word == "--tree") {
      line.settings.startInTree = true;
    } else if (word.rfind("--printer=", 0) == 0) {
      // 10 is the length of "--printer=". An empty value is accepted here, while "--printer"
      // without "=" ends as an unknown option.
      line.settings.printerTarget = word.substr(10);
    } else if (word == "--ignore-hour-shift") {
      line.dates.ignoreHourShift = true;
    } else if (word == "--no-trash") {
      line.settings.trash = false;
    } else if (word == "--no-config") {
      line.noConfig = true;
    } else if (word == kConfig || word == std::string(kConfig) + "=") {
      // This exact test has to precede the prefix test below, which would also match "--config="
      // and store an empty file name. The other options that need a value keep the same order.
      line.error = "sidewise: option '--config' needs a file: --config=FILE";
    } else if (word.rfind(std::string(kConfig) + "=", 0) == 0) {
      line.configFile = word.substr(kConfig.size() + 1);
    } else if (word == kExclude || word == std::string(kExclude) + "=") {
      line.error = "sidewise: option '--exclude' needs a pattern: --exclude=PATTERN";
    } else if (word.rfind(std::string(kExclude) + "=", 0) == 0) {
      // Patterns add up, after those `start` already holds; the other options with a value keep
      // only their last one.
      line.settings.exclude.push_back(word.substr(kExclude.size() + 1));
    } else if (word == kRsh || word == std::string(kRsh) + "=") {
      line.error = "sidewise: option '--rsh' needs a command: --rsh=COMMAND";
    } else if (word.rfind(std::string(kRsh) + "=", 0) == 0) {
      line.rsh = word.substr(kRsh.size() + 1);
    } else if (word == kChooseDir || word == std::string(kChooseDir) + "=") {
      line.error = "sidewise: option '--choose-dir' needs a file: --choose-dir=FILE";
    } else if (word.rfind(std::string(kChooseDir) + "=", 0) == 0) {
      line.chooseDirFile = word.substr(kChooseDir.size() + 1);
    } else if (word == kTolerance) {
      line.error = "sidewise: option '--time-tolerance' needs a number: --time-tolerance=SECONDS";
    } else if (word.rfind(std::string(kTolerance) + "=", 0) == 0) {
      const std::string value = word.substr(kTolerance.size() + 1);
      // "--time-tolerance=" arrives here with an empty value and is refused by ParseSeconds. A
      // refused value leaves the tolerance set before it in place.
      if (!ParseSeconds(value, line.dates.seconds)) {
        line.error = "sidewise: invalid time tolerance '" + value +
                     "': give a whole number of seconds, 0 or more";
      }
    } else {
      // A switch given a value, such as "--tree=1", also ends here, since switches are compared as
      // whole words.
      line.error = "sidewise: unknown option '" + word + "'";
    }
  }
  // The number of paths is not checked here; AcquirePaths asks for both when it gets more than
  // two.
  return line;
}

const char* UsageText() {
  return kUsage;
}

}  // namespace sidewise
