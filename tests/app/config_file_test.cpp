/*
 * Checks the settings file from reading to saving: the text of a file becomes settings or an
 * error, the path of the usual file comes from two environment values, and the command line's
 * words go on top of what the file said. The saving tests put new values into an existing text and
 * then into real files in a temporary directory. Reading and saving differ in one rule that
 * matters throughout: an unknown key is an error when read but is kept when saved.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

// No file is read from here. The texts are passed in directly, and this path just has to turn up
// in the messages.
constexpr const char* kPath = "/home/u/.config/sidewise/config.toml";

// Opened as binary so that line ends come back as they are on the disk. A file that cannot be
// opened gives an empty text and no error.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ConfigFile, EachKeySetsItsSettingAndABadOneIsRefusedWithFileLineAndKey) {
  struct Case {
    const char* text;
    // The refused cases give nullptr here, which makes the function empty, and the test skips the
    // call.
    std::function<bool(const CommandLine&)> holds;  // for a text that is taken
    const char* error;                              // for one that is refused
  };
  const Case cases[] = {
      {"", [](const CommandLine& l) { return !l.settings.startInTree && l.settings.trash; }, ""},
      {"tree = true", [](const CommandLine& l) { return l.settings.startInTree; }, ""},
      {"mouse = false", [](const CommandLine& l) { return l.settings.noMouse; }, ""},
      {"mouse = true", [](const CommandLine& l) { return !l.settings.noMouse; }, ""},
      {"printer = \"|lpr -P desk\"",
       [](const CommandLine& l) { return l.settings.printerTarget == "|lpr -P desk"; }, ""},
      {"time-tolerance = 2", [](const CommandLine& l) { return l.dates.seconds == 2; }, ""},
      {"ignore-hour-shift = true",
       [](const CommandLine& l) { return l.dates.ignoreHourShift; }, ""},
      {"trash = false", [](const CommandLine& l) { return !l.settings.trash; }, ""},
      {"safety = false", [](const CommandLine& l) { return !l.settings.safetyAtStart; }, ""},
      {"theme = \"clear\"", [](const CommandLine& l) { return l.settings.theme == Theme::kClear; },
       ""},
      {"theme = \"classic\"",
       [](const CommandLine& l) { return l.settings.theme == Theme::kClassic; }, ""},
      {"date = \"iso\"", [](const CommandLine& l) { return l.settings.dates == DateForm::kIso; },
       ""},
      {"title = \"off\"", [](const CommandLine& l) { return !l.settings.titleScreen; }, ""},
      {"# a comment\n\ntitle = \"second\" # the default",
       [](const CommandLine& l) { return l.settings.titleScreen; }, ""},
      {"theme = \"dark\"", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'theme': give \"classic\" or "
       "\"clear\""},
      {"tree = true\ndate = \"dmy\"", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:2: key 'date': give \"mdy\" or \"iso\""},
      {"title = true", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'title': give \"second\" or \"off\""},
      {"tree = \"yes\"", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'tree': give true or false"},
      {"\n\nmouse = 1", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:3: key 'mouse': give true or false"},
      {"time-tolerance = -1", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'time-tolerance': give a whole "
       "number of seconds, 0 or more"},
      {"time-tolerance = 1.5", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'time-tolerance': give a whole "
       "number of seconds, 0 or more"},
      {"exclude = [\".git\", \"*.o\"]",
       [](const CommandLine& l) {
         return l.settings.exclude == std::vector<std::string>{".git", "*.o"};
       },
       ""},
      {"exclude = \".git\"", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'exclude': give a list of patterns "
       "in quotes: [\".git\", \"*.o\"]"},
      {"exclude = [\".git\", 3]", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'exclude': give a list of patterns "
       "in quotes: [\".git\", \"*.o\"]"},
      {"printer = 7", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: key 'printer': give a text in quotes"},
      {"tree = false\ntre = true", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:2: unknown key 'tre'"},
      {"[colours]\nnewer = 2", nullptr,
       "sidewise: /home/u/.config/sidewise/config.toml:1: unknown key 'colours'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new CommandLine for each case, so no setting of an earlier text can make a later check
    // hold.
    CommandLine line;
    const std::string error = ReadConfigText(c.text, kPath, line);
    EXPECT_EQ(error, c.error);
    if (c.holds) {
      EXPECT_TRUE(c.holds(line));
    }
  }
}

TEST(ConfigFile, ASyntaxErrorNamesTheFileAndItsLine) {
  for (const auto& [text, prefix] :
       {std::pair{"tree = true\ntheme = \"clear\n", "sidewise: /c.toml:2: "},
        std::pair{"tree = true\n\ntree = false\n", "sidewise: /c.toml:3: "},
        std::pair{"= 1", "sidewise: /c.toml:1: "}}) {
    SCOPED_TRACE(text);
    CommandLine line;
    const std::string error = ReadConfigText(text, "/c.toml", line);
    // Just the place is compared, and then that something follows it, so the wording of the
    // explanation is free to change.
    EXPECT_TRUE(error.starts_with(prefix)) << error;
    EXPECT_GT(error.size(), std::string(prefix).size()) << "says what is wrong";
  }
}

TEST(ConfigFile, TheUsualFileFollowsXdgConfigHomeOnlyWhenItIsAnAbsolutePath) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;
  };
  // An XDG value that is unset, empty or relative falls back to ".config" below the home
  // directory. Without a usable home either, the path is empty, which stands for no settings file;
  // SaveConfigFile refuses such a path with a message of its own.
  for (const Case& c : {Case{"/x/conf", "/home/u", "/x/conf/sidewise/config.toml"},
                        Case{nullptr, "/home/u", "/home/u/.config/sidewise/config.toml"},
                        Case{"", "/home/u", "/home/u/.config/sidewise/config.toml"},
                        Case{"conf", "/home/u", "/home/u/.config/sidewise/config.toml"},
                        Case{"/x", nullptr, "/x/sidewise/config.toml"},
                        Case{nullptr, nullptr, ""},
                        Case{nullptr, "", ""}}) {
    // A std::string must not be made from a null pointer, so an unset value is shown by a word.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(DefaultConfigPath(c.xdg, c.home), c.path);
  }
}

// A settings directory with the usual file in it, as XDG_CONFIG_HOME names it.
struct ConfigHome {
  // Has to stay above xdg: members are initialised in the order they are declared, and xdg is made
  // from the tree.
  TempTree tree;
  std::string xdg = tree.Dir("xdg");
  std::string Write(const std::string& text) const {
    return tree.File("xdg/sidewise/config.toml", text);
  }
  [[nodiscard]] CommandLine Read(const std::vector<std::string>& words) const {
    // The home directory does not exist, so a test that looked there by mistake would find
    // nothing, and the settings of the user who runs the tests play no part.
    return ReadOptions(words, xdg.c_str(), "/nonexistent-home");
  }
};

TEST(ConfigFile, TheCommandLineWinsOverTheFileAndConfigOptionsChooseTheFile) {
  ConfigHome home;
  // The theme and the tolerance differ from the defaults, so finding them in the result proves
  // that the file was read.
  home.Write("tree = false\nmouse = true\ntime-tolerance = 5\ntrash = true\ntheme = \"clear\"\n"
             "printer = \"/tmp/from-file\"\n");
  const std::string other = home.tree.File("other.toml", "date = \"iso\"\n");

  const CommandLine file = home.Read({"a", "b"});
  EXPECT_EQ(file.error, "");
  EXPECT_EQ(file.dates.seconds, 5);
  EXPECT_EQ(file.settings.theme, Theme::kClear);
  EXPECT_EQ(file.settings.printerTarget, "/tmp/from-file");
  EXPECT_EQ(file.settings.configFile, home.xdg + "/sidewise/config.toml");
  EXPECT_EQ(file.paths, (std::vector<std::string>{"a", "b"}));

  // Each word says something other than the file does, so every value checked below shows which of
  // the two won. The theme is not named and has to stay as the file has it.
  const CommandLine over = home.Read({"--tree", "--no-mouse", "--time-tolerance=2", "--no-trash",
                                      "--printer=/tmp/given"});
  EXPECT_TRUE(over.settings.startInTree);
  EXPECT_TRUE(over.settings.noMouse);
  EXPECT_EQ(over.dates.seconds, 2);
  EXPECT_FALSE(over.settings.trash);
  EXPECT_EQ(over.settings.printerTarget, "/tmp/given");
  EXPECT_EQ(over.settings.theme, Theme::kClear) << "what the line does not name stays the file's";

  // This file sets the date form alone. The usual one, still there, sets the theme to clear;
  // finding the classic theme shows that the two files are not merged.
  const CommandLine chosen = home.Read({"--config=" + other});
  EXPECT_EQ(chosen.error, "");
  EXPECT_EQ(chosen.settings.dates, DateForm::kIso);
  EXPECT_EQ(chosen.settings.theme, Theme::kClassic) << "the usual file is not read as well";
  EXPECT_EQ(chosen.settings.configFile, other);

  const CommandLine none = home.Read({"--no-config"});
  EXPECT_EQ(none.error, "");
  EXPECT_EQ(none.dates.seconds, 0);
  EXPECT_EQ(none.settings.theme, Theme::kClassic);
}

TEST(ConfigFile, AMissingUsualFileIsNoErrorButAMissingChosenOneAndABadOneAre) {
  ConfigHome home;
  // No file has been written yet, so this is the start of a user who has no settings.
  EXPECT_EQ(home.Read({}).error, "");
  const CommandLine missing = home.Read({"--config=/nonexistent/c.toml"});
  EXPECT_EQ(missing.error, "sidewise: cannot read the settings file '/nonexistent/c.toml'");
  // Tells an error in the file from one in the words: the unknown option at the end of this test
  // leaves it false.
  EXPECT_TRUE(missing.badFile);

  home.Write("theme = \"clear\"\ntitle = \"none\"\n");
  const CommandLine bad = home.Read({"a"});
  EXPECT_EQ(bad.error, "sidewise: " + home.xdg +
                           "/sidewise/config.toml:2: key 'title': give \"second\" or \"off\"");
  EXPECT_TRUE(bad.badFile);
  EXPECT_EQ(home.Read({"--no-config"}).error, "") << "--no-config reads not even a bad file";
  EXPECT_EQ(home.Read({"--help"}).error, "") << "--help needs no good file";
  // The bad file is still in place, yet the message is about the option: an error in the words
  // comes before one in the file.
  EXPECT_EQ(home.Read({"--bogus"}).error, "sidewise: unknown option '--bogus'");
  EXPECT_FALSE(home.Read({"--bogus"}).badFile);
}

TEST(ConfigFile, ValuesGoIntoTheirLinesAndEveryOtherLineIsKept) {
  struct Case {
    const char* name;
    const char* text;
    const char* saved;
  };
  // The values are already written as they stand in the file, with the quotes of a text included.
  // Keys that are missing are added in this order.
  const std::vector<ConfigValue> values = {{"tree", "true"}, {"theme", "\"clear\""}};
  // A value is replaced where it stands, and what surrounds it stays. In the case with a table,
  // the theme below [later] belongs to that table, so the key is added above the heading and the
  // table's own line is left alone. In the last case the changed line keeps CR LF while the added
  // one ends in LF.
  const Case cases[] = {
      {"an empty file gets every key", "", "tree = true\ntheme = \"clear\"\n"},
      {"comments, blank lines, an unknown key and the spacing stay",
       "# my settings\n\n  tree   =  false   # not at start\nfuture-key = 3\ntheme=\"classic\"\n",
       "# my settings\n\n  tree   =  true   # not at start\nfuture-key = 3\ntheme=\"clear\"\n"},
      {"a commented-out key stays a comment and the key is added",
       "#tree = false\n", "#tree = false\ntree = true\ntheme = \"clear\"\n"},
      {"a key whose name begins like another is another", "trees = 1\n",
       "trees = 1\ntree = true\ntheme = \"clear\"\n"},
      {"a # in a quoted value is no comment", "theme = \"a#b\" # c\ntree = true",
       "theme = \"clear\" # c\ntree = true\n"},
      {"keys added stand before the first table", "tree = false\n[later]\ntheme = \"x\"\n",
       "tree = true\ntheme = \"clear\"\n[later]\ntheme = \"x\"\n"},
      {"line ends of CR LF stay", "tree = false\r\n", "tree = true\r\ntheme = \"clear\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithConfigValues(c.text, values), c.saved);
  }
}

TEST(ConfigFile, SavingReplacesTheFileKeepingItsCommentsAndReadsBackTheSame) {
  TempTree tree;
  PosixFiles files;
  // Four settings and both parts of the tolerance are moved away from their defaults, so a value
  // that was not saved would be read back as something else.
  Settings settings;
  settings.theme = Theme::kClear;
  settings.dates = DateForm::kIso;
  settings.titleScreen = false;
  settings.trash = false;
  const DateTolerance dates{2, true};
  const auto values = ConfigValuesOf(settings, dates);

  const std::string path =
      tree.File("conf/config.toml", "# kept\nunknown = \"kept too\"\ntheme = \"classic\"\n");
  // Set by hand to a mix of bits that a newly made file would hardly have by itself, so bits that
  // were not carried over show.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(SaveConfigFile(files, path, values), "");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "the file keeps its permission bits";
  const std::string saved = Contents(path);
  EXPECT_TRUE(saved.starts_with("# kept\nunknown = \"kept too\"\ntheme = \"clear\"\n")) << saved;
  // The directory has to hold exactly one entry. The link further down goes into the same
  // directory, so this count has to come before it.
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.Path("conf")), fs::directory_iterator()), 1)
      << "no temporary file is left";
  CommandLine line;
  // The reader refuses unknown keys, so the first two lines are cut off. The comment ends at
  // position 6 and the unknown key's line at 27; a search from 20 finds the second of these, and
  // the text from 28 on begins with the theme.
  EXPECT_EQ(ReadConfigText(saved.substr(saved.find('\n', 20) + 1), path, line), "");
  EXPECT_EQ(line.settings.dates, DateForm::kIso);
  EXPECT_FALSE(line.settings.titleScreen);
  EXPECT_FALSE(line.settings.trash);
  EXPECT_EQ(line.dates.seconds, 2);
  EXPECT_TRUE(line.dates.ignoreHourShift);

  // The directories of a file not yet there are made.
  const std::string fresh = tree.Path("new/sidewise/config.toml");
  ASSERT_EQ(SaveConfigFile(files, fresh, values), "");
  CommandLine again;
  // Read back whole: a new file holds nothing but the saved keys, so there is no unknown line to
  // cut off.
  EXPECT_EQ(ReadConfigText(Contents(fresh), fresh, again), "");
  EXPECT_EQ(again.settings.theme, Theme::kClear);

  // A file that is a link to another is saved where the link leads; the link stays.
  const std::string real = tree.File("dotfiles/config.toml", "# mine\n");
  const std::string link = tree.Path("conf/link.toml");
  fs::create_symlink(real, link);
  ASSERT_EQ(SaveConfigFile(files, link, values), "");
  EXPECT_TRUE(fs::is_symlink(link));
  // The new keys follow the comment in the file behind the link. Had the save replaced the link,
  // the text there would still be the comment alone.
  EXPECT_TRUE(Contents(real).starts_with("# mine\ntree = false\n")) << Contents(real);
}

TEST(ConfigFile, ASaveThatCannotBeMadeSaysSoAndLeavesTheFile) {
  TempTree tree;
  PosixFiles files;
  // A plain file where a directory is needed makes the save fail for every user, which taking away
  // permissions would not do for root.
  const std::string blocker = tree.File("plain", "not a directory\n");
  const std::string message =
      SaveConfigFile(files, blocker + "/sidewise/config.toml", ConfigValuesOf({}, {}));
  EXPECT_TRUE(message.starts_with("Settings not saved: ")) << message;
  // The file in the way must not be removed or replaced to make room for the directory.
  EXPECT_EQ(Contents(blocker), "not a directory\n");
  // The empty path is what DefaultConfigPath gives when neither of its values can be used.
  EXPECT_EQ(SaveConfigFile(files, "", ConfigValuesOf({}, {})),
            "Settings not saved: no settings file (HOME is not set)");
}

}  // namespace
}  // namespace sidewise
