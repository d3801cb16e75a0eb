/*
 * Drives the settings screen through HandleKey and checks what it shows, what its keys change in
 * the session and on the main screen behind it, and what saving writes to the file. A fixture puts
 * one pair of files on the main screen, queues a script of keys and presses F2; the call returns
 * once the script has closed the screen, so a script has to end with Esc. The keyboard's
 * snapshots, taken as keys are read, show the box while it is open; the program's own display and
 * state show what remains afterwards.
 */
#include "app/settings_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/temp_tree.h"
#include "tests/fakes/test_program.h"
#include "tests/fakes/view_checker.h"

namespace sidewise::testing {
namespace {

const std::int64_t kDay = Stamp(2024, 6, 1, 12, 0, 0);
// The screen row of the first setting. The three constants below count settings from 0 instead, so
// each is also the number of Down keys that reach its setting.
constexpr int kFirstSettingRow = 6;
constexpr int kTimeToleranceRow = 2;
constexpr int kColoursRow = 6;
constexpr int kDatesRow = 7;

// The main screen on a pair two seconds apart, F2 and the keys after it
// read from a keyboard that notes the screen at each key.
struct SettingsFixture {
  // The order of these members matters: the keyboard is built on the program's display and the
  // platform on the keyboard.
  TestProgram program;
  ProgramState& state = program.state;
  RecordingKeyboard keyboard{program.display};
  Platform platform = program.PlatformWith(keyboard);

  SettingsFixture() {
    // The left A.TXT is two seconds newer, so with no tolerance the left half of row 6 has the
    // newer colour and the right half the older.
    ShowFirstPage(program, {{"A.TXT", kDay + 2, 10}}, {{"A.TXT", kDay, 10}});
  }
  // Presses F2 on the main screen, then the keys.
  void Run(const std::vector<InputEvent>& keys) {
    for (const InputEvent& key : keys) keyboard.Add(key);
    HandleKey(state, platform, InputEvent::Key(KeyName::kF2));
  }
  [[nodiscard]] std::string ValueOn(const MemoryDisplay& screen, int setting) const {
    return Cells(screen, 48, kFirstSettingRow + setting, 20);
  }
  // The ASCII text of `count` cells from (column, row), trailing blanks left out.
  static std::string Cells(const MemoryDisplay& screen, int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(screen.Get(column + i, row).ch);
    // On a run of blanks npos + 1 is 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

std::vector<InputEvent> Downs(int count) {
  return std::vector<InputEvent>(static_cast<std::size_t>(count), InputEvent::Key(KeyName::kDown));
}

TEST(SettingsScreen, ShowsEachSettingWithItsValueAndEscGivesTheMainScreenBack) {
  SettingsFixture f;
  const MemoryDisplay before = f.program.display;
  f.Run({InputEvent::Key(KeyName::kEsc)});
  ASSERT_EQ(f.keyboard.screens.size(), 1u);
  const MemoryDisplay& shown = f.keyboard.screens[0];
  EXPECT_NE(shown.RowText(4).find("SETTINGS"), std::string::npos);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Start in the tree view", "no"}, {"Mouse (from the next start)", "yes"},
      {"Time tolerance (seconds)", "0"}, {"Ignore the hour shift", "no"},
      {"Old files into the trash", "yes"}, {"Safety at start", "ON"},
      {"Colours", "classic"}, {"Dates", "mdy (12/31/26)"},
      {"Title at start", "one second"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].first);
    // Labels are read from columns 14 to 47, 34 cells; the values start at 48, where ValueOn
    // reads.
    EXPECT_EQ(f.Cells(shown, 14, kFirstSettingRow + static_cast<int>(i), 34), rows[i].first);
    EXPECT_EQ(f.ValueOn(shown, static_cast<int>(i)), rows[i].second);
  }
  // The first row under the bar's colour, the next in the box's own.
  EXPECT_EQ(shown.Get(14, kFirstSettingRow).attr, kColourScheme.barAttr);
  EXPECT_EQ(shown.Get(14, kFirstSettingRow + 1).attr, kColourScheme.normalAttr);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(f.program.display.RowText(row), before.RowText(row)) << "row " << row;
  }
}

TEST(SettingsScreen, KeysMoveAndChangeTheSettingsAndTheSessionFollowsAtOnce) {
  struct Case {
    const char* name;
    std::vector<InputEvent> keys;  // after F2, before the closing Esc
    std::function<void(const SettingsFixture&)> check;
  };
  const InputEvent right = InputEvent::Key(KeyName::kRight);
  const InputEvent left = InputEvent::Key(KeyName::kLeft);
  const InputEvent space = InputEvent::Character(U' ');
  const InputEvent enter = InputEvent::Key(KeyName::kEnter);
  // Takes the keys by value, so a case's own list stays as it is when more keys are added.
  auto then = [](std::vector<InputEvent> keys, std::initializer_list<InputEvent> more) {
    keys.insert(keys.end(), more);
    return keys;
  };
  const std::vector<Case> cases = {
      {"the tolerance up to the pair's two seconds: one date now",
       then(Downs(kTimeToleranceRow), {right, enter}),
       [](const SettingsFixture& f) {
         // Right and Enter together bring the tolerance from 0 to 2. A difference equal to the
         // tolerance counts as the same date, so both halves lose the newer and older colours.
         EXPECT_EQ(f.state.comparison.Dates().seconds, 2);
         EXPECT_TRUE(f.program.AttrRun(1, 6, 39, kColourScheme.normalAttr));
         EXPECT_TRUE(f.program.AttrRun(42, 6, 39, kColourScheme.normalAttr));
       }},
      {"up and down again, left below 0 stays 0",
       then(Downs(kTimeToleranceRow), {right, left, left}),
       [](const SettingsFixture& f) {
         EXPECT_EQ(f.state.comparison.Dates().seconds, 0);
         EXPECT_TRUE(f.program.AttrRun(1, 6, 39, kColourScheme.newerAttr));
       }},
      {"Up from the first row wraps to the last: the title",
       {InputEvent::Key(KeyName::kUp), space},
       [](const SettingsFixture& f) { EXPECT_FALSE(f.state.settings.titleScreen); }},
      {"the clear colours at once",
       then(Downs(kColoursRow), {space}),
       [](const SettingsFixture& f) {
         EXPECT_EQ(f.state.settings.theme, Theme::kClear);
         EXPECT_TRUE(f.program.AttrRun(1, 6, 39, kClearScheme.newerAttr));
         EXPECT_TRUE(f.program.AttrRun(42, 6, 39, kClearScheme.olderAttr));
       }},
      {"ISO dates at once, the year cut at 80 columns",
       then(Downs(kDatesRow), {right}),
       [](const SettingsFixture& f) {
         EXPECT_EQ(f.state.settings.dates, DateForm::kIso);
         // Eight cells from column 14: 2024-06-01 without the first two digits of its year.
         EXPECT_EQ(f.program.Text(14, 6, 8), "24-06-01");
       }},
      {"Safety at start, and the session's Safety with it",
       then(Downs(5), {space}),
       [](const SettingsFixture& f) {
         // Two values change: the setting kept for the next start and the switch in force now.
         EXPECT_FALSE(f.state.settings.safetyAtStart);
         EXPECT_FALSE(f.state.safety);
       }},
      {"the trash, for the operations to read", then(Downs(4), {space}),
       [](const SettingsFixture& f) { EXPECT_FALSE(f.state.settings.trash); }},
      {"a key the screen has not is ignored", {InputEvent::Character(U'x')},
       [](const SettingsFixture& f) {
         EXPECT_EQ(f.state.comparison.Dates().seconds, 0);
         EXPECT_EQ(f.state.settings.theme, Theme::kClassic);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFixture f;
    // The closing Esc is added here, so the check sees the main screen and the state after the box
    // has gone. A fixture for each case keeps one case's changes out of the next.
    f.Run(then(c.keys, {InputEvent::Key(KeyName::kEsc)}));
    c.check(f);
    ExpectViewConsistent(f.program);
  }
}

TEST(SettingsScreen, SSavesToTheSettingsFileKeepingItsCommentsAndSaysWhere) {
  TempTree tree;
  SettingsFixture f;
  // The file starts with a comment and with printer, a key the screen does not list; both have to
  // come through the save unchanged and in front of what is added.
  const std::string path =
      tree.File("sidewise/config.toml", "# my own words\nprinter = \"|lp -d desk\"\n");
  f.state.settings.configFile = path;
  std::vector<InputEvent> keys = Downs(kColoursRow);
  keys.push_back(InputEvent::Character(U' '));
  keys.push_back(InputEvent::Character(U's'));
  keys.push_back(InputEvent::Key(KeyName::kEsc));
  f.Run(keys);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(text.str().starts_with("# my own words\nprinter = \"|lp -d desk\"\n")) << text.str();
  EXPECT_NE(text.str().find("\ntheme = \"clear\"\n"), std::string::npos) << text.str();
  // The tolerance was not touched in this run, yet it is written: a save also puts down a setting
  // still at its old value.
  EXPECT_NE(text.str().find("\ntime-tolerance = 0\n"), std::string::npos) << text.str();
  ASSERT_FALSE(f.keyboard.screens.empty());
  // The last snapshot is the one at Esc, after s has saved. At most the first 40 characters of the
  // path are compared, so the row may cut a long temporary path.
  EXPECT_NE(f.keyboard.screens.back().RowText(19).find("Saved to " + path.substr(0, 40)),
            std::string::npos)
      << f.keyboard.screens.back().RowText(19);
}

}  // namespace
}  // namespace sidewise::testing
