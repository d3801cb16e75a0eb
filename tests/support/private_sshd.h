#pragma once
// A private sshd on 127.0.0.1 that a test starts itself: host and user keys
// made with ssh-keygen in a temporary directory, a free port, and an ssh
// configuration beside them whose hosts reach it ("localhost", and "nofind",
// where a `find` that knows no -printf and a `sha256sum` that knows no -z come
// first on PATH), whose sessions keep their trash in it (XDG_DATA_HOME). A test gives the
// program `Rsh()` as its remote shell; when sshd cannot start, `Skipped()`
// says why (GTEST_SKIP). Header only: the end-to-end tests use it as well.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sidewise::testing {

class PrivateSshd {
 public:
  PrivateSshd() { skipped_ = Start(); }
  ~PrivateSshd() {
    EndMasters();
    if (sshd_ > 0) {
      kill(sshd_, SIGTERM);
      int status = 0;
      waitpid(sshd_, &status, 0);
    }
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  PrivateSshd(const PrivateSshd&) = delete;
  PrivateSshd& operator=(const PrivateSshd&) = delete;

  // Why the server could not start; empty when it runs.
  [[nodiscard]] const std::string& Skipped() const { return skipped_; }
  // The port of the host "localhost", and the ssh configuration's file.
  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] std::string Config() const { return directory_ + "/ssh_config"; }
  // Adds a host to the ssh configuration, with the key and the known hosts
  // of the others and the lines given ("  ProxyCommand ...").
  void AddHost(const std::string& name, const std::string& lines) const {
    std::ofstream(Config(), std::ios::app) << "Host " << name << "\n" << lines << ClientLines();
  }
  // The remote shell's command line that reaches the server.
  [[nodiscard]] std::string Rsh() const { return "ssh -F " + directory_ + "/ssh_config"; }
  // The remote shell that logs each command line it runs to `CommandLog()`.
  [[nodiscard]] std::string LoggingRsh() const { return directory_ + "/logging_ssh -F " + directory_ + "/ssh_config"; }
  [[nodiscard]] std::string CommandLog() const { return directory_ + "/commands.log"; }
  // The lines of the log (one a command run through LoggingRsh).
  [[nodiscard]] std::vector<std::string> LoggedCommands() const {
    std::vector<std::string> lines;
    std::ifstream log(CommandLog());
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  // A master connection that the program opened through this server's
  // configuration: its process and its socket (found on its command line).
  struct Master {
    pid_t pid = 0;
    std::string socket;
  };
  [[nodiscard]] std::vector<Master> Masters() const {
    std::vector<Master> masters;
    if (directory_.empty()) return masters;
    const std::string config = directory_ + "/ssh_config";
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return masters;
    while (const dirent* entry = readdir(processes)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0 || !Alive(pid)) continue;
      std::ifstream file("/proc/" + std::string(entry->d_name) + "/cmdline", std::ios::binary);
      std::vector<std::string> words;
      for (std::string word; std::getline(file, word, '\0');) words.push_back(word);
      const auto has = [&](const std::string& word) {
        return std::find(words.begin(), words.end(), word) != words.end();
      };
      const auto socket = std::find(words.begin(), words.end(), "-S");
      if (has(config) && has("-M") && socket != words.end() && socket + 1 != words.end()) {
        masters.push_back({pid, *(socket + 1)});
      }
    }
    closedir(processes);
    return masters;
  }

  // True while the process runs (a zombie that no one reaps has ended).
  static bool Alive(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(file, text);
    const std::string::size_type close = text.rfind(')');
    return file && close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
  }

  // Ends the master connections as a dropped link ends them, and waits until
  // each has removed its socket and ended.
  void EndMasters() const {
    const std::vector<Master> masters = Masters();
    for (const Master& master : masters) kill(master.pid, SIGTERM);
    for (const Master& master : masters) {
      for (int tries = 0; tries < 500 && Alive(master.pid); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }

 private:
  static int Run(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
    close(probe);
    return port;
  }

  static bool Accepts(int port) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool accepted = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return accepted;
  }

  static void Write(const std::string& path, const std::string& text, bool executable = false) {
    std::ofstream(path) << text;
    if (executable) chmod(path.c_str(), 0755);
  }

  [[nodiscard]] std::string ClientLines() const {
    return "  HostName 127.0.0.1\n  IdentityFile " + directory_ + "/user_key\n  UserKnownHostsFile " +
           directory_ + "/known_hosts\n  StrictHostKeyChecking accept-new\n"
           "  IdentitiesOnly yes\n  LogLevel ERROR\n  SetEnv XDG_DATA_HOME=" + directory_ +
           "/remote-data\n";
  }

  std::string Start() {
    const char* sshd = "/usr/sbin/sshd";
    if (access(sshd, X_OK) != 0) return "no sshd at /usr/sbin/sshd (openssh-server)";
    std::string pattern = std::filesystem::temp_directory_path().string() + "/sidewise-sshd-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "no temporary directory";
    directory_ = pattern;
    const std::string& d = directory_;
    if (Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", d + "/host_key"}) != 0 ||
        Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", d + "/user_key"}) != 0) {
      return "ssh-keygen could not make the keys";
    }
    std::filesystem::copy_file(d + "/user_key.pub", d + "/authorized_keys");
    if (geteuid() == 0) mkdir("/run/sshd", 0755);  // sshd's privilege separation wants it
    // A find without -printf, as BusyBox's: it fails on the option.
    std::filesystem::create_directories(d + "/fakebin");
    Write(d + "/fakebin/find", "#!/bin/sh\necho \"find: unrecognized: -printf\" >&2\nexit 1\n", true);
    // A sha256sum without -z, as BusyBox's.
    Write(d + "/fakebin/sha256sum", "#!/bin/sh\necho \"sha256sum: unrecognized option: z\" >&2\nexit 1\n", true);
    Write(d + "/logging_ssh",
          "#!/bin/sh\nprintf '%s\\n' \"$*\" | tr '\\n' ' ' >> " + CommandLog() +
              "\necho >> " + CommandLog() + "\nexec ssh \"$@\"\n",
          true);
    const int port = FreePort();
    const int noFindPort = FreePort();
    if (port == 0 || noFindPort == 0 || port == noFindPort) return "no free port on 127.0.0.1";
    Write(d + "/sshd_config",
          "ListenAddress 127.0.0.1:" + std::to_string(port) + "\nListenAddress 127.0.0.1:" +
              std::to_string(noFindPort) + "\nHostKey " + d + "/host_key\nAuthorizedKeysFile " + d +
              "/authorized_keys\nPidFile " + d + "/sshd.pid\nStrictModes no\nUsePAM no\n"
              "PermitRootLogin prohibit-password\nPasswordAuthentication no\n"
              "KbdInteractiveAuthentication no\nAcceptEnv XDG_DATA_HOME\nMatch LocalPort " + std::to_string(noFindPort) +
              "\n  ForceCommand PATH=" + d + "/fakebin:/usr/bin:/bin; export PATH; eval \"$SSH_ORIGINAL_COMMAND\"\n");
    port_ = port;
    const std::string client = ClientLines();
    Write(d + "/ssh_config", "Host localhost\n  Port " + std::to_string(port) + "\n" + client +
                                 "Host nofind\n  Port " + std::to_string(noFindPort) + "\n" +
                                 client);
    const std::string config = d + "/sshd_config";
    const std::string log = d + "/sshd.log";
    std::vector<std::string> words{sshd, "-D", "-e", "-f", config, "-E", log};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&sshd_, sshd, nullptr, nullptr, argv.data(), environ) != 0) {
      sshd_ = 0;
      return "sshd could not be started";
    }
    // Ready once both ports take connections; a server that ends has said why in its log.
    for (int tries = 0; tries < 500; ++tries) {
      if (Accepts(port) && Accepts(noFindPort)) return {};
      int status = 0;
      if (waitpid(sshd_, &status, WNOHANG) == sshd_) {
        sshd_ = 0;
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        return "sshd ended: " + text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "sshd did not take connections";
  }

  std::string directory_;
  std::string skipped_;
  pid_t sshd_ = 0;
  int port_ = 0;
};

}  // namespace sidewise::testing
