// A copy or an editor's save that does not finish leaves nothing behind: a
// signal that ends the program in the middle of one, and a copy that fails,
// remove the temporary file and keep the old file as it was.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_steps.h"
#include "tests/e2e/pty_term.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::e2e {
namespace {

constexpr int kFileRow = 8;  // ".", "..", then the one file
constexpr const char* kOldTarget = "the old target";

// Holds file accesses as a slow disk holds a reader: the kernel asks this
// process before each access that the mark names (a fanotify permission
// event) and the reader waits for the answer. Needs CAP_SYS_ADMIN.
class PermissionGate {
 public:
  PermissionGate(std::uint64_t mask, const std::string& path) {
    group_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (group_ < 0) {
      why_ = std::string("fanotify_init: ") + std::strerror(errno);
    } else if (fanotify_mark(group_, FAN_MARK_ADD, mask, AT_FDCWD, path.c_str()) != 0) {
      why_ = std::string("fanotify_mark: ") + std::strerror(errno);
    }
  }
  ~PermissionGate() { Release(); }
  PermissionGate(const PermissionGate&) = delete;
  PermissionGate& operator=(const PermissionGate&) = delete;

  // Empty when the gate works, else why it cannot.
  [[nodiscard]] const std::string& Unavailable() const { return why_; }

  // Lets the held accesses and every later one through.
  void Release() {
    for (const int fd : held_) Answer(fd);
    held_.clear();
    if (group_ >= 0) close(group_);
    group_ = -1;
  }

 protected:
  // Hands each access to `hold` (true: held, else let through) until one is
  // held; false when none was within the deadline.
  template <typename Hold>
  bool HoldFirst(std::chrono::milliseconds deadline, Hold hold) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (held_.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd ready{group_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      alignas(fanotify_event_metadata) char buffer[4096];
      const ssize_t n = read(group_, buffer, sizeof buffer);
      if (n <= 0) return false;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t size = n; FAN_EVENT_OK(event, size); event = FAN_EVENT_NEXT(event, size)) {
        if (hold(event->fd)) {
          held_.push_back(event->fd);
        } else {
          Answer(event->fd);
        }
      }
    }
    return true;
  }

 private:
  void Answer(int fd) {
    const fanotify_response response{fd, FAN_ALLOW};
    const ssize_t written = write(group_, &response, sizeof response);
    static_cast<void>(written);
    close(fd);
  }

  int group_ = -1;
  std::vector<int> held_;
  std::string why_;
};

// Holds the reads of one file.
class ReadGate : public PermissionGate {
 public:
  explicit ReadGate(const std::string& path) : PermissionGate(FAN_ACCESS_PERM, path) {}

  // Lets `count` reads through and holds the next ones that came with it;
  // false when no read came within the deadline.
  bool PassThenHold(int count, std::chrono::milliseconds deadline) {
    return HoldFirst(deadline, [&count](int) { return count-- <= 0; });
  }
};

// Holds the opens of the files in one directory whose names begin with a
// prefix.
class OpenGate : public PermissionGate {
 public:
  OpenGate(const std::string& directory, std::string prefix)
      : PermissionGate(FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, directory),
        prefix_(std::move(prefix)) {}

  // Lets other opens through until one of a name with the prefix comes, and
  // holds it; false when none came within the deadline.
  bool HoldNext(std::chrono::milliseconds deadline) {
    bool holding = false;
    return HoldFirst(deadline, [&](int fd) {
      const std::string name =
          std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
      if (holding || name.rfind(prefix_, 0) != 0) return false;
      holding = true;
      return true;
    });
  }

 private:
  std::string prefix_;
};

// The names in the directory that a copy's temporary file has.
std::vector<std::string> Temporaries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(directory)) {
    const std::string name = item.path().filename().string();
    if (name.rfind(".sidewise-", 0) == 0) names.push_back(name);
  }
  return names;
}

// A file to copy on the left, an older one of the same name on the right.
struct CopyFixture {
  testing::TempTree tree;
  std::string left = tree.Dir("left");
  std::string right = tree.Dir("right");
  std::string source = left + "/big";
  std::string target = right + "/big";
  explicit CopyFixture(std::uintmax_t sourceBytes) {
    tree.File("right/big", kOldTarget);
    tree.File("left/big");
    std::filesystem::resize_file(source, sourceBytes);
  }
};

TEST(InterruptedCopy, AnEndingSignalRemovesTheTemporaryFileAndKeepsTheOldTarget) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
    CopyFixture files(64 * 1024 * 1024);
    PtyTerm term({.args = {files.left, files.right}});
    BarOnRowWithSafetyOff(term, kFileRow);
    ReadGate gate(files.source);
    if (!gate.Unavailable().empty()) GTEST_SKIP() << gate.Unavailable();

    term.Char('C');
    // The copy has begun and waits for the disk; its temporary file is there.
    ASSERT_TRUE(gate.PassThenHold(0, kDefaultDeadline));
    ASSERT_EQ(Temporaries(files.right).size(), 1u);
    term.Signal(signal);
    gate.Release();

    EXPECT_EQ(term.WaitExit(), 128 + signal);
    EXPECT_TRUE(term.LineModeNormal());
    EXPECT_EQ(Temporaries(files.right), std::vector<std::string>{});
    EXPECT_EQ(FileContents(files.target), kOldTarget);
  }
}

// A batch copy stopped by SIGTERM on its third file: the journal holds the
// two steps done, each written as it ended, and nothing of the third.
TEST(InterruptedCopy, AnEndingSignalHalfWayThroughABatchLeavesTheStepsDoneInTheJournal) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  const std::string state = tree.Dir("state");
  tree.File("left/a", "first");
  tree.File("left/b", "second");
  const std::string big = tree.File("left/c");
  std::filesystem::resize_file(big, 64 * 1024 * 1024);
  PtyTerm term({.args = {left, right}, .env = {{"XDG_STATE_HOME", state}}});
  BarOnRowWithSafetyOff(term, kFileRow);
  ReadGate gate(big);
  if (!gate.Unavailable().empty()) GTEST_SKIP() << gate.Unavailable();
  term.Char('+');  // every file, none of them on the right
  term.Char('C');
  ASSERT_TRUE(gate.PassThenHold(0, kDefaultDeadline));
  term.Signal(SIGTERM);
  gate.Release();
  EXPECT_EQ(term.WaitExit(), 128 + SIGTERM);

  std::vector<std::string> lines;
  std::ifstream journal(state + "/sidewise/journal.jsonl");
  for (std::string line; std::getline(journal, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    EXPECT_NE(lines[k].find("\"name\":\"" + std::string(k == 0 ? "a" : "b") + "\""),
              std::string::npos);
    EXPECT_NE(lines[k].find("\"result\":\"done\""), std::string::npos);
  }
  EXPECT_EQ(FileContents(right + "/b"), "second");
  EXPECT_FALSE(std::filesystem::exists(right + "/c"));
}

// A batch stopped by SIGTERM after many quick steps, some of their lines
// written already and the rest still gathered: the journal holds every step
// done, each once and whole, in order, and nothing of the step under way.
TEST(InterruptedCopy, AnEndingSignalAfterManyQuickStepsLeavesEachStepOnceAndWhole) {
  testing::TempTree tree;
  const std::string left = tree.Dir("left");
  const std::string right = tree.Dir("right");
  const std::string state = tree.Dir("state");
  constexpr int kQuick = 400;  // more lines than the log gathers before it writes
  std::vector<std::string> names;
  for (int i = 0; i < kQuick; ++i) {
    names.push_back("f" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i));
    tree.File("left/" + names.back(), names.back());
  }
  const std::string big = tree.File("left/z");
  std::filesystem::resize_file(big, 64 * 1024 * 1024);
  PtyTerm term({.args = {left, right}, .env = {{"XDG_STATE_HOME", state}}});
  BarOnRowWithSafetyOff(term, kFileRow);
  ReadGate gate(big);
  if (!gate.Unavailable().empty()) GTEST_SKIP() << gate.Unavailable();
  term.Char('+');
  term.Char('C');
  ASSERT_TRUE(gate.PassThenHold(0, kDefaultDeadline));
  term.Signal(SIGTERM);
  gate.Release();
  EXPECT_EQ(term.WaitExit(), 128 + SIGTERM);

  std::ifstream journal(state + "/sidewise/journal.jsonl", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(text.ends_with("}\n"));
  std::vector<std::string> logged;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    SCOPED_TRACE(line);
    const nlohmann::json step = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(step.is_object());
    EXPECT_EQ(step.value("result", ""), "done");
    logged.push_back(step.value("name", ""));
  }
  EXPECT_EQ(logged, names);
  EXPECT_FALSE(std::filesystem::exists(right + "/z"));
}

// The editor saves through a temporary file beside the file: a signal that
// comes while it is being made removes it, and the file stays as it was.
TEST(InterruptedCopy, AnEndingSignalDuringAnEditorSaveRemovesItsTemporaryFile) {
  for (const int signal : {SIGTERM, SIGQUIT}) {
    SCOPED_TRACE(signal);
    testing::TempTree tree;
    const std::string left = tree.Dir("left");
    const std::string right = tree.Dir("right");
    const std::string file = tree.File("left/notes.txt", "old text\n");
    PtyTerm term({.args = {left, right}});
    BarOnRowWithSafetyOff(term, kFileRow);
    term.Char('E');
    ASSERT_TRUE(term.WaitShown([&] { return term.Text(25).find("^K^D") != std::string::npos; }))
        << term.Screen();
    OpenGate gate(left, ".sidewise-edit-");
    if (!gate.Unavailable().empty()) GTEST_SKIP() << gate.Unavailable();
    term.Type("new ");
    term.SendBytes("\x0b\x04");  // ^K^D
    // The save has made its temporary file and waits in its open.
    ASSERT_TRUE(gate.HoldNext(kDefaultDeadline));
    ASSERT_EQ(Temporaries(left).size(), 1u);
    term.Signal(signal);
    gate.Release();

    EXPECT_EQ(term.WaitExit(), 128 + signal);
    EXPECT_TRUE(term.LineModeNormal());
    EXPECT_EQ(Temporaries(left), std::vector<std::string>{});
    EXPECT_EQ(FileContents(file), "old text\n");
  }
}

TEST(InterruptedCopy, AFailedCopyRemovesItsTemporaryFileBeforeTheMessageShows) {
  CopyFixture files(1024 * 1024);
  // The target may not grow beyond 64 KiB: the copy fails part way.
  PtyTerm term({.args = {files.left, files.right}, .fileSizeLimit = 64 * 1024});
  BarOnRowWithSafetyOff(term, kFileRow);
  term.Char('C');
  ASSERT_TRUE(term.WaitShown([&] {
    return term.Text(22).find("FILE TOO LARGE FOR TARGET") != std::string::npos;
  })) << term.Screen();
  EXPECT_EQ(Temporaries(files.right), std::vector<std::string>{});
  EXPECT_EQ(FileContents(files.target), kOldTarget);

  term.Char(' ');
  ASSERT_TRUE(term.WaitShown([&] { return term.Text(22).find("FILE TOO LARGE") == std::string::npos; }))
      << term.Screen();
  term.Key(VTERM_KEY_ESCAPE);
  EXPECT_EQ(term.WaitExit(), 0);
  EXPECT_EQ(Temporaries(files.right), std::vector<std::string>{});
}

}  // namespace
}  // namespace sidewise::e2e
