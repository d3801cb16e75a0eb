/*
 * Checks how ParseCommandLine turns the words of a command line into settings, paths or an error.
 * Tables of word lists are run through the parser, and the fields of the CommandLine it returns
 * are compared with the expected ones. Error texts are compared whole, so a change of wording in
 * the parser has to be made here too. A CommandLine already filled in can be passed along with the
 * words, which then add to it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace sidewise {
namespace {

// A repeated option takes its last value, so 5 and then 7 gives 7. The largest number taken is
// 9223372036854775807; one more has to be refused and must not wrap round to a negative tolerance.
TEST(CommandLine, TakesTheDateToleranceAndRefusesABadOneWithItsReason) {
  struct Case {
    std::vector<std::string> words;
    DateTolerance dates;
    std::string error;
  };
  const Case cases[] = {
      {{}, {0, false}, ""},
      {{"--time-tolerance=2"}, {2, false}, ""},
      {{"--time-tolerance=0", "--ignore-hour-shift"}, {0, true}, ""},
      {{"--ignore-hour-shift", "--time-tolerance=3600"}, {3600, true}, ""},
      {{"--time-tolerance=5", "--time-tolerance=7"}, {7, false}, ""},
      {{"--time-tolerance=9223372036854775807"}, {9223372036854775807, false}, ""},
      {{"--time-tolerance="},
       {},
       "sidewise: invalid time tolerance '': give a whole number of seconds, 0 or more"},
      {{"--time-tolerance=-1"},
       {},
       "sidewise: invalid time tolerance '-1': give a whole number of seconds, 0 or more"},
      {{"--time-tolerance=1.5"},
       {},
       "sidewise: invalid time tolerance '1.5': give a whole number of seconds, 0 or more"},
      {{"--time-tolerance=2s"},
       {},
       "sidewise: invalid time tolerance '2s': give a whole number of seconds, 0 or more"},
      {{"--time-tolerance=+2"},
       {},
       "sidewise: invalid time tolerance '+2': give a whole number of seconds, 0 or more"},
      {{"--time-tolerance=9223372036854775808"},
       {},
       "sidewise: invalid time tolerance '9223372036854775808': give a whole number of seconds, "
       "0 or more"},
      {{"--time-tolerance", "2"},
       {},
       "sidewise: option '--time-tolerance' needs a number: --time-tolerance=SECONDS"},
      {{"--ignore-hour-shift=yes"},
       {},
       "sidewise: unknown option '--ignore-hour-shift=yes'"},
  };
  for (const Case& c : cases) {
    // The first case has no words at all, and front() on an empty vector is undefined, so it gets
    // a name of its own.
    SCOPED_TRACE(c.words.empty() ? "(none)" : c.words.front());
    const CommandLine line = ParseCommandLine(c.words);
    EXPECT_EQ(line.error, c.error);
    // Checked for refused words too: their expected value is the default, 0 seconds and no hour
    // shift, so a bad number must not leave part of itself behind.
    EXPECT_EQ(line.dates, c.dates);
  }
}

TEST(CommandLine, OptionsEndAtTwoDashesAndTheOtherWordsArePaths) {
  // "left" stands before the options and is still a path, so the two may be mixed. The printer's
  // value keeps its bar and its blanks, and the "--" itself is not among the paths.
  const CommandLine line = ParseCommandLine(
      {"left", "--no-mouse", "--tree", "--printer=|lp -d raw", "--", "--time-tolerance=2", "-x"});
  EXPECT_EQ(line.error, "");
  EXPECT_TRUE(line.settings.noMouse);
  EXPECT_TRUE(line.settings.startInTree);
  EXPECT_EQ(line.settings.printerTarget, "|lp -d raw");
  EXPECT_EQ(line.dates, DateTolerance{});
  EXPECT_EQ(line.paths, (std::vector<std::string>{"left", "--time-tolerance=2", "-x"}));
}

TEST(CommandLine, DashHIsHelpAndDashCapitalVIsVersionBeforeTwoDashesOnly) {
  struct Case {
    std::vector<std::string> words;
    bool help;
    bool version;
    std::vector<std::string> paths;
  };
  // Upper and lower case are told apart: "-v" and "-H" are no options but paths, and they give no
  // error.
  const Case cases[] = {
      {{"-h"}, true, false, {}},
      {{"a", "-V", "b"}, false, true, {"a", "b"}},
      {{"-v", "-H"}, false, false, {"-v", "-H"}},
      {{"--", "-h", "-V"}, false, false, {"-h", "-V"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    const CommandLine line = ParseCommandLine(c.words);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.paths, c.paths);
  }
}

// --exclude is repeatable and adds to the patterns of the settings file.
TEST(CommandLine, ExcludeAddsEachPatternAndRefusesNone) {
  // Stands for what a settings file gave before the words are read.
  CommandLine fromFile;
  fromFile.settings.exclude = {".git"};
  const CommandLine line = ParseCommandLine({"--exclude=*.o", "--exclude=build/", "a"}, fromFile);
  EXPECT_EQ(line.error, "");
  // The order is part of the check: the file's patterns first, then those of the words as they
  // were given.
  EXPECT_EQ(line.settings.exclude, (std::vector<std::string>{".git", "*.o", "build/"}));
  EXPECT_EQ(line.paths, std::vector<std::string>{"a"});
  // An option without "=" and one with nothing after it get the same message; an empty pattern is
  // not added.
  for (const char* word : {"--exclude", "--exclude="}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(ParseCommandLine({word}).error,
              "sidewise: option '--exclude' needs a pattern: --exclude=PATTERN");
  }
}

TEST(CommandLine, ChooseDirTakesAFileAndRefusesNone) {
  struct Case {
    std::vector<std::string> words;
    std::string file;
    std::string error;
  };
  // The value is everything after the first "=", so "a b=c" keeps its blank and its second "=". A
  // file given as a separate word is not taken, and after "--" the option is just a path, which
  // leaves both file and error empty.
  const Case cases[] = {
      {{"--choose-dir=/tmp/dirs"}, "/tmp/dirs", ""},
      {{"--choose-dir=a b=c", "left"}, "a b=c", ""},
      {{"--choose-dir="}, "", "sidewise: option '--choose-dir' needs a file: --choose-dir=FILE"},
      {{"--choose-dir", "f"}, "", "sidewise: option '--choose-dir' needs a file: --choose-dir=FILE"},
      {{"--", "--choose-dir=f"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    const CommandLine line = ParseCommandLine(c.words);
    EXPECT_EQ(line.error, c.error);
    EXPECT_EQ(line.chooseDirFile, c.file);
  }
}

}  // namespace
}  // namespace sidewise

namespace sidewise {
namespace {

TEST(CommandLine, RshTakesTheRemoteShellAndRefusesNone) {
  struct Case {
    std::vector<std::string> words;
    std::string rsh;
    std::string error;
  };
  // The command stays one text with its quotes and blanks; the parser does not split it into
  // words.
  const Case cases[] = {
      {{"--rsh=ssh -F '/a b' -p 2222"}, "ssh -F '/a b' -p 2222", ""},
      {{"--rsh="}, "", "sidewise: option '--rsh' needs a command: --rsh=COMMAND"},
      {{"--rsh", "ssh"}, "", "sidewise: option '--rsh' needs a command: --rsh=COMMAND"},
      {{"--", "--rsh=ssh"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    const CommandLine line = ParseCommandLine(c.words);
    EXPECT_EQ(line.rsh, c.rsh);
    EXPECT_EQ(line.error, c.error);
  }
}

}  // namespace
}  // namespace sidewise
