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
#include <cstring>
#include <filesystem>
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

// Holds the reads of one file as a slow disk holds a reader: the kernel asks
// this process before each read of the file (a fanotify permission event) and
// the reader waits for the answer. Needs CAP_SYS_ADMIN.
class ReadGate {
 public:
  explicit ReadGate(const std::string& path) {
    group_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (group_ < 0) {
      why_ = std::string("fanotify_init: ") + std::strerror(errno);
    } else if (fanotify_mark(group_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, path.c_str()) != 0) {
      why_ = std::string("fanotify_mark: ") + std::strerror(errno);
    }
  }
  ~ReadGate() { Release(); }
  ReadGate(const ReadGate&) = delete;
  ReadGate& operator=(const ReadGate&) = delete;

  // Empty when the gate works, else why it cannot.
  [[nodiscard]] const std::string& Unavailable() const { return why_; }

  // Lets `count` reads through and holds the next one; false when no read
  // came within the deadline.
  bool PassThenHold(int count, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd ready{group_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      alignas(fanotify_event_metadata) char buffer[4096];
      const ssize_t n = read(group_, buffer, sizeof buffer);
      if (n <= 0) return false;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t size = n; FAN_EVENT_OK(event, size); event = FAN_EVENT_NEXT(event, size)) {
        if (count == 0) {
          held_.push_back(event->fd);
          continue;
        }
        --count;
        Answer(event->fd);
      }
      if (!held_.empty()) return true;
    }
  }

  // Lets the held read and every later one through.
  void Release() {
    for (const int fd : held_) Answer(fd);
    held_.clear();
    if (group_ >= 0) close(group_);
    group_ = -1;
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

// Holds the opens of the files in one directory whose names begin with a
// prefix (a fanotify permission event on each open there, answered by this
// process). Needs CAP_SYS_ADMIN.
class OpenGate {
 public:
  OpenGate(const std::string& directory, std::string prefix) : prefix_(std::move(prefix)) {
    group_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (group_ < 0) {
      why_ = std::string("fanotify_init: ") + std::strerror(errno);
    } else if (fanotify_mark(group_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                             directory.c_str()) != 0) {
      why_ = std::string("fanotify_mark: ") + std::strerror(errno);
    }
  }
  ~OpenGate() { Release(); }
  OpenGate(const OpenGate&) = delete;
  OpenGate& operator=(const OpenGate&) = delete;

  [[nodiscard]] const std::string& Unavailable() const { return why_; }

  // Lets other opens through until one of a name with the prefix comes, and
  // holds it; false when none came within the deadline.
  bool HoldNext(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (held_ < 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd ready{group_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      alignas(fanotify_event_metadata) char buffer[4096];
      const ssize_t n = read(group_, buffer, sizeof buffer);
      if (n <= 0) return false;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t size = n; FAN_EVENT_OK(event, size); event = FAN_EVENT_NEXT(event, size)) {
        const std::string name = std::filesystem::read_symlink(
            "/proc/self/fd/" + std::to_string(event->fd)).filename().string();
        if (held_ < 0 && name.rfind(prefix_, 0) == 0) {
          held_ = event->fd;
        } else {
          Answer(event->fd);
        }
      }
    }
    return true;
  }

  // Lets the held open and every later one through.
  void Release() {
    if (held_ >= 0) Answer(held_);
    held_ = -1;
    if (group_ >= 0) close(group_);
    group_ = -1;
  }

 private:
  void Answer(int fd) {
    const fanotify_response response{fd, FAN_ALLOW};
    const ssize_t written = write(group_, &response, sizeof response);
    static_cast<void>(written);
    close(fd);
  }

  std::string prefix_;
  int group_ = -1;
  int held_ = -1;
  std::string why_;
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
    ASSERT_TRUE(gate.PassThenHold(1, kDefaultDeadline));
    ASSERT_EQ(Temporaries(files.right).size(), 1u);
    term.Signal(signal);
    gate.Release();

    EXPECT_EQ(term.WaitExit(), 128 + signal);
    EXPECT_TRUE(term.LineModeNormal());
    EXPECT_EQ(Temporaries(files.right), std::vector<std::string>{});
    EXPECT_EQ(FileContents(files.target), kOldTarget);
  }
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
