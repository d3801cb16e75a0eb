#pragma once
// Runs a scenario in a forked child process, for faults a test may only make
// there: the unprivileged user, a private mount namespace, a resource limit.

#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace sidewise::testing {

// What a scenario run in a child process sent back.
struct ChildReport {
  bool finished = false;  // false: killed after the time-out, or died
  std::string text;
};

// Runs `body` in a forked child and returns the text it produced; a child
// that does not finish within the time-out is killed (a blocked open).
inline ChildReport RunInChild(const std::function<std::string()>& body, int timeoutSeconds = 60) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    const std::string text = body();
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(pipeEnds[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  ChildReport report;
  char buffer[65536];
  for (;;) {
    pollfd ready{pipeEnds[0], POLLIN, 0};
    if (poll(&ready, 1, timeoutSeconds * 1000) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0) {
      report.finished = true;
      break;
    }
    report.text.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) report.finished = false;
  return report;
}

// Makes the process act as the unprivileged user "nobody", keeping the way
// back to root for the checks afterwards.
inline bool BecomeNobody() {
  return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 0) == 0 &&
         setresuid(65534, 65534, 0) == 0;
}
inline bool BecomeRootAgain() { return setresuid(0, 0, 0) == 0 && setresgid(0, 0, 0) == 0; }

// Gives the process a mount table of its own, so that what it mounts stays
// unseen outside; an empty result when that worked, else the reason.
inline std::string EnterPrivateMounts() {
  if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("private mounts: ") + std::strerror(errno);
  }
  return {};
}

}  // namespace sidewise::testing
