#pragma once
// The trees that the benches of the whole program work on, made in a
// directory of their own below a given one and removed at the end: one large
// file; two flat directories of empty files, most of them pairs alike; two
// trees of small files in many directories; two directories of 1 MiB files.
// Where pairs of files are made, 1 % of them differ at one byte; and the check
// of room on a file system before anything is made.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace sidewise::bench {

inline constexpr std::uint64_t kMebibyte = 1 << 20;

// A directory of its own below `parent`, removed with all it holds at the end.
class TreeRoot {
 public:
  explicit TreeRoot(const std::string& parent) {
    std::string pattern = parent + "/sidewise-program-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~TreeRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TreeRoot(const TreeRoot&) = delete;
  TreeRoot& operator=(const TreeRoot&) = delete;

  // A directory below the root, made.
  [[nodiscard]] std::string Dir(const std::string& name) const {
    const std::string path = path_ + "/" + name;
    std::filesystem::create_directories(path);
    return path;
  }

 private:
  std::string path_;
};

// Why the file system of `directory` cannot take `bytes` and `files` more
// (with a margin of 256 MiB and 1,000 files); empty when it can.
inline std::string NoRoom(const std::string& directory, std::uint64_t bytes, std::uint64_t files) {
  struct statvfs info{};
  if (statvfs(directory.c_str(), &info) != 0) return "skipped: cannot read the free room of " + directory;
  const std::uint64_t free = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  const std::uint64_t freeFiles = info.f_favail;
  char text[200] = {};
  if (free < bytes + 256 * kMebibyte) {
    std::snprintf(text, sizeof text, "skipped: %s has %llu MiB free, needs %llu", directory.c_str(),
                  static_cast<unsigned long long>(free / kMebibyte),
                  static_cast<unsigned long long>(bytes / kMebibyte + 256));
  } else if (freeFiles < files + 1000) {
    std::snprintf(text, sizeof text, "skipped: %s has room for %llu files, needs %llu",
                  directory.c_str(), static_cast<unsigned long long>(freeFiles),
                  static_cast<unsigned long long>(files + 1000));
  }
  return text;
}

// Writes `bytes` bytes to a new file, taken round from `pool` at `offset`;
// with `flip`, the byte at `flipAt` inverted. Its date is `date`.
inline void WriteFile(const std::string& path, const std::vector<char>& pool, std::size_t offset,
                      std::size_t bytes, bool flip, std::size_t flipAt, time_t date) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  std::vector<char> block(std::min<std::size_t>(bytes, 4 * kMebibyte));
  for (std::size_t done = 0; done < bytes;) {
    const std::size_t count = std::min(block.size(), bytes - done);
    for (std::size_t i = 0; i < count; ++i) block[i] = pool[(offset + done + i) % pool.size()];
    if (flip && flipAt >= done && flipAt < done + count) {
      block[flipAt - done] = static_cast<char>(~block[flipAt - done]);
    }
    if (::write(fd, block.data(), count) != static_cast<ssize_t>(count)) {
      ::close(fd);
      throw std::runtime_error("cannot write " + path);
    }
    done += count;
  }
  const timespec dates[2] = {{date, 0}, {date, 0}};
  ::futimens(fd, dates);
  ::close(fd);
}

// Random bytes that the files are cut from.
inline std::vector<char> Pool(std::size_t bytes) {
  std::mt19937 random(7);
  std::vector<char> pool(bytes);
  for (char& byte : pool) byte = static_cast<char>(random());
  return pool;
}

inline constexpr time_t kDate = 1700000000;

// One file of `mebibytes` MiB.
inline void MakeLargeFile(const std::string& path, std::uint64_t mebibytes) {
  const std::vector<char> pool = Pool(kMebibyte + 4093);
  WriteFile(path, pool, 0, mebibytes * kMebibyte, false, 0, kDate);
}

// Two flat directories of `entries` empty files each, named by 12 to 20
// letters and digits; 98 % are pairs alike, 1 % pairs of two dates, and 0.5 %
// stand on one side alone, on each side.
inline void MakeFlatSides(const std::string& left, const std::string& right, int entries) {
  std::mt19937 random(1);
  for (int i = 0; i < entries; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%07d", i);
    std::string name;
    const std::size_t length = 12 + random() % 9;
    while (name.size() + 7 + 4 < length) name += static_cast<char>('a' + random() % 26);
    name += number;
    name += ".dat";
    const int kind = i % 200;
    for (const bool onLeft : {true, false}) {
      if ((kind == 1 && !onLeft) || (kind == 2 && onLeft)) continue;
      const std::string path = (onLeft ? left : right) + "/" + name;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) throw std::runtime_error("cannot make " + path);
      const time_t date = kind % 100 == 3 && !onLeft ? kDate + 3600 : kDate;
      const timespec dates[2] = {{date, 0}, {date, 0}};
      ::futimens(fd, dates);
      ::close(fd);
    }
  }
}

// Two trees alike of `pairs` files of 2 to 20 KiB in `directories`
// directories (top directories of 29 subdirectories each), 1 % of the pairs
// differing at one byte.
inline void MakeSmallFileTrees(const std::string& left, const std::string& right, int pairs,
                               int directories) {
  std::vector<std::string> places;
  for (int top = 0; static_cast<int>(places.size()) < directories; ++top) {
    char name[32];
    std::snprintf(name, sizeof name, "part%03d", top);
    places.push_back(name);
    for (int sub = 0; sub < 29 && static_cast<int>(places.size()) < directories; ++sub) {
      char subName[48];
      std::snprintf(subName, sizeof subName, "%s/group%02d", name, sub);
      places.push_back(subName);
    }
  }
  for (const std::string& place : places) {
    std::filesystem::create_directories(left + "/" + place);
    std::filesystem::create_directories(right + "/" + place);
  }
  const std::vector<char> pool = Pool(4 * kMebibyte + 13);
  std::mt19937 random(3);
  for (int i = 0; i < pairs; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/file%05d.txt", i);
    const std::string relative = places[static_cast<std::size_t>(i) % places.size()] + name;
    const std::size_t bytes = 2048 + random() % (18 * 1024 + 1);
    const std::size_t offset = random() % pool.size();
    const std::size_t flipAt = random() % bytes;
    WriteFile(left + "/" + relative, pool, offset, bytes, false, 0, kDate);
    WriteFile(right + "/" + relative, pool, offset, bytes, i % 100 == 7, flipAt, kDate);
  }
}

// Two directories of `pairs` files of 1 MiB, 1 % of the pairs differing at
// one byte.
inline void MakeLargePairs(const std::string& left, const std::string& right, int pairs) {
  const std::vector<char> pool = Pool(4 * kMebibyte + 13);
  std::mt19937 random(5);
  for (int i = 0; i < pairs; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/block%05d.bin", i);
    const std::size_t offset = random() % pool.size();
    const std::size_t flipAt = random() % kMebibyte;
    WriteFile(left + name, pool, offset, kMebibyte, false, 0, kDate);
    WriteFile(right + name, pool, offset, kMebibyte, i % 100 == 7, flipAt, kDate);
  }
}

}  // namespace sidewise::bench
