// "L" in the real program: the journal found by XDG_STATE_HOME, or below
// HOME when that is unset or not absolute, shown newest first; Esc goes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

// A line as the program writes it, with a name of bytes that are not UTF-8.
constexpr const char* kCopyLine =
    R"({"time":"2027-01-31T14:05:09+01:00","started":"2027-01-31T14:05:08+01:00",)"
    R"("operation":"copy","step":"copy file","side":"left","name":"caf\ufffd.txt",)"
    R"("name_bytes":"636166e92e747874","source":"/l/caf\ufffd.txt",)"
    R"("source_bytes":"2f6c2f636166e92e747874","target":"/r/caf\ufffd.txt",)"
    R"("target_bytes":"2f722f636166e92e747874","result":"done","bytes":4096,"fault":0,)"
    R"("kept":"","kept_info":"","identity":{"exists":true,"device":1,"inode":2,"size":4096,)"
    R"("mtime":1790000000,"mtime_ns":5}})";

TEST(JournalScreen, LShowsTheJournalOfTheStateDirectoryAndEscGoesBack) {
  struct Case {
    const char* title;
    bool stateHome;          // XDG_STATE_HOME names the state directory
    const char* stateValue;  // otherwise its value ("" or relative), or unset when null
    bool logged;
  };
  const Case cases[] = {
      {"XDG_STATE_HOME", true, nullptr, true},
      {"XDG_STATE_HOME unset", false, nullptr, true},
      {"XDG_STATE_HOME relative", false, "relative/state", true},
      {"no journal yet", true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    testing::TempTree tree;
    const std::string left = tree.Dir("left");
    const std::string right = tree.Dir("right");
    const std::string home = tree.Dir("home");
    const std::string state = c.stateHome ? tree.Dir("state") : home + "/.local/state";
    const std::string journal = state + "/sidewise/journal.jsonl";
    if (c.logged) {
      tree.File(journal.substr(tree.Path().size() + 1), std::string(kCopyLine) + "\nnot json\n");
    }
    PtyOptions options{.args = {left, right}, .home = home, .columns = 200};
    if (c.stateHome) {
      options.env.emplace_back("XDG_STATE_HOME", state);
    } else if (c.stateValue != nullptr) {
      options.env.emplace_back("XDG_STATE_HOME", c.stateValue);
    } else {
      options.unsetEnv.push_back("XDG_STATE_HOME");
    }
    PtyTerm term(options);
    ASSERT_TRUE(term.WaitFor([&] { return term.Text(1).find("SIDEWISE") != std::string::npos; }))
        << term.Screen();
    term.Settle();
    term.Type("L");
    ASSERT_TRUE(term.WaitFor([&] { return term.Text(1).starts_with("JOURNAL"); })) << term.Screen();
    term.Settle();
    EXPECT_NE(term.Text(1).find(journal), std::string::npos) << term.Text(1);
    if (c.logged) {
      EXPECT_TRUE(term.Text(1).starts_with("JOURNAL: 1 STEP, 1 UNREADABLE, NEWEST FIRST"))
          << term.Text(1);
      EXPECT_NE(term.Text(3).find("unreadable line 2"), std::string::npos) << term.Screen();
      // The name's byte that is not UTF-8 shows as "?".
      EXPECT_NE(term.Text(4).find("copied"), std::string::npos) << term.Screen();
      EXPECT_NE(term.Text(4).find("/{l -> r}/caf?.txt"), std::string::npos) << term.Screen();
    } else {
      EXPECT_NE(term.Screen().find("NO STEPS LOGGED YET"), std::string::npos) << term.Screen();
    }
    term.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(term.WaitFor([&] { return term.Text(1).find("SIDEWISE") != std::string::npos; }))
        << term.Screen();
    term.Settle();
    term.FunctionKey(10);
    EXPECT_EQ(term.WaitExit(), 0);
  }
}

}  // namespace
}  // namespace sidewise::e2e
