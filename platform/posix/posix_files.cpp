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

// Names are described (their status asked) a batch at a time, by a few
// threads at once where the machine has the cores: the status of each name
// is what a search of a large directory waits for. The first batch is one
// name, so that the first entry comes as soon as it is found; each batch
// doubles up to the largest.
constexpr std::size_t kBatchNames = 4096;
constexpr std::size_t kLeastNamesPerThread = 256;

// The threads that describe one search's names: half the cores this process
// may run on (the other side is read at the same time), at most four, at
// least this one.
unsigned DescribingThreads() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                         ? CPU_COUNT(&cores)
                         : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(static_cast<unsigned>(std::max(usable, 0)) / 2, 1u, 4u);
}

class PosixSearch : public DirectorySearch {
 public:
  PosixSearch(DIR* directory, std::string namePattern, std::uint8_t mask)
      : directory_(directory), namePattern_(std::move(namePattern)), mask_(mask) {}
  ~PosixSearch() override { closedir(directory_); }
  PosixSearch(const PosixSearch&) = delete;
  PosixSearch& operator=(const PosixSearch&) = delete;

  [[nodiscard]] MessageCode Next(FoundEntry& entry) override {
    for (;;) {
      while (at_ < described_.size()) {
        FoundEntry& found = described_[at_++];
        if (!MaskAllows(mask_, found.attr)) continue;
        entry = std::move(found);
        return code::kOk;
      }
      if (ended_ != code::kOk) return ended_;
      ReadBatch();
    }
  }

 private:
  struct Name {
    std::string name;
    unsigned char type;
  };

  // Reads the next batch of matching names, in the directory's order, and
  // describes them all.
  void ReadBatch() {
    names_.clear();
    while (names_.size() < batchNames_) {
      errno = 0;
      const dirent* item = readdir(directory_);
      if (item == nullptr) {
        ended_ = errno == 0 ? code::kNoMoreFiles : CodeOfErrno(errno);
        break;
      }
      if (NameMatches(namePattern_, item->d_name)) names_.push_back({item->d_name, item->d_type});
    }
    batchNames_ = std::min(batchNames_ * 2, kBatchNames);
    described_.assign(names_.size(), FoundEntry{});
    at_ = 0;
    const std::size_t count = names_.size();
    // A small batch takes one thread: the cores are asked only for a larger one.
    const std::size_t wanted = count / kLeastNamesPerThread;
    const std::size_t threads =
        wanted < 2 ? 1 : std::clamp<std::size_t>(wanted, 1, DescribingThreads());
    std::vector<std::exception_ptr> failures(threads);
    {
      std::vector<std::jthread> helpers;
      for (std::size_t part = 1; part < threads; ++part) {
        helpers.emplace_back([this, part, threads, count, &failures] {
          DescribePart(count * part / threads, count * (part + 1) / threads, failures[part]);
        });
      }
      DescribePart(0, count / threads, failures[0]);
    }
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
  }

  void DescribePart(std::size_t from, std::size_t to, std::exception_ptr& failure) {
    try {
      for (std::size_t i = from; i < to; ++i) described_[i] = Describe(names_[i].name, names_[i].type);
    } catch (...) {
      failure = std::current_exception();
    }
  }

  FoundEntry Describe(const std::string& name, unsigned char type) {
    FoundEntry found;
    if (DescribeAt(dirfd(directory_), name.c_str(), name, found) == 0) return found;
    // Nothing can be learnt of the entry: list it all the same, by the
    // kind that the directory itself records.
    found = FoundEntry{};
    found.name = name;
    found.attr = type == DT_DIR ? attr::kDirectory
                 : type == DT_REG ? attr::kArchive
                                  : attr::kSystem;
    found.link = type == DT_LNK;
    return found;
  }

  DIR* directory_;
  std::string namePattern_;
  std::uint8_t mask_;
  std::vector<Name> names_;           // the batch's names
  std::vector<FoundEntry> described_;  // the batch's entries, in the same order
  std::size_t at_ = 0;                // the next entry Next gives
  std::size_t batchNames_ = 1;        // the most names of the next batch
  MessageCode ended_ = code::kOk;     // how the directory's reading ended
};

// A search pattern's directory ("." when it names none) and its name pattern.
struct PatternParts {
  std::string directory;
  std::string names;
};

PatternParts SplitPattern(const std::string& pattern) {
  const std::string::size_type slash = pattern.find_last_of('/');
  if (slash == std::string::npos) return {".", pattern};
  return {pattern.substr(0, slash + 1), pattern.substr(slash + 1)};
}

}  // namespace

std::size_t PosixFiles::CountNames(const std::string& pattern) {
  const PatternParts parts = SplitPattern(pattern);
  DIR* opened = opendir(parts.directory.c_str());
  if (opened == nullptr) return 0;
  std::size_t count = 0;
  while (const dirent* item = readdir(opened)) {
    if (NameMatches(parts.names, item->d_name)) ++count;
  }
  closedir(opened);
  return count;
}

MessageCode PosixFiles::FindFirst(const std::string& pattern, std::uint8_t mask,
                                  FoundEntry& first, std::unique_ptr<DirectorySearch>& search) {
  search.reset();
  const PatternParts parts = SplitPattern(pattern);
  const std::string& directory = parts.directory;
  const std::string& namePattern = parts.names;
  DIR* opened = opendir(directory.c_str());
  if (opened == nullptr) {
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
