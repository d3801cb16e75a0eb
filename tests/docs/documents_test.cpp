// The help pages, the README's key tables and the manual page hold every key
// that the program acts on, and no key that it does not: the main screen's keys
// as its keymap binds them, the editor's keys as the editor answers them. The README and the manual page name the options of --help.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/config_file.h"
#include "app/main_loop.h"
#include "help/help_pages.h"
#include "help/diff_view_help.h"
#include "ui/diff_view.h"
#include "help/plan_preview_help.h"
#include "editor/text_editor.h"
#include "platform/keymap.h"
#include "platform/memory_display.h"
#include "platform/pc_keys.h"
#include "ui/diff_view.h"
#include "ui/plan_preview.h"
#include "ui/log_view.h"
#include "tests/fakes/raw_key_events.h"
#include "ui/settings_screen.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

const std::string kSource = SIDEWISE_SOURCE_DIR;

std::string ReadSourceFile(const std::string& name) {
  std::ifstream in(kSource + "/" + name);
  EXPECT_TRUE(in) << "cannot read " << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The key names in a piece of text: its words of letters, digits, "^" and "+".
std::set<std::string> KeyWords(std::string_view text) {
  std::set<std::string> words;
  std::string word;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char ch = text[at];
    // "\*", the escaped star of Markdown and scdoc, is the key "*".
    if (ch == '\\' && at + 1 < text.size() && text[at + 1] == '*') {
      word += '*';
      ++at;
      continue;
    }
    const bool part = std::isalnum(static_cast<unsigned char>(ch)) || ch == '^' || ch == '+' ||
                      ch == '=' || ch == '-' || ch == '<' || ch == '>' ||
                      (ch == '/' && word.empty());
    if (part) {
      word += ch;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  if (!word.empty()) words.insert(word);
  return words;
}

// One document's list of keys: where it stands, and the key names it gives.
struct KeyList {
  std::string where;
  std::set<std::string> names;
};

// The first cells of the Markdown table that follows the README line that
// begins with `intro`.
KeyList ReadmeTable(const std::string& intro, const std::string& what) {
  KeyList list{"the README's table of " + what + " (after \"" + intro + "\")", {}};
  bool found = false;
  bool inTable = false;
  for (const std::string& line : Lines(ReadSourceFile("README.md"))) {
    if (!found) {
      found = line.starts_with(intro);
      continue;
    }
    if (!line.starts_with("|")) {
      if (inTable) break;
      continue;
    }
    inTable = true;
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    if (cell.find("---") != std::string::npos || cell.find("Key") != std::string::npos) continue;
    const std::set<std::string> words = KeyWords(cell);
    list.names.insert(words.begin(), words.end());
  }
  EXPECT_TRUE(found && inTable) << "README.md has no key table after a line \"" << intro << "\"";
  return list;
}

// The term lines (those that begin with "*") of a subsection of the manual
// page's source.
KeyList ManualSubsection(const std::string& heading) {
  KeyList list{"the manual page's KEYS, " + heading + " (doc/sidewise.1.scd)", {}};
  bool inside = false;
  bool found = false;
  for (const std::string& line : Lines(ReadSourceFile("doc/sidewise.1.scd"))) {
    if (line.starts_with("#")) {
      inside = line == "## " + heading;
      found = found || inside;
      continue;
    }
    if (inside && line.starts_with("*")) {
      const std::set<std::string> words = KeyWords(line);
      list.names.insert(words.begin(), words.end());
    }
  }
  EXPECT_TRUE(found) << "doc/sidewise.1.scd has no subsection \"## " << heading << "\"";
  return list;
}

// The names in a help line's key column, split at the commas.
void InsertKeyColumn(std::string_view keys, std::set<std::string>& names) {
  std::istringstream parts{std::string(keys)};
  for (std::string part; std::getline(parts, part, ',');) {
    const std::size_t first = part.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    names.insert(part.substr(first, part.find_last_not_of(' ') - first + 1));
  }
}

// The keys of the help pages: what each line of the fixed pages that names
// keys gives before its "  -  " (so that "-" may be a key), and the keys of
// the later pages, which come from the keymap's rows.
KeyList HelpPageKeys() {
  KeyList list{"the help pages (help/help_pages.h and the keymap's help texts)", {}};
  for (const HelpPage& page : kHelpPages) {
    for (const HelpLine& line : page.lines) {
      if (line.text.starts_with(" ")) continue;  // a line that goes on with the one above
      InsertKeyColumn(line.text.substr(0, line.text.find("  -  ")), list.names);
    }
  }
  for (const HelpEntry& entry : LaterHelpEntries(MainKeymap())) {
    InsertKeyColumn(entry.keys, list.names);
  }
  return list;
}

// Every chord that a document could name as a key of the main screen, to
// tell a name of a key that no row binds: the named keys, the letters and the
// other characters of the keymap. Ctrl and a letter counts only where the
// keymap binds it (the editor's "^U" stands on a help page too).
std::vector<Chord> KnownChords() {
  std::vector<Chord> chords;
  for (auto name = static_cast<int>(KeyName::kEnter); name <= static_cast<int>(KeyName::kF10);
       ++name) {
    chords.push_back(Chord::Named(static_cast<KeyName>(name)));
  }
  for (char32_t letter = 'A'; letter <= 'Z'; ++letter) chords.push_back(Chord::Char(letter));
  for (const auto& row : MainKeymap()) chords.push_back(row.chord);
  return chords;
}

// Each name of `keys` stands in the list, and each name of the list that names
// a key of `known` is one of `keys` (else the failure ends with `unbound`).
void ExpectListFollowsKeys(const KeyList& list, const std::set<std::string>& keys,
                           const std::set<std::string>& known, const std::string& what,
                           const std::string& unbound) {
  for (const std::string& name : keys) {
    EXPECT_TRUE(list.names.contains(name))
        << "the key " << name << " of " << what << " is missing from " << list.where;
  }
  for (const std::string& name : list.names) {
    EXPECT_TRUE(!known.contains(name) || keys.contains(name))
        << list.where << " names the key " << name << ", " << unbound;
  }
}

TEST(KeyDocuments, NameEveryKeyOfTheMainScreenAndNoOther) {
  std::set<std::string> names;
  std::set<std::string> helpNames;
  for (const auto& row : MainKeymap()) {
    names.insert(ChordName(row.chord));
    helpNames.insert(ChordHelpName(row.chord));
  }
  std::set<std::string> known;
  std::set<std::string> knownHelp;
  for (const Chord& chord : KnownChords()) {
    known.insert(ChordName(chord));
    knownHelp.insert(ChordHelpName(chord));
  }
  const std::string what = "the main screen";
  const std::string unbound = "which the main loop does not bind";
  ExpectListFollowsKeys(ReadmeTable("On the main screen", "main-screen keys"), names, known, what,
                        unbound);
  ExpectListFollowsKeys(ManualSubsection("Main screen"), names, known, what, unbound);
  ExpectListFollowsKeys(HelpPageKeys(), helpNames, knownHelp, what, unbound);
}

// The keys of a mode's keymap, in the README's table, the manual page's
// subsection and the help pages' lines, and no key that the mode does not bind.
template <typename Keymap>
void ExpectModeKeysDocumented(const Keymap& keymap, const std::vector<HelpEntry>& helpEntries,
                              const std::string& what, const std::string& readmeHeading,
                              const std::string& manualSection) {
  std::set<std::string> names;
  std::set<std::string> helpNames;
  std::set<std::string> known;
  std::set<std::string> knownHelp;
  for (const auto& row : keymap) {
    names.insert(ChordName(row.chord));
    helpNames.insert(ChordHelpName(row.chord));
    known.insert(ChordName(row.chord));
    knownHelp.insert(ChordHelpName(row.chord));
  }
  for (auto name = static_cast<int>(KeyName::kEnter); name <= static_cast<int>(KeyName::kF10);
       ++name) {
    known.insert(ChordName(Chord::Named(static_cast<KeyName>(name))));
    knownHelp.insert(ChordHelpName(Chord::Named(static_cast<KeyName>(name))));
  }
  for (char32_t letter = 'A'; letter <= 'Z'; ++letter) {
    known.insert(ChordName(Chord::Char(letter)));
    knownHelp.insert(ChordHelpName(Chord::Char(letter)));
  }
  KeyList help{"the help pages' lines of " + what, {}};
  for (const HelpEntry& entry : helpEntries) InsertKeyColumn(entry.keys, help.names);
  const std::string unbound = "which " + what + " does not bind";
  ExpectListFollowsKeys(ReadmeTable(readmeHeading, what + " keys"), names, known, what, unbound);
  ExpectListFollowsKeys(ManualSubsection(manualSection), names, known, what, unbound);
  ExpectListFollowsKeys(help, helpNames, knownHelp, what, unbound);
}

TEST(KeyDocuments, NameEveryKeyOfThePlanPreviewAndNoOther) {
  ExpectModeKeysDocumented(PlanPreviewKeymap(), PlanPreviewHelpEntries(), "the plan preview",
                           "In the plan preview", "Plan preview");
}

TEST(KeyDocuments, NameEveryKeyOfTheDifferenceViewAndNoOther) {
  ExpectModeKeysDocumented(DiffViewKeymap(), DiffViewHelpEntries(), "the difference view",
                           "In the difference view", "Difference view");
}

// The settings screen's keys, from its keymap, in the README's table and the
// manual page's subsection.
TEST(KeyDocuments, NameEveryKeyOfTheSettingsScreenAndNoOther) {
  std::set<std::string> names;
  for (const auto& row : SettingsKeymap()) names.insert(ChordName(row.chord));
  std::set<std::string> known;
  for (auto name = static_cast<int>(KeyName::kEnter); name <= static_cast<int>(KeyName::kF10);
       ++name) {
    known.insert(ChordName(Chord::Named(static_cast<KeyName>(name))));
  }
  for (char32_t letter = 'A'; letter <= 'Z'; ++letter) known.insert(ChordName(Chord::Char(letter)));
  known.insert(names.begin(), names.end());
  const std::string what = "the settings screen";
  const std::string unbound = "which the settings screen does not bind";
  ExpectListFollowsKeys(ReadmeTable("On the settings screen", "settings-screen keys"), names,
                        known, what, unbound);
  ExpectListFollowsKeys(ManualSubsection("Settings screen"), names, known, what, unbound);
}

// The sample settings file names every key, commented out with its default
// value: taken out of their comments, its lines read as the defaults.
TEST(SettingsDocuments, TheSampleFileHoldsEveryKeyWithItsDefault) {
  std::string uncommented;
  std::set<std::string> keys;
  for (const std::string& line : Lines(ReadSourceFile("doc/config.toml"))) {
    const bool setting = line.size() > 1 && line[0] == '#' && line[1] >= 'a' && line[1] <= 'z' &&
                         line.find(" = ") != std::string::npos;
    if (!setting) continue;
    uncommented += line.substr(1) + "\n";
    keys.insert(line.substr(1, line.find(' ') - 1));
  }
  CommandLine line;
  EXPECT_EQ(ReadConfigText(uncommented, "doc/config.toml", line), "");
  const CommandLine defaults;
  for (const auto& [key, value] : ConfigValuesOf(defaults.settings, defaults.dates)) {
    EXPECT_TRUE(keys.contains(key)) << "doc/config.toml lacks the key " << key;
  }
  EXPECT_EQ(ConfigValuesOf(line.settings, line.dates),
            ConfigValuesOf(defaults.settings, defaults.dates))
      << "a value in the sample is not the default";
  EXPECT_TRUE(keys.contains("printer"));
}

TEST(KeyDocuments, NameEveryKeyOfTheJournalAndNoOther) {
  std::set<std::string> names;
  for (const auto& row : LogViewKeymap()) names.insert(ChordName(row.chord));
  std::set<std::string> known = names;
  for (const Chord& chord : KnownChords()) known.insert(ChordName(chord));
  const std::string what = "the journal's screen";
  const std::string unbound = "which the journal's screen does not bind";
  ExpectListFollowsKeys(ReadmeTable("In the journal", "journal keys"), names, known, what, unbound);
  ExpectListFollowsKeys(ManualSubsection("Journal"), names, known, what, unbound);
}

// --- The editor's keys, as the editor answers them --------------------------

// Thrown by the keyboard when its script is used up, to end the editor's run.
struct ScriptEnd {};

// Scripted raw keys; the screen is noted at every read, and a read past the
// script ends the run.
class ProbeKeyboard : public testing::RawKeyEvents {
 public:
  ProbeKeyboard(const MemoryDisplay& display, std::vector<int> keys)
      : display_(display), keys_(std::move(keys)) {}
  std::vector<std::string> screens;  // cells and cursor, at each read

  [[nodiscard]] int ReadRawKey() override {
    screens.push_back(Snapshot());
    if (next_ == keys_.size()) throw ScriptEnd{};
    return keys_[next_++];
  }

 private:
  [[nodiscard]] std::string Snapshot() const {
    std::string cells;
    for (int row = 1; row <= kScreenRows; ++row) {
      cells += display_.RowText(row);
      for (int column = 1; column <= kScreenColumns; ++column) {
        cells += static_cast<char>(display_.Get(column, row).attr);
      }
    }
    return cells + std::to_string(display_.CursorColumn()) + "," +
           std::to_string(display_.CursorRow());
  }

  const MemoryDisplay& display_;
  std::vector<int> keys_;
  std::size_t next_ = 0;
};

constexpr int Ctrl(char letter) {
  return letter - 'A' + 1;
}

// A text of many lines of words, and keys that leave the editor with something
// for every command to act on: a search made, a block from the first page to
// the second, the cursor inside a word a few lines below the block, a change typed.
std::string ProbeText() {
  std::string text;
  for (int line = 1; line <= 80; ++line) {
    text += "line " + std::to_string(line) + " alpha beta gamma delta\n";
  }
  return text;
}
std::vector<int> ProbeSetUp() {
  return {Ctrl('Q'), Ctrl('F'),       'b',       'e',       't',
          'a',       keychar::kEnter,                                   // find "beta"
          Ctrl('K'), Ctrl('B'),       Ctrl('C'), Ctrl('K'), Ctrl('K'),  // a block, its end shown
          Ctrl('X'), Ctrl('X'),       Ctrl('X'), Ctrl('S'), 'x'};       // below it, a change
}

// True when the keys, given after the set-up, change the screen or end the editor.
bool EditorActsOn(const std::string& path, const std::vector<int>& probe) {
  MemoryDisplay display;
  std::vector<int> keys = ProbeSetUp();
  const std::size_t before = keys.size();
  keys.insert(keys.end(), probe.begin(), probe.end());
  ProbeKeyboard keyboard(display, keys);
  TextEditor editor(display, keyboard);
  try {
    (void)editor.RunEditor(path);
    return true;  // the keys ended the editor
  } catch (const ScriptEnd&) {
  }
  // One screen is noted at each byte read: the one at the probe's first byte
  // shows the set-up's result, the last one what the probe made of it.
  EXPECT_GT(keyboard.screens.size(), before) << "the set-up keys ended the editor";
  return keyboard.screens.size() > before && keyboard.screens[before] != keyboard.screens.back();
}

// Every key that the editor could take as a command, with its name.
std::vector<std::pair<std::vector<int>, std::string>> EditorCandidates() {
  std::vector<std::pair<std::vector<int>, std::string>> candidates;
  const std::map<int, std::string> plain = {{keychar::kBackspace, "Backspace"},
                                            {9, "Tab"},
                                            {keychar::kEnter, "Enter"},
                                            {keychar::kEsc, "Esc"},
                                            {127, "Backspace"}};
  for (const auto& [code, name] : plain) candidates.push_back({{code}, name});
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("^") + letter;
    if (!plain.contains(Ctrl(letter)) && letter != 'K' && letter != 'Q') {
      candidates.push_back({{Ctrl(letter)}, name});
    }
    candidates.push_back({{Ctrl('K'), Ctrl(letter)}, "^K" + name});
    candidates.push_back({{Ctrl('Q'), Ctrl(letter)}, "^Q" + name});
  }
  const std::map<int, std::string> extended = {
      {scan::kUp, "Up"},       {scan::kDown, "Down"},          {scan::kLeft, "Left"},
      {scan::kRight, "Right"}, {scan::kHome, "Home"},          {scan::kEnd, "End"},
      {scan::kPgUp, "PgUp"},   {scan::kPgDn, "PgDn"},          {scan::kIns, "Ins"},
      {scan::kDel, "Del"},     {scan::kCtrlLeft, "Ctrl+Left"}, {scan::kCtrlRight, "Ctrl+Right"}};
  for (const auto& [code, name] : extended) candidates.push_back({{0, code}, name});
  for (int f = 1; f <= 10; ++f) {
    candidates.push_back({{0, scan::kF1 + f - 1}, "F" + std::to_string(f)});
  }
  return candidates;
}

TEST(KeyDocuments, NameEveryKeyOfTheEditorAndNoOther) {
  const testing::TempTree tree;
  const std::string text = ProbeText();
  std::set<std::string> acting;
  std::set<std::string> known;
  for (const auto& [keys, name] : EditorCandidates()) {
    known.insert(name);
    const std::string path = tree.File("probe.txt", text);
    if (EditorActsOn(path, keys)) acting.insert(name);
  }
  // The probe itself: keys that surely act, and keys that surely do not.
  for (const std::string name : {"^E", "^K^D", "^Q^R", "Home", "Backspace"}) {
    EXPECT_TRUE(acting.contains(name)) << "the probe missed " << name;
  }
  for (const std::string name : {"Esc", "F1", "^K^Z", "^Q^Z"}) {
    EXPECT_FALSE(acting.contains(name)) << "the probe found " << name;
  }
  const std::string what = "the editor";
  const std::string unbound =
      "but the editor did nothing on it in this test (a key that acts only in some state needs "
      "that state in ProbeSetUp())";
  ExpectListFollowsKeys(ReadmeTable("In the editor", "editor keys"), acting, known, what, unbound);
  ExpectListFollowsKeys(ManualSubsection("Editor"), acting, known, what, unbound);
}

// --- The options, as --help lists them -------------------------------------

// The options in a text: "--" and a word, without a value ("--printer"), and
// a short one, "-" and a letter standing alone ("-h").
std::set<std::string> OptionWords(const std::string& text) {
  static const std::regex kOption("--[a-z][a-z-]*|(?:^|[^-A-Za-z0-9])(-[A-Za-z])(?![-A-Za-z0-9])");
  std::set<std::string> words;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), kOption);
       match != std::sregex_iterator(); ++match) {
    words.insert(match->str(1).empty() ? match->str() : match->str(1));
  }
  return words;
}

// The options of the program's --help: the lines that begin with "  -".
std::set<std::string> HelpOptions() {
  std::string help;
  FILE* pipe = ::popen(SIDEWISE_BINARY " --help", "r");
  EXPECT_NE(pipe, nullptr) << "cannot run " << SIDEWISE_BINARY;
  if (pipe == nullptr) return {};
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    if (std::string_view(buffer).starts_with("  -")) help += buffer;
  }
  EXPECT_EQ(::pclose(pipe), 0) << "sidewise --help failed";
  return OptionWords(help);
}

TEST(OptionDocuments, NameEveryOptionOfHelpAndNoOther) {
  const std::set<std::string> options = HelpOptions();
  ASSERT_TRUE(options.contains("--help")) << "--help does not list itself";
  EXPECT_TRUE(options.contains("-h")) << "--help does not list -h";
  std::string readmeOptions;
  bool inOptions = false;
  for (const std::string& line : Lines(ReadSourceFile("README.md"))) {
    if (line.starts_with("## ")) inOptions = line == "## Options";
    if (inOptions && line.starts_with("|"))
      readmeOptions += line.substr(0, line.find('|', 1)) + "\n";
  }
  std::string manualOptions;
  bool inManual = false;
  for (const std::string& line : Lines(ReadSourceFile("doc/sidewise.1.scd"))) {
    if (line.starts_with("#")) inManual = line == "# OPTIONS";
    if (inManual && line.starts_with("*")) manualOptions += line + "\n";
  }
  const std::vector<std::pair<std::string, std::string>> documents = {
      {"the README's table of options", readmeOptions},
      {"the manual page's OPTIONS (doc/sidewise.1.scd)", manualOptions}};
  for (const auto& [where, text] : documents) {
    const std::set<std::string> named = OptionWords(text);
    for (const std::string& option : options) {
      EXPECT_TRUE(named.contains(option))
          << "the option " << option << " of --help is missing from " << where;
    }
    for (const std::string& option : named) {
      EXPECT_TRUE(options.contains(option))
          << where << " names the option " << option << ", which --help does not list";
    }
  }
}

}  // namespace
}  // namespace sidewise
