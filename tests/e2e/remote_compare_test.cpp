// "=" and "A" in a real terminal on a local left side and a right side on
// another host, through a private sshd: the right side's files are hashed on
// the host, one command for many files.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/e2e_steps.h"
#include "tests/fakes/temp_tree.h"
#include "tests/support/private_sshd.h"

namespace sidewise::e2e {
namespace {

namespace fs = std::filesystem;

std::string Detail(const PtyTerm& term) { return term.Text(22); }

// The commands that made digests, as the remote shell logged them.
std::size_t DigestCommands(const testing::PrivateSshd& sshd) {
  const std::vector<std::string> lines = sshd.LoggedCommands();
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("exec sha256sum -z") != std::string::npos;
  }));
}

TEST(RemoteCompare, EqualsAndAJudgeAPairByTheChecksumsMadeOnTheHost) {
  testing::PrivateSshd sshd;
  if (!sshd.Skipped().empty()) GTEST_SKIP() << sshd.Skipped();
  testing::TempTree tree;
  std::string remote = "/tmp/swc-XXXXXX";  // short, so that the top label shows it whole
  ASSERT_NE(mkdtemp(remote.data()), nullptr);
  // Rows: "." 6, ".." 7, differ.txt 8, gone.txt 9, same.txt 10; all of one time.
  using namespace std::chrono;
  const sys_seconds midday = sys_days{year{2020} / 1 / 1} + hours{12};
  const fs::file_time_type noon = file_clock::from_sys(midday);
  for (const auto& [name, left, right] :
       {std::tuple{"differ.txt", "aaaa", "aaab"}, {"gone.txt", "12345", "12345"},
        {"same.txt", "same", "same"}}) {
    fs::last_write_time(tree.File(std::string("left/") + name, left), noon);
    std::ofstream(remote + "/" + name) << right;
    fs::last_write_time(remote + "/" + name, noon);
  }
  {
    PtyTerm term({.args = {"--no-mouse", tree.Path("left"), "localhost:" + remote},
                  .env = {{"SIDEWISE_RSH", sshd.LoggingRsh()}, {"TZ", "UTC"}}});
    ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 42, 10, 8) == "same.txt"; }))
        << term.Screen();
    ASSERT_TRUE(term.WaitIdle()) << term.Screen();
    term.FunctionKey(5);
    term.Key(VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_DOWN);
    term.Char('=');
    ASSERT_TRUE(term.WaitShown([&] {
      return Detail(term).find("- same date, checksums differ") != std::string::npos;
    })) << term.Screen();
    term.Key(VTERM_KEY_DOWN);
    term.Key(VTERM_KEY_DOWN);
    term.Char('=');
    ASSERT_TRUE(term.WaitShown([&] {
      return Detail(term).find("- same checksum") != std::string::npos;
    })) << term.Screen();
    EXPECT_EQ(DigestCommands(sshd), 2u);

    // A file gone on the host is unreadable there, as it would be here.
    fs::remove(remote + "/gone.txt");
    term.Char('A');
    ASSERT_TRUE(term.WaitShown([&] {
      return Detail(term).starts_with("Compared 1 pair: 0 differ, 1 unreadable");
    })) << term.Screen();
    EXPECT_EQ(Cells(term, 40, 8, 2), "<>");
    EXPECT_EQ(Cells(term, 40, 10, 2), "==");
    EXPECT_EQ(DigestCommands(sshd), 3u);
    term.Key(VTERM_KEY_UP);
    ASSERT_TRUE(term.WaitShown([&] {
      return Detail(term).find("- right file unreadable") != std::string::npos;
    })) << term.Screen();
    term.Key(VTERM_KEY_ESCAPE);
    EXPECT_EQ(term.WaitExit(), 0);
  }
  std::error_code ignored;
  fs::remove_all(remote, ignored);
}

}  // namespace
}  // namespace sidewise::e2e
