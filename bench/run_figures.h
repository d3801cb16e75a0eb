#pragma once
// The figures of a bench run that several benches take: seconds since a
// start, the median of runs, the peak memory of this process, the CPU of
// another process, the timing of a shell command (and the one that a start-up
// is measured against) and of the bench's own program run once more.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sidewise::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The peak resident memory of a process (this one by default), in KiB (VmHWM).
inline long PeakKib(const std::string& process = "self") {
  std::ifstream status("/proc/" + process + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return -1;
}

// The program running in the terminal: the only child of this process; -1 when none.
inline pid_t OnlyChild() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream children(task.path() / "children");
    pid_t pid = 0;
    if (children >> pid) return pid;
  }
  return -1;
}

// The peak resident memory of a process, in MiB.
inline double PeakMib(pid_t pid) {
  return static_cast<double>(PeakKib(std::to_string(pid))) / 1024;
}

// The user and system CPU of a process so far, in seconds, from /proc/PID/stat.
inline double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks: count the fields after it.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoull(field);
    if (number == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The reference of a start-up on two directories: GNU find printing each
// entry's name, size and time, piped into sort, for one directory after the
// other.
inline std::string FindSortCommand(const std::string& left, const std::string& right) {
  return "find '" + left + "' -maxdepth 1 -printf '%f %s %T@\\n' | LC_ALL=C sort >/dev/null && find '" +
         right + "' -maxdepth 1 -printf '%f %s %T@\\n' | LC_ALL=C sort >/dev/null";
}

// Runs a shell command; its seconds.
inline double ShellSeconds(const std::string& command) {
  const Clock::time_point start = Clock::now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  return Seconds(start);
}

// Runs the bench's own program once more as a process of its own
// ("SELF --one LEFT RIGHT"): its seconds from start to end and the first line
// it printed.
struct ChildRun {
  double seconds = 0;
  std::string line;
};
inline ChildRun RunOneChild(const std::string& self, const std::string& left,
                            const std::string& right) {
  ChildRun run;
  const std::string command = "'" + self + "' --one '" + left + "' '" + right + "'";
  const Clock::time_point start = Clock::now();
  FILE* child = ::popen(command.c_str(), "r");
  char line[256] = {};
  if (child == nullptr || std::fgets(line, sizeof line, child) == nullptr) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
  }
  if (child != nullptr) ::pclose(child);
  run.seconds = Seconds(start);
  run.line = line;
  return run;
}

}  // namespace sidewise::bench
