// A side on another host in a real terminal: a local left side and
// "localhost:/tmp/..." on the right, through a private sshd.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_steps.h"
#include "tests/fakes/temp_tree.h"
#include "tests/support/private_sshd.h"

namespace sidewise::e2e {
namespace {

// The match may lie anywhere in the 80 columns, so a name found here can belong to the left half,
// the right half or a message. Where the side matters, the tests use Cells with a column instead:
// 1 for the left name, 42 for the right.
bool Shows(const PtyTerm& term, int row, const std::string& text) {
  return term.Text(row).find(text) != std::string::npos;
}

// Looks at the 13 list rows, 6 to 18, in both halves. A name scrolled out of that window counts as
// not shown.
bool ListShows(const PtyTerm& term, const std::string& text) {
  for (int row = 6; row <= 18; ++row) {
    if (Shows(term, row, text)) return true;
  }
  return false;
}

// The commands that listed with find, as the remote shell logged them.
std::size_t Listings(const testing::PrivateSshd& sshd) {
  // The log grows through a test, so a caller takes the count before and after a step and compares
  // the difference. The test that counts starts the program with LoggingRsh().
  const std::vector<std::string> lines = sshd.LoggedCommands();
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("-printf") != std::string::npos;
  }));
}

// GoogleTest builds a new fixture for each test, so no files or connections carry over between
// tests. The PtyTerm is a local of the test body: its destructor kills a program still running
// before TearDown removes the remote directory and before the sshd member goes.
class RemoteSides : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here returns from SetUp and the test body does not run, but TearDown still does, with
    // remote_ empty.
    if (!sshd_.Skipped().empty()) GTEST_SKIP() << sshd_.Skipped();
    // A short path, so that the top label shows it whole.
    std::string pattern = "/tmp/swr-XXXXXX";
    // mkdtemp writes the made name over the six X characters in place, so it needs the string's
    // own writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only once the directory exists, so a failed mkdtemp leaves nothing for TearDown to
    // remove.
    remote_ = pattern;
  }
  void TearDown() override {
    // The error_code overload does not throw, so a failed removal cannot turn a passed test into a
    // failed one.
    std::error_code ignored;
    if (!remote_.empty()) std::filesystem::remove_all(remote_, ignored);
  }

  testing::PrivateSshd sshd_;
  testing::TempTree tree_;
  std::string remote_;
};

TEST_F(RemoteSides, ARemoteSideIsReadPairedAsATreeAndAgainAndRefusesTheEditor) {
  tree_.File("left/same.txt", "same");
  tree_.File("left/a.txt", "a");
  const std::string work = tree_.Dir("work");
  std::filesystem::create_directories(remote_ + "/r/sub");
  // The temporary stream is closed at the end of the statement, so the contents are on disk before
  // the program starts.
  std::ofstream(remote_ + "/r/same.txt") << "same";
  std::ofstream(remote_ + "/r/sub/inner.txt") << "inner";
  PtyTerm term({.args = {tree_.Path("left"), "localhost:" + remote_ + "/r"},
                .env = {{"SIDEWISE_RSH", sshd_.LoggingRsh()}},
                .workingDirectory = work});
  ASSERT_TRUE(term.WaitShown([&] {
    return Shows(term, 2, "localhost:" + remote_ + "/r/*.*") && Shows(term, 9, "same.txt");
  })) << term.Screen();
  // Rows: ".", "..", a.txt (left alone), same.txt (both), sub (right alone).
  EXPECT_EQ(Cells(term, 1, 8, 5), "a.txt") << term.Screen();
  // Column 42 begins the right half. The wait above would also accept the left side's same.txt on
  // row 9; this check proves the pair.
  EXPECT_EQ(Cells(term, 42, 9, 8), "same.txt") << term.Screen();
  EXPECT_EQ(Cells(term, 42, 10, 3), "sub") << term.Screen();

  // The whole tree is one listing on the host, and the bytes free come with it:
  // T costs one command.
  const std::size_t before = Listings(sshd_);
  // Both counts are needed: the listings alone would miss an extra command of another kind, and
  // the total alone would not tell that the one command was a listing.
  const std::size_t commandsBefore = sshd_.LoggedCommands().size();
  term.Char('T');
  // The tree view writes "sub/" of a name below its directory's row as "~/".
  ASSERT_TRUE(term.WaitShown([&] { return ListShows(term, "~/inner.txt"); })) << term.Screen();
  EXPECT_EQ(Listings(sshd_) - before, 1u);
  EXPECT_EQ(sshd_.LoggedCommands().size() - commandsBefore, 1u);

  // Ctrl+R reads the host again.
  std::ofstream(remote_ + "/r/sub/new.txt") << "new";
  // new.txt was made after the last listing, so it can appear only if the host is read again.
  term.Char('r', VTERM_MOD_CTRL);
  ASSERT_TRUE(term.WaitShown([&] { return ListShows(term, "new.txt"); })) << term.Screen();

  // The editor is refused before anything is read or written, here or there.
  BarOnRowWithSafetyOff(term, 6);
  term.Char('E');
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "NOT YET ON A REMOTE SIDE"); }))
      << term.Screen();
  // The program runs in work, which began empty, so a file left behind in its working directory
  // would show here.
  EXPECT_TRUE(std::filesystem::is_empty(work));
  EXPECT_FALSE(std::filesystem::exists(remote_ + "/r/a.txt"));

  // A dropped connection is said, and the lists stay.
  std::vector<std::string> rows;
  // Keeps the rows as they stand before the connection is cut; row 6 goes to index 0 and row 18 to
  // index 12, hence the "row - 6" below.
  for (int row = 6; row <= 18; ++row) rows.push_back(term.Text(row));
  sshd_.EndMasters();
  term.Char('r', VTERM_MOD_CTRL);
  ASSERT_TRUE(term.WaitShown([&] { return Shows(term, 22, "CONNECTION TO localhost LOST"); }))
      << term.Screen();
  for (int row = 6; row <= 18; ++row) EXPECT_EQ(term.Text(row), rows[static_cast<std::size_t>(row - 6)]) << row;

  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

// With a single path argument the program asks for the second one, which is how this test reaches
// the prompt.
TEST_F(RemoteSides, APromptTakesARemotePathFromTheHomeAndAnEndingSignalClosesTheConnection) {
  std::filesystem::create_directories(remote_ + "/r");
  std::ofstream(remote_ + "/r/there.txt") << "there";
  PtyTerm term({.args = {tree_.Dir("left")}, .env = {{"SIDEWISE_RSH", sshd_.Rsh()}}});
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 10, 9, 18) == "Enter Second Path "; }))
      << term.Screen();
  // A host that cannot list is said, and the prompt asks again.
  const std::string refused = "nofind:" + remote_;
  term.Type(refused);
  term.Key(VTERM_KEY_ENTER);
  ASSERT_TRUE(term.WaitShown([&] { return ListShows(term, "THE HOST NEEDS GNU FIND") ||
                                          Shows(term, 22, "THE HOST NEEDS GNU FIND"); }))
      << term.Screen();
  term.Char('x');
  // One backspace a byte is right because the text is ASCII: "nofind:" and a 15-character
  // directory make 22. The count leaves no room for the x above, which must answer the message and
  // not land in the field.
  for (std::size_t i = 0; i < refused.size(); ++i) term.Key(VTERM_KEY_BACKSPACE);
  // A relative path starts in the host's home; ".." is resolved there.
  term.Type("localhost:~/.." + remote_ + "/r");
  term.Key(VTERM_KEY_ENTER);
  // The label shows the resolved path: with /root as the home, "~/../tmp/swr-abc123/r" becomes
  // "/tmp/swr-abc123/r".
  ASSERT_TRUE(term.WaitShown([&] {
    return Shows(term, 2, "localhost:" + remote_ + "/r/*.*") && ListShows(term, "there.txt");
  })) << term.Screen();
  // One master for each host asked: "nofind" and "localhost".
  const std::vector<testing::PrivateSshd::Master> masters = sshd_.Masters();
  ASSERT_EQ(masters.size(), 2u);

  term.Signal(SIGTERM);
  // Any end within the deadline will do, whether an exit code of the program's own or 143 (128 +
  // 15) when SIGTERM itself ended it.
  EXPECT_TRUE(term.WaitExit().has_value());
  for (const testing::PrivateSshd::Master& master : masters) {
    // A master is a process of its own and may outlast the program a little, so each gets up to
    // 500 tries of 10 ms, five seconds.
    for (int tries = 0; tries < 500 && testing::PrivateSshd::Alive(master.pid); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(testing::PrivateSshd::Alive(master.pid));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(master.socket).parent_path()));
  }
}

TEST_F(RemoteSides, CCopiesAFileToTheHostTheRowShowsBothHalvesAndUTakesItBack) {
  tree_.File("left/a.txt", "copied across");
  std::filesystem::create_directories(remote_ + "/r");
  PtyTerm term({.args = {tree_.Path("left"), "localhost:" + remote_ + "/r"},
                .env = {{"SIDEWISE_RSH", sshd_.Rsh()}},
                .workingDirectory = tree_.Dir("work")});
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 1, 8, 5) == "a.txt"; })) << term.Screen();
  // Five blanks in the right half's name column mean that the host has no a.txt yet, so the name
  // seen after C comes from the copy.
  EXPECT_EQ(Cells(term, 42, 8, 5), "     ") << term.Screen();
  BarOnRowWithSafetyOff(term, 8);
  term.Char('C');
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 42, 8, 5) == "a.txt"; })) << term.Screen();
  EXPECT_EQ(FileContents(remote_ + "/r/a.txt"), "copied across");
  // Each half is 39 columns wide. Dropping the first 13, where the name stands, leaves 26 to
  // compare, so a copy that took the current time instead of the source's date could fail here.
  EXPECT_EQ(Cells(term, 1, 8, 39).substr(13), Cells(term, 42, 8, 39).substr(13))
      << "size and date alike\n" << term.Screen();

  term.Char('U');
  // Waits for the question before answering it. The search is case sensitive, so the later "undone
  // " line cannot satisfy it.
  ASSERT_TRUE(term.WaitShown([&] { return term.Screen().find("UNDO") != std::string::npos; }))
      << term.Screen();
  term.Char('Y');
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(22).starts_with("undone "); }))
      << term.Screen();
  ASSERT_TRUE(term.WaitShown([&] { return Cells(term, 42, 8, 5) == "     "; })) << term.Screen();
  EXPECT_FALSE(std::filesystem::exists(remote_ + "/r/a.txt"));
  // Undo must take away the copy alone and leave the source as it was.
  EXPECT_EQ(FileContents(tree_.Path("left/a.txt")), "copied across");
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST_F(RemoteSides, AMirrorMakesTheRemoteSideLikeTheLocalOne) {
  // Writes the file first and dates it afterwards, because writing sets the modification time
  // anew. UTIME_OMIT leaves the access time alone; the second entry is the modification time. A
  // failed ASSERT returns from this lambda only, not from the test.
  const auto dated = [](const std::string& path, const std::string& contents, std::time_t seconds) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  const std::string left = tree_.Dir("left");
  const std::string right = remote_ + "/r";
  dated(left + "/fresh.txt", "only here", 1600000000);
  // Both versions of older.txt are 10 bytes long, so the size cannot tell them apart; the left one
  // is newer by its date.
  dated(left + "/older.txt", "new source", 1700000000);
  dated(left + "/dir/inner.txt", "inner", 1600000000);
  dated(right + "/older.txt", "old target", 1600000000);
  dated(right + "/extra/inside.txt", "only there", 1600000000);
  PtyTerm term({.args = {"--no-mouse", left, "localhost:" + right},
                .env = {{"SIDEWISE_RSH", sshd_.Rsh()}},
                .workingDirectory = tree_.Dir("work")});
  ASSERT_TRUE(term.WaitShown([&] { return ListShows(term, "older.txt"); })) << term.Screen();
  ASSERT_TRUE(term.WaitIdle());
  term.Char('>');
  // The flat list would show "extra" without what is in it, so this path on the screen means that
  // the mirror's plan is up and Enter will answer it.
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Screen().find("extra/inside.txt") != std::string::npos;
  })) << term.Screen();
  term.Key(VTERM_KEY_ENTER);
  // The summary line drawn whole, not read half way through its drawing.
  EXPECT_TRUE(term.WaitShown([&] {
    // The counts follow from the files above: fresh.txt and dir/inner.txt are copied, older.txt is
    // replaced, and extra goes with its one file.
    return Cells(term, 1, 22, 80)
        .starts_with("mirror: copied 2 files, replaced 1, deleted 1 file and 1 directory");
  })) << term.Screen();
  EXPECT_EQ(FileContents(right + "/fresh.txt"), "only here");
  EXPECT_EQ(FileContents(right + "/older.txt"), "new source");
  EXPECT_EQ(FileContents(right + "/dir/inner.txt"), "inner");
  EXPECT_FALSE(std::filesystem::exists(right + "/extra"));
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
}

TEST_F(RemoteSides, AHostWithoutGnuFindSaysWhatItNeeds) {
  std::filesystem::create_directories(remote_ + "/r");
  PtyTerm term({.args = {tree_.Dir("left"), "nofind:" + remote_ + "/r"},
                .env = {{"SIDEWISE_RSH", sshd_.Rsh()}},
                .altScreen = false});
  ASSERT_TRUE(term.WaitFor([&] { return Shows(term, 22, "THE HOST NEEDS GNU FIND"); }))
      << term.Screen();
  // For a host named on the command line the refusal is final: a key ends the program with 1,
  // where the prompt would have asked again.
  term.Char('x');
  EXPECT_EQ(term.WaitExit(), 1);
}

TEST_F(RemoteSides, AHostThatCannotBeReachedEndsBeforeTheScreenStarts) {
  PtyTerm term({.args = {tree_.Dir("left"), "unknown-host.invalid:/x"},
                .env = {{"SIDEWISE_RSH", sshd_.Rsh()}},
                .altScreen = false});
  // No key is sent, so an exit within the deadline shows that the program did not stop to wait for
  // one. The .invalid domain is reserved and does not resolve.
  EXPECT_EQ(term.WaitExit(), 1);
  EXPECT_NE(term.Screen().find("cannot connect to unknown-host.invalid"), std::string::npos)
      << term.Screen();
}

}  // namespace
}  // namespace sidewise::e2e
