#include "platform/posix/posix_files.h"

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

#include "platform/posix/entry_of_status.h"
#include "platform/posix/host_errors.h"

namespace sidewise {

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

// A directory entry is returned when each of its directory, hidden and
// system bits is one that the mask asks for; ordinary files always are.
bool MaskAllows(std::uint8_t mask, std::uint8_t bits) {
  constexpr std::uint8_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;
  return (bits & kSpecial & static_cast<std::uint8_t>(~mask)) == 0;
}

// A search reads the directory a part at a time (one getdents64 call into a
// buffer of its own) and describes the part's names (asks their status):
// the status of each name is what a search of a large directory waits for.
// The first two parts are read and described by the caller, so that a small
// directory costs no thread and the first entry comes soon; the rest of a
// larger one by a few threads at once, each reading a part and describing it
// while the others do the same. The parts come out in the order they are
// described, each in the directory's order.
constexpr std::size_t kPartBytes = 16 * 1024;
constexpr std::size_t kCountBytes = 256 * 1024;

// The threads that describe one search's names: half the cores this process
// may run on (the other side is read at the same time), at most eight, at
// least one.
unsigned DescribingThreads() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                         ? CPU_COUNT(&cores)
                         : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(static_cast<unsigned>(std::max(usable, 0)) / 2, 1u, 8u);
}

// The directory's next records into `bytes`: their length, 0 at the end, or -1 and errno.
ssize_t ReadRecords(int directory, char* bytes, std::size_t room) {
  return getdents64(directory, bytes, room);
}

// Calls `take(record)` for each record of what ReadRecords gave.
template <typename Take>
void ForEachRecord(const char* bytes, std::size_t length, const Take& take) {
  for (std::size_t at = 0; at < length;) {
    const auto* record = reinterpret_cast<const dirent64*>(bytes + at);
    take(*record);
    at += record->d_reclen;
  }
}

class PosixSearch : public DirectorySearch {
 public:
  PosixSearch(int directory, std::string namePattern, std::uint8_t mask)
      : directory_(directory), namePattern_(std::move(namePattern)), mask_(mask) {}
  ~PosixSearch() override {
    {
      const std::lock_guard lock(queueLock_);
      stopping_ = true;
    }
    room_.notify_all();
    workers_.clear();  // joins them
    close(directory_);
  }
  PosixSearch(const PosixSearch&) = delete;
  PosixSearch& operator=(const PosixSearch&) = delete;

  [[nodiscard]] MessageCode Next(FoundEntry& entry) override {
    for (;;) {
      while (at_ < current_.names.size()) {
        FoundEntry& found = current_.entries[at_];
        const char* name = current_.names[at_++];
        if (!MaskAllows(mask_, found.attr)) continue;
        // The caller's name keeps its room: no allocation for each entry.
        std::string kept = std::move(entry.name);
        entry = std::move(found);
        entry.name = std::move(kept);
        entry.name.assign(name);
        return code::kOk;
      }
      if (!NextPart()) return ended_;
    }
  }

 private:
  // One part of the directory: its records as read, the matching names in
  // them and their entries (names left empty), in the same order.
  struct Part {
    std::unique_ptr<char[]> bytes;
    std::size_t length = 0;
    std::vector<const char*> names;
    std::vector<FoundEntry> entries;
  };

  // Makes the next part current; false when the directory has no more.
  bool NextPart() {
    at_ = 0;
    if (alone_ || partsRead_ < 2) {
      ++partsRead_;
      if (!ReadPart(current_)) return false;
      // A second part means a large directory: the threads take the rest.
      if (partsRead_ == 2 && !alone_) StartWorkers();
      DescribePart(current_);
      return true;
    }
    std::unique_lock lock(queueLock_);
    ready_.wait(lock, [this] { return !parts_.empty() || working_ == 0; });
    if (failure_) std::rethrow_exception(failure_);
    if (parts_.empty()) return false;
    current_ = std::move(parts_.front());
    parts_.pop_front();
    lock.unlock();
    room_.notify_one();
    return true;
  }

  // Reads the next part of the directory; false at its end, with ended_ set.
  // Only the caller, or one thread at a time under readLock_.
  bool ReadPart(Part& part) {
    part.names.clear();
    part.entries.clear();
    if (readEnded_) return false;
    if (!part.bytes) part.bytes = std::make_unique_for_overwrite<char[]>(kPartBytes);
    const ssize_t length = ReadRecords(directory_, part.bytes.get(), kPartBytes);
    if (length <= 0) {
      readEnded_ = true;
      ended_ = length == 0 ? code::kNoMoreFiles : CodeOfErrno(errno);
      part.length = 0;
      return false;
    }
    part.length = static_cast<std::size_t>(length);
    return true;
  }

  void DescribePart(Part& part) {
    ForEachRecord(part.bytes.get(), part.length, [&](const dirent64& record) {
      if (!NameMatches(namePattern_, record.d_name)) return;
      part.names.push_back(record.d_name);
      Describe(record.d_name, record.d_type, part.entries.emplace_back());
    });
  }

  void Describe(const char* name, unsigned char type, FoundEntry& found) {
    if (DescribeStatusAt(directory_, name, name, found) == 0) return;
    // Nothing can be learnt of the entry: list it all the same, by the
    // kind that the directory itself records.
    found = FoundEntry{};
    found.attr = type == DT_DIR ? attr::kDirectory
                 : type == DT_REG ? attr::kArchive
                                  : attr::kSystem;
    found.link = type == DT_LNK;
  }

  void StartWorkers() {
    const unsigned threads = DescribingThreads();
    if (threads < 2) {
      alone_ = true;  // the caller reads every part itself
      return;
    }
    mostReady_ = threads;
    working_ = threads;
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }

  // One thread's share: read a part, describe it, hand it over; until the
  // directory ends or the search goes.
  void Work() {
    try {
      for (;;) {
        Part part;
        {
          const std::lock_guard lock(readLock_);
          if (stopping_ || !ReadPart(part)) break;
        }
        DescribePart(part);
        std::unique_lock lock(queueLock_);
        room_.wait(lock, [this] { return parts_.size() < mostReady_ || stopping_; });
        if (stopping_) break;
        parts_.push_back(std::move(part));
        lock.unlock();
        ready_.notify_one();
      }
    } catch (...) {
      const std::lock_guard lock(queueLock_);
      if (!failure_) failure_ = std::current_exception();
    }
    {
      const std::lock_guard lock(queueLock_);
      --working_;
    }
    ready_.notify_all();
  }

  int directory_;
  std::string namePattern_;
  std::uint8_t mask_;
  Part current_;                  // the part Next gives from
  std::size_t at_ = 0;            // its next entry
  int partsRead_ = 0;             // the parts the caller read itself
  bool alone_ = false;            // the caller reads them all: one core
  // The directory's reading: its end and how it ended, under readLock_ once
  // the threads run.
  std::mutex readLock_;
  bool readEnded_ = false;
  MessageCode ended_ = code::kOk;
  // The parts described and not yet given, under queueLock_.
  std::mutex queueLock_;
  std::condition_variable ready_;  // a part is there, or every thread ended
  std::condition_variable room_;   // a part was taken, or the search goes
  std::deque<Part> parts_;
  std::size_t mostReady_ = 1;
  unsigned working_ = 0;
  std::atomic<bool> stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::jthread> workers_;  // last: joined before the rest goes
};

// A search pattern's directory ("." when it names none) and its name pattern.
struct PatternParts {
  std::string directory;
  std::string names;
};

int OpenDirectory(const std::string& directory) {
  return open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

PatternParts SplitPattern(const std::string& pattern) {
  const std::string::size_type slash = pattern.find_last_of('/');
  if (slash == std::string::npos) return {".", pattern};
  return {pattern.substr(0, slash + 1), pattern.substr(slash + 1)};
}

}  // namespace

namespace {

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

PosixFiles::PosixFiles(KernelCopy kernelCopy) : kernelCopy_(kernelCopy), umask_(CurrentUmask()) {}

std::size_t PosixFiles::CountNames(const std::string& pattern) {
  const PatternParts parts = SplitPattern(pattern);
  const int opened = OpenDirectory(parts.directory);
  if (opened < 0) return 0;
  const auto bytes = std::make_unique_for_overwrite<char[]>(kCountBytes);
  std::size_t count = 0;
  for (;;) {
    const ssize_t length = ReadRecords(opened, bytes.get(), kCountBytes);
    if (length <= 0) break;
    ForEachRecord(bytes.get(), static_cast<std::size_t>(length), [&](const dirent64& record) {
      if (NameMatches(parts.names, record.d_name)) ++count;
    });
  }
  close(opened);
  return count;
}

MessageCode PosixFiles::FindFirst(const std::string& pattern, std::uint8_t mask,
                                  FoundEntry& first, std::unique_ptr<DirectorySearch>& search) {
  search.reset();
  const PatternParts parts = SplitPattern(pattern);
  const std::string& directory = parts.directory;
  const std::string& namePattern = parts.names;
  const int opened = OpenDirectory(directory);
  if (opened < 0) {
    const int error = errno;
    // The directory part itself is missing or is no directory: path not found.
    if (error == ENOENT || error == ENOTDIR) return code::kPathNotFound;
    return CodeOfErrno(error);
  }
  auto started = std::make_unique<PosixSearch>(opened, namePattern, mask);
  const MessageCode result = started->Next(first);
  if (result == code::kOk) search = std::move(started);
  return result;
}

std::string PosixFiles::CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  // The current directory was removed or cannot be named: fall back on the root.
  return "/";
}

std::string PosixFiles::HomeDirectory() {
  // Only an absolute home is taken: "~" must never turn into a relative path.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr &&
                                                user->pw_dir[0] == '/') {
    return user->pw_dir;
  }
  return "/";
}

std::int64_t PosixFiles::FreeBytes(const std::string& directory) {
  struct statvfs info{};
  if (statvfs(directory.c_str(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.f_bavail * info.f_frsize);
}

bool PosixFiles::SameDirectory(const std::string& a, const std::string& b) {
  struct stat first{};
  struct stat second{};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace sidewise
