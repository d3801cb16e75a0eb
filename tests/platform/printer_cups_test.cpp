// A report printed through lp to a raw queue of a private print scheduler:
// the bytes that reach the queue's socket are the bytes a file target gets.
// Runs only as root with the print scheduler and its client tools installed.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/printer_target.h"
#include "printing/directory_report.h"
#include "tests/fakes/temp_tree.h"
#include "tests/printing/report_fixture.h"

namespace sidewise::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The whole exchange with the scheduler must end within this time; stopping
// the scheduler afterwards may take kStopMs more.
constexpr int kBudgetMs = 12000;
constexpr int kStopMs = 3000;
constexpr int kPollMs = 50;

// The executable file of a command: on PATH, or in the system directories
// where the scheduler and the administration tool live; empty when none.
std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  dirs += ":/usr/sbin:/usr/bin:/sbin:/bin";
  std::istringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');) {
    if (dir.empty()) continue;
    const std::string file = dir + "/" + name;
    struct stat info{};
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0) {
      return file;
    }
  }
  return {};
}

class Deadline {
 public:
  explicit Deadline(int milliseconds)
      : end_(SteadyClock::now() + std::chrono::milliseconds(milliseconds)) {}
  [[nodiscard]] int LeftMs() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - SteadyClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }
  [[nodiscard]] bool Passed() const { return LeftMs() == 0; }

 private:
  SteadyClock::time_point end_;
};

// Starts a program in a process group of its own with its standard input
// from /dev/null and both outputs to `outputFd`; it ends with the test
// process. Returns its process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, int outputFd) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) {
    // Both sides set the group, so that it exists whichever runs first.
    if (pid > 0) setpgid(pid, pid);
    return pid;
  }
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  const int input = open("/dev/null", O_RDONLY);
  if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outputFd, STDOUT_FILENO) < 0 ||
      dup2(outputFd, STDERR_FILENO) < 0) {
    _exit(127);
  }
  execv(argv[0], argv.data());
  _exit(127);
}

// Kills the process group of a program this test started and reaps it.
void KillAndReap(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

struct ToolRun {
  bool finished = false;  // false: killed at the deadline
  int exitCode = -1;
  std::string output;     // standard output and error together
};

// Runs a tool to its end or to the deadline and collects what it said.
ToolRun RunTool(const std::vector<std::string>& args, const Deadline& deadline) {
  ToolRun run;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return run;
  const pid_t pid = Spawn(args, ends[1]);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return run;
  }
  char buffer[4096];
  for (;;) {
    pollfd ready{ends[0], POLLIN, 0};
    const int left = deadline.LeftMs();
    const int n = left > 0 ? poll(&ready, 1, left) : 0;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      run.finished = true;
      break;
    }
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  int status = 0;
  // The output is closed; the tool ends about now, or at the deadline.
  while (run.finished) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if ((done < 0 && errno != EINTR) || deadline.Passed()) {
      run.finished = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!run.finished) {
    KillAndReap(pid);
    return run;
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The scheduler process: asked to stop, and killed if it does not, whatever
// way the test ends.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { Stop(); }

  bool Start(const std::vector<std::string>& args, const std::string& outputPath) {
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) return false;
    pid_ = Spawn(args, output);
    close(output);
    return pid_ > 0;
  }

  // False once the scheduler has ended (its exit is then in Ended()).
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    ended_ = WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                               : "ended by signal " + std::to_string(WTERMSIG(status));
    pid_ = -1;
    return false;
  }
  [[nodiscard]] const std::string& Ended() const { return ended_; }

  void Stop() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    const Deadline deadline(kStopMs);
    while (Running() && !deadline.Passed()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid_ > 0) {
      KillAndReap(pid_);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
  std::string ended_;
};

// An environment variable set for the test and put back afterwards.
class EnvironmentSetting {
 public:
  EnvironmentSetting(std::string name, const std::string& value) : name_(std::move(name)) {
    const char* old = std::getenv(name_.c_str());
    if (old != nullptr) old_ = old;
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~EnvironmentSetting() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A listening socket on the loopback address, standing in for a network printer.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    if (bind(fd_, any, size) != 0 || listen(fd_, 4) != 0 || getsockname(fd_, any, &size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (fd_ >= 0) close(fd_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // The port it listens on; 0 when it could not listen.
  [[nodiscard]] int Port() const { return port_; }

  // Takes one connection and everything sent on it up to its end; nothing
  // when no connection came or it did not end before the deadline.
  std::optional<std::string> Receive(const Deadline& deadline) {
    if (!WaitReadable(fd_, deadline)) return std::nullopt;
    const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    bool ended = false;
    while (WaitReadable(connection, deadline)) {
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ended = got == 0;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(connection);
    if (!ended) return std::nullopt;
    return bytes;
  }

 private:
  static bool WaitReadable(int fd, const Deadline& deadline) {
    for (;;) {
      pollfd ready{fd, POLLIN, 0};
      const int left = deadline.LeftMs();
      if (left == 0) return false;
      const int n = poll(&ready, 1, left);
      if (n > 0) return true;
      if (n == 0 || errno != EINTR) return false;
    }
  }

  int fd_ = -1;
  int port_ = 0;
};

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The last lines of a log file.
std::string Tail(const std::string& path, std::size_t count = 25) {
  std::istringstream text(Contents(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::string tail;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
    tail += lines[i] + "\n";
  }
  return tail;
}

// Where two byte strings first differ, and the bytes there.
std::string FirstDifference(const std::string& got, const std::string& wanted) {
  std::size_t at = 0;
  while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
  auto near = [at](const std::string& bytes) {
    std::ostringstream hex;
    for (std::size_t i = at; i < bytes.size() && i < at + 16; ++i) {
      hex << ' ' << std::hex << (static_cast<unsigned>(bytes[i]) & 0xFFu);
    }
    return hex.str();
  };
  return "at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " received, " +
         std::to_string(wanted.size()) + " expected; received" + near(got) + ", expected" +
         near(wanted);
}

// Prints a two-page directory report, with a name beyond ASCII, on `printer`;
// false when the report met a write fault.
bool PrintReport(PrinterPort& printer) {
  ReportProgram program;
  std::vector<EntrySpec> entries = Numbered("E", 56, Stamp(1990, 2, 26, 9, 0, 0));
  entries.push_back({"M\u00c4RZ.TXT", Stamp(2001, 7, 4, 18, 30, 12), 4096});
  FillList(program.state.left, entries, "/home/user/project/*.*");
  Platform platform = program.PlatformWith(program.keyboard, &printer);
  DirectoryReport(program.state.List(Side::kLeft), 1, Printout(program.state, platform));
  // A fault asks for a key, and there are none.
  return program.keyboard.ReadsPastEnd() == 0;
}

class PrinterThroughCups : public ::testing::Test {
 protected:
  // What went wrong at `step`, with the scheduler's last words.
  [[nodiscard]] std::string Failure(const std::string& step, const std::string& detail = "") const {
    return step + (detail.empty() ? "" : ": " + detail) + "\n--- cupsd output:\n" +
           Contents(tree.Path("log/cupsd-output")) + "--- error_log tail:\n" +
           Tail(tree.Path("log/error_log"));
  }

  TempTree tree;
};

TEST_F(PrinterThroughCups, AReportReachesARawQueueExactlyAsAFileGetsIt) {
  if (geteuid() != 0) GTEST_SKIP() << "a private print scheduler needs root";
  const std::string cupsd = FindTool("cupsd");
  const std::string lpadmin = FindTool("lpadmin");
  const std::string lpstat = FindTool("lpstat");
  const std::string lp = FindTool("lp");
  if (cupsd.empty() || lpadmin.empty() || lpstat.empty() || lp.empty()) {
    GTEST_SKIP() << "CUPS is not installed (cupsd, lpadmin, lpstat and lp are needed)";
  }
  const group* lpGroup = getgrnam("lp");
  ASSERT_NE(lpGroup, nullptr) << "CUPS is installed but there is no group lp";

  // The same report through a plain file first: the bytes the queue must get.
  const std::string file = tree.Path("report.prn");
  {
    PrinterTarget target(file);
    ASSERT_TRUE(PrintReport(target)) << "printing into " << file;
  }
  const std::string expected = Contents(file);
  ASSERT_NE(expected.find("\r\n"), std::string::npos);
  ASSERT_NE(expected.find('\f'), std::string::npos);
  ASSERT_NE(expected.find("M\u00c4RZ.TXT"), std::string::npos);

  // A scheduler of its own, in the tree, reachable only through its socket.
  for (const char* dir : {"conf", "spool", "cache", "state", "tmp", "log"}) tree.Dir(dir);
  ASSERT_EQ(chown(tree.Path("spool").c_str(), 0, lpGroup->gr_gid), 0);
  ASSERT_EQ(chown(tree.Path("tmp").c_str(), 0, lpGroup->gr_gid), 0);
  ASSERT_EQ(chmod(tree.Path("spool").c_str(), 0710), 0);
  ASSERT_EQ(chmod(tree.Path("tmp").c_str(), 01777), 0);
  const std::string socketPath = tree.Path("cups.sock");
  const std::string filesConf = tree.File("conf/cups-files.conf",
      "ServerRoot " + tree.Path("conf") + "\n"
      "RequestRoot " + tree.Path("spool") + "\n"
      "CacheDir " + tree.Path("cache") + "\n"
      "StateDir " + tree.Path("state") + "\n"
      "TempDir " + tree.Path("tmp") + "\n"
      "ErrorLog " + tree.Path("log/error_log") + "\n"
      "AccessLog " + tree.Path("log/access_log") + "\n"
      "PageLog " + tree.Path("log/page_log") + "\n"
      "User lp\nGroup lp\nSystemGroup root\n");
  const std::string conf = tree.File("conf/cupsd.conf",
      "LogLevel debug\n"
      "Listen " + socketPath + "\n"
      "Browsing No\n"
      "DefaultAuthType None\n"
      "WebInterface No\n"
      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  const EnvironmentSetting server("CUPS_SERVER", socketPath);
  const EnvironmentSetting plainMessages("LC_ALL", "C");
  const Deadline deadline(kBudgetMs);

  const ToolRun check = RunTool({cupsd, "-t", "-c", conf, "-s", filesConf}, deadline);
  ASSERT_TRUE(check.finished && check.exitCode == 0)
      << Failure("cupsd -t", "exit " + std::to_string(check.exitCode) + "\n" + check.output);

  Scheduler scheduler;
  ASSERT_TRUE(scheduler.Start({cupsd, "-f", "-c", conf, "-s", filesConf},
                              tree.Path("log/cupsd-output")))
      << Failure("starting cupsd");
  std::string said;
  for (;;) {
    ASSERT_TRUE(scheduler.Running()) << Failure("waiting for cupsd", scheduler.Ended());
    const ToolRun status = RunTool({lpstat, "-r"}, deadline);
    said = status.output;
    if (status.exitCode == 0 && said.find("scheduler is running") != std::string::npos) break;
    ASSERT_FALSE(deadline.Passed()) << Failure("waiting for lpstat -r", said);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }

  Listener printer;
  ASSERT_NE(printer.Port(), 0) << "listening on the loopback address";
  const std::string uri = "socket://127.0.0.1:" + std::to_string(printer.Port());
  const ToolRun added = RunTool({lpadmin, "-p", "sidewise", "-E", "-v", uri, "-m", "raw"}, deadline);
  ASSERT_TRUE(added.finished && added.exitCode == 0)
      << Failure("lpadmin", "exit " + std::to_string(added.exitCode) + "\n" + added.output);

  {
    PrinterTarget target("|'" + lp + "' -d sidewise -o raw", std::min(deadline.LeftMs(), 5000));
    ASSERT_TRUE(PrintReport(target)) << Failure("printing through lp");
  }
  const std::optional<std::string> received = printer.Receive(deadline);
  ASSERT_TRUE(received.has_value()) << Failure("receiving the job on " + uri);
  EXPECT_TRUE(*received == expected)
      << Failure("comparing the bytes", FirstDifference(*received, expected));
}

}  // namespace
}  // namespace sidewise::testing
