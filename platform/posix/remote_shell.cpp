#include "platform/posix/remote_shell.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/posix/signal_cleanup.h"

extern char** environ;

namespace sidewise {

namespace {

// Closes a descriptor when it goes.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int opened) : fd(opened) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Starts the program of `words` with the descriptors given as its standard
// input, output and error; 0 when it could not start.
pid_t Start(const std::vector<std::string>& words, int input, int output, int errors) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : 0;
}

int WaitExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// How long a command may say nothing before `output` is asked, with no
// bytes, whether it goes on.
constexpr int kQuietMilliseconds = 100;

// Runs the words with no input, its output handed to `output` as it comes and
// its standard error kept.
RemoteRun RunCollecting(const std::vector<std::string>& words,
                        const std::function<bool(std::string_view)>& output) {
  RemoteRun run;
  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
  const Descriptor nothing(open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (pipe2(out.data(), O_CLOEXEC) != 0) return run;
  Descriptor outRead(out[0]);
  Descriptor outWrite(out[1]);
  if (pipe2(err.data(), O_CLOEXEC) != 0) return run;
  Descriptor errRead(err[0]);
  Descriptor errWrite(err[1]);
  const pid_t pid = Start(words, nothing.fd, outWrite.fd, errWrite.fd);
  outWrite.Close();
  errWrite.Close();
  if (pid == 0) {
    run.errors = "cannot run " + words.front();
    return run;
  }
  std::array<char, 64 * 1024> buffer{};
  bool stopped = false;
  while (outRead.fd >= 0 || errRead.fd >= 0) {
    std::array<pollfd, 2> watched{pollfd{outRead.fd, POLLIN, 0}, pollfd{errRead.fd, POLLIN, 0}};
    const int ready = poll(watched.data(), watched.size(), kQuietMilliseconds);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      // A quiet command (a digest of a large file) may be ended all the same.
      if (!stopped && !output({})) {
        stopped = true;
        kill(pid, SIGTERM);
      }
      continue;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      Descriptor& from = i == 0 ? outRead : errRead;
      const ssize_t got = read(from.fd, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        from.Close();
        continue;
      }
      const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
      if (i == 1) {
        run.errors.append(bytes);
      } else if (!stopped && !output(bytes)) {
        stopped = true;
        kill(pid, SIGTERM);
      }
    }
  }
  run.status = WaitExit(pid);
  return run;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string QuotedForShell(std::string_view word) {
  const std::string bytes(word);
  gchar* quoted = g_shell_quote(bytes.c_str());
  std::string result(quoted);
  g_free(quoted);
  // g_shell_quote stops at a NUL, which no name holds.
  return result;
}

std::string QuotedForRsync(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    quoted += c;
    if (c == '\'') quoted += c;
  }
  return quoted + "'";
}

std::vector<std::string> RemoteShellWords(const std::string& commandLine) {
  gint count = 0;
  gchar** argv = nullptr;
  std::vector<std::string> words;
  if (g_shell_parse_argv(commandLine.c_str(), &count, &argv, nullptr)) {
    for (gint i = 0; i < count; ++i) words.emplace_back(argv[i]);
    g_strfreev(argv);
  }
  return words;
}

RemoteShell::RemoteShell(std::vector<std::string> words) : words_(std::move(words)) {}

RemoteShell::~RemoteShell() { EndMasters(); }

std::vector<std::string> RemoteShell::WordsFor(const Master& master) const {
  std::vector<std::string> words = words_;
  words.insert(words.end(), {"-S", master.socket});
  return words;
}

std::string RemoteShell::Connect(const std::string& host, bool ask) {
  const std::lock_guard lock(lock_);
  if (masters_.contains(host)) return {};
  if (words_.empty()) return "the remote shell's command line holds no command";
  if (directory_.empty()) {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && temporary[0] == '/' ? temporary
                                                                                  : "/tmp") +
                          "/sidewise-ssh-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "cannot make a private temporary directory";
    directory_ = pattern;  // mkdtemp makes it 0700
  }
  Master master;
  master.socket = directory_ + "/" + std::to_string(masters_.size());
  const std::string log = master.socket + ".log";
  // ssh's messages go to a file of its own: the master keeps its standard
  // error open for the whole session, and the screen must not receive it.
  const Descriptor logFile(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  const Descriptor nothing(open("/dev/null", O_RDWR | O_CLOEXEC));
  std::vector<std::string> words = WordsFor(master);
  words.insert(words.end(), {"-M", "-o", "ControlPersist=yes", "-f", "-N"});
  if (!ask) words.insert(words.end(), {"-o", "BatchMode=yes"});
  words.insert(words.end(), {"--", host});
  const pid_t pid = Start(words, ask ? 0 : nothing.fd, nothing.fd, logFile.fd);
  if (pid == 0) {
    unlink(log.c_str());
    return "cannot run " + words_.front();
  }
  const int status = WaitExit(pid);
  std::string said = FileText(log);
  unlink(log.c_str());
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  if (status != 0) return said.empty() ? "ssh ended with status " + std::to_string(status) : said;
  // The master's own process, so that a signal that ends the program ends it too.
  std::vector<std::string> check = WordsFor(master);
  check.insert(check.end(), {"-O", "check", "--", host});
  const RemoteRun checked = RunCollecting(check, [](std::string_view) { return true; });
  if (const auto at = checked.errors.find("pid="); at != std::string::npos) {
    master.pid = static_cast<pid_t>(std::atoi(checked.errors.c_str() + at + 4));
  }
  (void)KeepMasterToEnd(master.pid, master.socket, directory_);
  masters_.emplace(host, master);
  return {};
}

RemoteRun RemoteShell::Run(const std::string& host, const std::string& command,
                           const std::function<bool(std::string_view)>& output) {
  Master master;
  {
    const std::lock_guard lock(lock_);
    ++commandsRun_;
    const auto found = masters_.find(host);
    if (found == masters_.end()) return RemoteRun{255, "no connection to " + host};
    master = found->second;
  }
  // Without its master's socket a command would open a connection of its own.
  struct stat socket{};
  if (stat(master.socket.c_str(), &socket) != 0) return RemoteRun{255, "the connection ended"};
  std::vector<std::string> words = WordsFor(master);
  words.insert(words.end(), {"-o", "ControlMaster=no", "-o", "BatchMode=yes", "-T", "--", host,
                             command});
  return RunCollecting(words, output);
}

std::size_t RemoteShell::CommandsRun() const {
  const std::lock_guard lock(lock_);
  return commandsRun_;
}

std::string RemoteShell::RsyncShell(const std::string& host) {
  const std::lock_guard lock(lock_);
  const auto found = masters_.find(host);
  if (found == masters_.end()) return {};
  ++commandsRun_;
  // Without its master's socket rsync's ssh would open a connection of its own.
  struct stat socket{};
  if (stat(found->second.socket.c_str(), &socket) != 0) return {};
  std::vector<std::string> words = WordsFor(found->second);
  words.insert(words.end(), {"-o", "ControlMaster=no", "-o", "BatchMode=yes"});
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + QuotedForRsync(word);
  return line;
}

void RemoteShell::EndMasters() {
  const std::lock_guard lock(lock_);
  ForgetMastersToEnd();
  for (const auto& [host, master] : masters_) {
    std::vector<std::string> words = WordsFor(master);
    words.insert(words.end(), {"-O", "exit", "--", host});
    (void)RunCollecting(words, [](std::string_view) { return true; });
    unlink(master.socket.c_str());
  }
  masters_.clear();
  if (!directory_.empty()) rmdir(directory_.c_str());
}

}  // namespace sidewise
