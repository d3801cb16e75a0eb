/*
 * Runs a program with its standard streams redirected, hands its output to a callback as it
 * arrives, gathers its error text and collects its exit status. RunReading drives the rest: it
 * starts the child on two pipes, polls both until each has ended, and only then waits for the
 * exit.
 */
#include "platform/posix/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace sidewise {

namespace {

// How long a program may say nothing before `output` is asked, with no
// bytes, whether it goes on.
constexpr int kQuietMilliseconds = 100;

}  // namespace

// The -1 makes a second Close do nothing, and poll skips a negative descriptor.
void Descriptor::Close() {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Needs at least one word, the program's name, which is searched for in PATH. Returns 0 when the
// start fails.
pid_t StartProgram(const std::vector<std::string>& words, int input, int output, int errors,
                   bool ownGroup) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 stay open in the new program, even when the originals are
  // close-on-exec.
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's pid, which lets RunReading signal the
    // whole group with -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? pid : 0;
}

// A program ended by SIGTERM (15) gives 128 + 15 = 143; a failed wait gives -1.
int WaitExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ChildRun RunReading(const std::vector<std::string>& words, bool ownGroup,
                    const std::function<bool(std::string_view)>& output) {
  ChildRun run;
  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
  const Descriptor nothing(open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (pipe2(out.data(), O_CLOEXEC) != 0) return run;
  Descriptor outRead(out[0]);
  Descriptor outWrite(out[1]);
  if (pipe2(err.data(), O_CLOEXEC) != 0) return run;
  Descriptor errRead(err[0]);
  Descriptor errWrite(err[1]);
  const pid_t pid = StartProgram(words, nothing.fd, outWrite.fd, errWrite.fd, ownGroup);
  // While the parent holds a write end, reading that pipe would never reach its end and the loop
  // below would not finish.
  outWrite.Close();
  errWrite.Close();
  if (pid == 0) return run;
  run.started = true;
  // Only sends the signal; the loop goes on emptying the pipes, and `stopped` keeps `output` from
  // being called again.
  const auto stop = [&] {
    run.stopped = true;
    kill(ownGroup ? -pid : pid, SIGTERM);
  };
  std::array<char, 64 * 1024> buffer{};
  while (outRead.fd >= 0 || errRead.fd >= 0) {
    std::array<pollfd, 2> watched{pollfd{outRead.fd, POLLIN, 0}, pollfd{errRead.fd, POLLIN, 0}};
    const int ready = poll(watched.data(), watched.size(), kQuietMilliseconds);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      // A quiet program (a digest of a large file, a large file in transfer)
      // may be ended all the same.
      if (!run.stopped && !output({})) stop();
      continue;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
      // A hang-up without data also leads to the read, which then returns 0 and closes that side.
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
      } else if (!run.stopped && !output(bytes)) {
        stop();
      }
    }
  }
  // Comes after the reading, because a child blocked on a full pipe would not exit.
  run.status = WaitExit(pid);
  return run;
}

}  // namespace sidewise
