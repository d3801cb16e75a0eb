/*
 * Keeps one ssh master connection per host and runs commands over its socket. Connect has to
 * succeed for a host before Run or RsyncShell can use it; it stores the socket and process id in
 * `masters_`, which the others look up. `lock_` guards that map, the socket directory and the
 * command count, but is not held while Run's command is running. The destructor asks each master
 * to exit, then removes the sockets and their directory.
 */
#include "platform/posix/remote_shell.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/posix/child_process.h"
#include "platform/posix/signal_cleanup.h"


namespace sidewise {

namespace {

// Runs the words with no input, its output handed to `output` as it comes
// (and an empty piece each quiet tenth of a second) and its standard error kept.
RemoteRun RunCollecting(const std::vector<std::string>& words,
                        const std::function<bool(std::string_view)>& output) {
  // A program that could not be started leaves `status` at -1, which no exit status equals, and
  // puts the reason in `errors`.
  const ChildRun ran = RunReading(words, false, output);
  RemoteRun run;
  if (!ran.started) {
    run.errors = "cannot run " + words.front();
    return run;
  }
  run.status = ran.status;
  run.errors = ran.errors;
  return run;
}

// A file that can't be opened gives "".
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

// The copy supplies the final NUL that g_shell_quote needs. "it's" becomes 'it'\''s'. GLib
// allocates the result, so it is copied and then released with g_free.
std::string QuotedForShell(std::string_view word) {
  const std::string bytes(word);
  gchar* quoted = g_shell_quote(bytes.c_str());
  std::string result(quoted);
  g_free(quoted);
  // g_shell_quote stops at a NUL, which no name holds.
  return result;
}

// "it's" becomes 'it''s'. The two quotings can't be swapped: a POSIX shell would read this one as
// "its".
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
  // On failure GLib sets no `argv`, so there is nothing to free, and `words` stays empty, which
  // Connect reports.
  if (g_shell_parse_argv(commandLine.c_str(), &count, &argv, nullptr)) {
    for (gint i = 0; i < count; ++i) words.emplace_back(argv[i]);
    g_strfreev(argv);
  }
  return words;
}

RemoteShell::RemoteShell(std::vector<std::string> words) : words_(std::move(words)) {}

RemoteShell::~RemoteShell() { EndMasters(); }

// Takes no lock, so it can be called with `lock_` held. The socket option comes before anything
// callers add, as ssh's options must stand before "--" and the host.
std::vector<std::string> RemoteShell::WordsFor(const Master& master) const {
  std::vector<std::string> words = words_;
  words.insert(words.end(), {"-S", master.socket});
  return words;
}

// Holds `lock_` to the end, so two threads can't both open a master for one host; meanwhile Run
// waits at its lookup. The host enters the map only after ssh succeeded, so a failed attempt can
// be repeated.
std::string RemoteShell::Connect(const std::string& host, bool ask) {
  const std::lock_guard lock(lock_);
  if (masters_.contains(host)) return {};
  if (words_.empty()) return "the remote shell's command line holds no command";
  if (directory_.empty()) {
    const char* temporary = std::getenv("TMPDIR");
    // TMPDIR counts only as an absolute path. mkdtemp writes the final name over the X's in
    // `pattern`, and later connections reuse that directory.
    std::string pattern = std::string(temporary != nullptr && temporary[0] == '/' ? temporary
                                                                                  : "/tmp") +
                          "/sidewise-ssh-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "cannot make a private temporary directory";
    directory_ = pattern;  // mkdtemp makes it 0700
  }
  Master master;
  // The first host gets socket "0", the second "1". Hosts leave the map only all together, so no
  // number in use is given twice, and a short path suits the tight length limit of Unix sockets.
  master.socket = directory_ + "/" + std::to_string(masters_.size());
  const std::string log = master.socket + ".log";
  // ssh's messages go to a file of its own: the master keeps its standard
  // error open for the whole session, and the screen must not receive it.
  const Descriptor logFile(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  const Descriptor nothing(open("/dev/null", O_RDWR | O_CLOEXEC));
  std::vector<std::string> words = WordsFor(master);
  // -N runs no remote command, and -f puts ssh in the background once it has logged in. The
  // process started here therefore ends at that moment, and its exit status tells whether the
  // connection stands. ControlPersist keeps the master open without clients.
  words.insert(words.end(), {"-M", "-o", "ControlPersist=yes", "-f", "-N"});
  // With BatchMode ssh fails instead of waiting for an answer nobody can give.
  if (!ask) words.insert(words.end(), {"-o", "BatchMode=yes"});
  // After "--" a host that begins with '-' can't be taken for an option.
  words.insert(words.end(), {"--", host});
  const pid_t pid = StartProgram(words, ask ? 0 : nothing.fd, nothing.fd, logFile.fd);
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
  // The process waited for above is not the master, which went to the background, so the master is
  // asked for its id. From "Master running (pid=1234)" the 4 skips "pid=" and atoi stops at ")",
  // giving 1234; without that text the id stays 0.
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
    // Counted before the lookup, so a command refused for want of a connection counts too.
    ++commandsRun_;
    const auto found = masters_.find(host);
    if (found == masters_.end()) return RemoteRun{255, "no connection to " + host};
    // A copy, so that the lock can be released and commands can run side by side.
    master = found->second;
  }
  // Without its master's socket a command would open a connection of its own.
  struct stat socket{};
  // 255 is what ssh itself returns for a lost connection, so callers handle both cases alike.
  if (stat(master.socket.c_str(), &socket) != 0) return RemoteRun{255, "the connection ended"};
  std::vector<std::string> words = WordsFor(master);
  // ControlMaster=no keeps this ssh from becoming a master itself, and -T asks for no terminal,
  // which could alter the output's bytes. The command is a single word that the host's shell
  // parses, which is why callers quote the names in it.
  words.insert(words.end(), {"-o", "ControlMaster=no", "-o", "BatchMode=yes", "-T", "--", host,
                             command});
  return RunCollecting(words, output);
}

std::size_t RemoteShell::CommandsRun() const {
  const std::lock_guard lock(lock_);
  return commandsRun_;
}

// The host is not part of the line, because rsync adds it. A master whose socket is gone gives ""
// too, though it has been counted by then.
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
  // The sockets must go before the directory, since rmdir removes only an empty one. Results are
  // ignored: a master that has already ended doesn't stop the others from being closed.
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
