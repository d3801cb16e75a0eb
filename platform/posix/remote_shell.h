#pragma once
// The remote shell (ssh, or the command of --rsh or SIDEWISE_RSH): one master
// connection per host for the whole session (OpenSSH's ControlMaster, its
// socket in a private temporary directory), opened before the screen starts
// so that ssh itself asks its questions on the terminal; every later command
// runs over it without asking (BatchMode) and its output is read as a stream.
// The program never reads, keeps or passes a password or a key.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sidewise {

// A word quoted for the host's POSIX shell (single quotes): any bytes, a
// space, a quote, a newline or invalid UTF-8 come through as they are.
[[nodiscard]] std::string QuotedForShell(std::string_view word);

// A word quoted for rsync's splitting of its -e option: in single quotes,
// a quote inside doubled.
[[nodiscard]] std::string QuotedForRsync(std::string_view word);

// The words of a remote shell's command line, split as a shell splits them
// (quotes and backslashes) but never run through one; empty when it does not
// parse or holds no word.
[[nodiscard]] std::vector<std::string> RemoteShellWords(const std::string& commandLine);

// How a remote command ended.
struct RemoteRun {
  int status = -1;     // its exit status; 255: the connection failed or was lost
  std::string errors;  // what it wrote on its standard error
};

class RemoteShell {
 public:
  // `words`: the remote shell's command and its options ("ssh", "-F", "FILE").
  explicit RemoteShell(std::vector<std::string> words);
  // Ends every master connection and removes the directory of their sockets.
  ~RemoteShell();
  RemoteShell(const RemoteShell&) = delete;
  RemoteShell& operator=(const RemoteShell&) = delete;

  // Opens the master connection to the host ("[user@]host") unless it is open.
  // `ask`: ssh may ask its questions on the terminal (before the screen
  // starts); else it is not let ask anything. Empty when it is open, else
  // what ssh said.
  [[nodiscard]] std::string Connect(const std::string& host, bool ask);

  // Runs a command line (its words already quoted) on the host over its
  // master connection, with no input; its standard output is handed to
  // `output` as it comes, and `output` returning false ends the command;
  // while the command says nothing, `output` is given no bytes every tenth of
  // a second, so that a quiet command can be ended too.
  [[nodiscard]] RemoteRun Run(const std::string& host, const std::string& command,
                              const std::function<bool(std::string_view)>& output);

  // The commands run on hosts so far (Run, and each RsyncShell), for the
  // tests of round trips.
  [[nodiscard]] std::size_t CommandsRun() const;

  // The remote shell for rsync's -e that reaches the host over its master
  // connection (never asking), each word quoted for rsync's own splitting;
  // "" when no connection to the host is open. Counted as a command run.
  [[nodiscard]] std::string RsyncShell(const std::string& host);

 private:
  struct Master {
    std::string socket;
    pid_t pid = 0;
  };
  // The words of ssh with the options that reach the master's socket.
  std::vector<std::string> WordsFor(const Master& master) const;
  void EndMasters();

  std::vector<std::string> words_;
  std::string directory_;  // the sockets' private directory, "" until the first master
  mutable std::mutex lock_;
  std::map<std::string, Master> masters_;  // by host
  std::size_t commandsRun_ = 0;
};

}  // namespace sidewise
