#pragma once
// The floor of reading two trees, that the tree view's reading is measured
// against: one thread a tree, each directory read with getdents64 and each
// entry's status read with fstatat (links not followed), nothing kept.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/run_figures.h"

namespace sidewise::bench {

// Seconds and CPU seconds of the walk of both trees, and the entries seen.
struct WalkFigures {
  double seconds = 0;
  double cpuSeconds = 0;
  long entries = 0;
};

// Walks the directory open on `fd` and every directory below it; closes `fd`.
inline void WalkDirectory(int fd, long& entries) {
  std::vector<char> buffer(256 * 1024);
  std::vector<std::string> below;
  while (true) {
    const ssize_t count = ::getdents64(fd, buffer.data(), buffer.size());
    if (count <= 0) break;
    for (ssize_t at = 0; at < count;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      struct stat status{};
      if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      ++entries;
      if (S_ISDIR(status.st_mode)) below.emplace_back(entry->d_name);
    }
  }
  for (const std::string& name : below) {
    const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child >= 0) WalkDirectory(child, entries);
  }
  ::close(fd);
}

inline WalkFigures WalkBoth(const std::string& left, const std::string& right) {
  WalkFigures figures;
  long entries[2] = {0, 0};
  double cpu[2] = {0, 0};
  const auto walk = [&](int side, const std::string& root) {
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) WalkDirectory(fd, entries[side]);
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    cpu[side] = static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
  };
  const Clock::time_point start = Clock::now();
  std::thread other(walk, 1, right);
  std::thread first(walk, 0, left);
  first.join();
  other.join();
  figures.seconds = Seconds(start);
  figures.cpuSeconds = cpu[0] + cpu[1];
  figures.entries = entries[0] + entries[1];
  return figures;
}

}  // namespace sidewise::bench
