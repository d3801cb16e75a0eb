// The settings file as a user writes it: read at start from
// $XDG_CONFIG_HOME/sidewise/config.toml (the title off, ISO dates), passed
// over by --no-config, and a bad one refused before the terminal is touched.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

// Two sides of one file each, of a last write on 2026-12-31 at noon UTC (the
// program runs with TZ=UTC), and a settings directory.
struct Sides {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  std::string xdg = tree.Dir("xdg");

  Sides() {
    using namespace std::chrono;
    const sys_seconds noonUtc = sys_days{2026y / December / 31d} + hours{12};
    const auto noon = file_clock::from_sys(noonUtc);
    fs::last_write_time(tree.File("left/a.txt", "abc"), noon);
    fs::last_write_time(tree.File("right/b.txt", "b"), noon);
  }
  void Settings(const std::string& text) const { tree.File("xdg/sidewise/config.toml", text); }
};

// Starts the program and waits for its frame; true when the title showed on
// the way, as far as the screens seen tell.
bool StartSawTitle(PtyTerm& term) {
  bool title = false;
  EXPECT_TRUE(term.WaitFor([&] {
    title = title || term.Text(5).find("SIDEWISE") != std::string::npos;
    return term.Text(1).find("SIDEWISE") != std::string::npos;
  })) << term.Screen();
  return title;
}

// The list row that shows the name, as text; empty once none does in time.
// The list row of a name once it holds `until` (a row drawn whole, not one
// read half way through its drawing); the last row seen when it never does.
std::string RowWith(PtyTerm& term, const std::string& name, const std::string& until = "") {
  std::string found;
  EXPECT_TRUE(term.WaitFor([&] {
    for (int row = 6; row <= 21; ++row) {
      if (term.Text(row).starts_with(name)) found = term.Text(row);
    }
    return !found.empty() && found.find(until) != std::string::npos;
  })) << term.Screen();
  return found;
}

TEST(SettingsFile, TheTitleOffAndIsoDatesComeFromTheFile) {
  Sides sides;
  sides.Settings("# mine\ntitle = \"off\"\ndate = \"iso\"\n");
  {
    PtyTerm term({.args = {sides.left, sides.right}, .env = {{"XDG_CONFIG_HOME", sides.xdg}, {"TZ", "UTC"}}});
    EXPECT_FALSE(StartSawTitle(term));
    EXPECT_EQ(RowWith(term, "a.txt", "12:00:00        3").substr(0, 39),
              "a.txt        26-12-31 12:00:00        3")
        << "at 80 columns the year is cut";
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
  {
    PtyTerm term({.args = {sides.left, sides.right},
                  .env = {{"XDG_CONFIG_HOME", sides.xdg}, {"TZ", "UTC"}},
                  .columns = 100});
    StartSawTitle(term);
    const std::string row = RowWith(term, "a.txt", "2026-12-31 12:00:00");
    EXPECT_NE(row.find("2026-12-31 12:00:00"), std::string::npos) << row;
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
  {
    PtyTerm term({.args = {"--no-config", sides.left, sides.right},
                  .env = {{"XDG_CONFIG_HOME", sides.xdg}, {"TZ", "UTC"}}});
    EXPECT_TRUE(StartSawTitle(term)) << "--no-config: the title for its second";
    EXPECT_EQ(RowWith(term, "a.txt", "12:00:00        3").substr(0, 39),
              "a.txt        12/31/26 12:00:00        3");
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

// F2, the clear colours chosen and saved: the rows take them at once, and the
// file made holds them for the next start.
TEST(SettingsFile, F2ChangesTheColoursAtOnceAndSSavesThem) {
  Sides sides;
  using namespace std::chrono;
  fs::last_write_time(sides.tree.File("left/b.txt", "bb"),
                      file_clock::from_sys(sys_seconds{sys_days{2027y / January / 1d}}));
  PtyTerm term({.args = {sides.left, sides.right},
                .env = {{"XDG_CONFIG_HOME", sides.xdg}, {"TZ", "UTC"}}});
  const std::string row = RowWith(term, "b.txt");
  int bRow = 6;
  while (bRow < 21 && !term.Text(bRow).starts_with("b.txt")) ++bRow;
  EXPECT_EQ(term.CellAttr(1, bRow), 0x61) << "the newer half, classic: " << row;
  term.FunctionKey(2);
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(4).find("SETTINGS") != std::string::npos; }))
      << term.Screen();
  for (int i = 0; i < 6; ++i) term.Key(VTERM_KEY_DOWN);
  term.Char(U' ');
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(12).find("clear") != std::string::npos; }))
      << term.Screen();
  term.Char(U'S');
  ASSERT_TRUE(term.WaitFor([&] { return term.Text(19).find("Saved to") != std::string::npos; }))
      << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_TRUE(term.WaitShown([&] { return term.CellAttr(1, bRow) == 0x2F; })) << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
  std::ifstream saved(sides.xdg + "/sidewise/config.toml");
  std::stringstream text;
  text << saved.rdbuf();
  EXPECT_NE(text.str().find("theme = \"clear\"\n"), std::string::npos) << text.str();
}

struct ProgramRun {
  std::string output;  // standard output and standard error
  int exitCode = -1;
};

ProgramRun RunWith(const std::string& environment, const std::string& arguments) {
  ProgramRun run;
  const std::string command =
      environment + " " + std::string(SIDEWISE_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

TEST(SettingsFile, ABadFileIsRefusedWithItsNameLineAndKeyAndExitCodeTwo) {
  Sides sides;
  sides.Settings("tree = false\nthem = \"clear\"\n");
  const std::string environment = "XDG_CONFIG_HOME='" + sides.xdg + "'";
  const ProgramRun bad = RunWith(environment, sides.left + " " + sides.right);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.output, "sidewise: " + sides.xdg + "/sidewise/config.toml:2: unknown key 'them'\n");
  EXPECT_EQ(RunWith(environment, "--no-config --version").exitCode, 0);
  const ProgramRun missing = RunWith(environment, "--config=/nonexistent.toml " + sides.left);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.output, "sidewise: cannot read the settings file '/nonexistent.toml'\n");
}

}  // namespace
}  // namespace sidewise::e2e
