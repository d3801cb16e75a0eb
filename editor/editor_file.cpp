#include "editor/editor_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>

#include "platform/posix/host_errors.h"
#include "platform/posix/signal_cleanup.h"

namespace sidewise {

namespace {

constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

std::string Reason(int error) {
  return std::strerror(error);
}

// The code to show for a load that failed: an error without a message of its
// own still says that the file cannot be edited.
MessageCode LoadFailure(MessageCode code) {
  return code == code::kUnmapped ? code::kCannotEdit : code;
}

// A number of kibibytes in /proc/meminfo; no limit when it cannot be read.
std::size_t MemInfoKib(const char* field) {
  std::ifstream info("/proc/meminfo");
  std::string word;
  while (info >> word) {
    if (word == field) {
      std::size_t kib = 0;
      if (info >> kib) return kib;
      break;
    }
  }
  return std::numeric_limits<std::size_t>::max() / 1024;
}

// The directory part of a path, "." when it has none.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The path with symbolic links followed, so that a save replaces the file
// the link points to rather than the link; the path itself when it does not
// exist yet.
std::string ResolvedPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                             &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

// Writes the runs in order, as many at a time as one writev takes.
bool WriteRuns(int fd, const std::vector<std::string_view>& runs) {
  std::vector<iovec> batch;
  std::size_t next = 0;
  std::size_t doneInFirst = 0;  // bytes of runs[next] already written
  while (next < runs.size()) {
    batch.clear();
    for (std::size_t i = next; i < runs.size() && batch.size() < IOV_MAX; ++i) {
      const std::size_t skip = i == next ? doneInFirst : 0;
      // writev takes the runs' bytes but does not change them.
      batch.push_back(iovec{const_cast<char*>(runs[i].data() + skip), runs[i].size() - skip});
    }
    const ssize_t written = writev(fd, batch.data(), static_cast<int>(batch.size()));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;  // no progress: do not spin for ever
      return false;
    }
    auto left = static_cast<std::size_t>(written);
    while (next < runs.size() && left >= runs[next].size() - doneInFirst) {
      left -= runs[next].size() - doneInFirst;
      doneInFirst = 0;
      ++next;
    }
    doneInFirst += left;
  }
  return true;
}

// What a failed open means: a file that does not exist yet in an existing
// directory is new, empty text; anything else fails.
LoadedFile NotOpened(const std::string& path, int error) {
  LoadedFile loaded;
  struct stat directory {};
  const bool directoryExists =
      stat(DirectoryOf(path).c_str(), &directory) == 0 && S_ISDIR(directory.st_mode);
  struct stat link {};
  const bool danglingLink = lstat(path.c_str(), &link) == 0;
  if (error == ENOENT && directoryExists && !danglingLink) {
    loaded.savePath = path;
  } else {
    loaded.failure = LoadFailure(CodeOfPathErrno(error, path));
  }
  return loaded;
}

// A block of `size` bytes whose first `keep` are those of `old`.
ByteBlock Grown(ByteBlock& old, std::size_t keep, std::size_t size) {
  ByteBlock block{std::make_unique_for_overwrite<char[]>(size), size};
  if (keep > 0) std::memcpy(block.data.get(), old.data.get(), keep);
  return block;
}

// Reads the file to its end into the block, which was made for the size the
// file had; gives 0 or the code of the failure.
MessageCode ReadWhole(int fd, std::size_t maxBytes, ByteBlock& bytes) {
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size) {
      // The file may have grown since its size was looked at.
      char probe[kReadBlock];
      const ssize_t got = read(fd, probe, sizeof probe);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return LoadFailure(CodeOfErrno(errno));
      if (got == 0) return code::kOk;
      const auto more = static_cast<std::size_t>(got);
      if (filled + more > maxBytes) return code::kFileTooLargeToEdit;
      const std::size_t room = std::max(filled + more, std::min(maxBytes, filled * 2));
      bytes = Grown(bytes, filled, room);
      std::memcpy(bytes.data.get() + filled, probe, more);
      filled += more;
      continue;
    }
    const ssize_t got = read(fd, bytes.data.get() + filled, bytes.size - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LoadFailure(CodeOfErrno(errno));
    if (got == 0) break;  // the file has shrunk
    filled += static_cast<std::size_t>(got);
  }
  bytes.size = filled;
  return code::kOk;
}

FileStamp StampOfStatus(const struct stat& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  stamp.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  return stamp;
}

// The permission bits a new file gets: read and write for all, less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::size_t MemoryForText() {
  std::size_t bytes = MemInfoKib("MemAvailable:") * 1024;
  for (const int limit : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit current{};
    if (getrlimit(limit, &current) == 0 && current.rlim_cur != RLIM_INFINITY) {
      bytes = std::min(bytes, static_cast<std::size_t>(current.rlim_cur));
    }
  }
  return bytes;
}

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  return StampOfStatus(info);
}

LoadedFile LoadEditFile(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so that a FIFO given by name cannot hang the open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return NotOpened(path, errno);
  LoadedFile loaded;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    loaded.failure = LoadFailure(CodeOfErrno(errno));
  } else if (!S_ISREG(info.st_mode)) {
    loaded.failure = code::kAccessDenied;
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    loaded.failure = code::kFileTooLargeToEdit;
  } else {
    try {
      const auto size = static_cast<std::size_t>(info.st_size);
      loaded.bytes = ByteBlock{std::make_unique_for_overwrite<char[]>(size), size};
      loaded.failure = ReadWhole(fd, maxBytes, loaded.bytes);
      // A file that changed while it was read keeps the stamp from before,
      // so that saving over it asks first.
      loaded.stamp = StampOfStatus(info);
    } catch (const std::bad_alloc&) {
      loaded.failure = code::kFileTooLargeToEdit;
    }
  }
  close(fd);
  if (loaded.failure == code::kOk) {
    loaded.savePath = ResolvedPath(path);
  } else {
    loaded.bytes = {};
  }
  return loaded;
}

std::string SaveEditFile(const std::string& path, const std::vector<std::string_view>& runs,
                         const std::function<std::string()>& beforeRename) {
  struct stat original {};
  const bool exists = stat(path.c_str(), &original) == 0;
  if (exists && (original.st_mode & S_IWUSR) == 0) return "the file is read-only";
  // The rename below would replace a file that the user may not write (one
  // of another owner in a directory the user may write): refuse it as a
  // write in place would be refused.
  if (exists && access(path.c_str(), W_OK) != 0) return Reason(errno);
  if (exists && !S_ISREG(original.st_mode)) return "not a regular file";

  const std::string directory = DirectoryOf(path);
  std::string name = directory + "/.sidewise-edit-XXXXXX";
  std::vector<char> nameBuffer(name.begin(), name.end());
  nameBuffer.push_back('\0');
  int fd = -1;
  {
    // Until it is renamed or removed, a signal that ends the program removes it.
    const EndingSignalsHeld held;
    // mkstemp creates the file exclusively, readable and writable by the owner only.
    fd = mkostemp(nameBuffer.data(), O_CLOEXEC);
    if (fd < 0) return Reason(errno);
    name = nameBuffer.data();
    KeepForRemovalOnSignal(name);
  }

  int error = 0;
  if (!WriteRuns(fd, runs)) error = errno;
  if (error == 0 && exists && fchown(fd, original.st_uid, original.st_gid) != 0) {
    // Only a privileged user may give the file away; anyone else saves it as their own.
    if (errno != EPERM) error = errno;
  }
  const mode_t mode = exists ? static_cast<mode_t>(original.st_mode & 01777) : NewFileMode();
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  std::string refused;
  if (error == 0 && beforeRename) refused = beforeRename();
  if (!refused.empty()) {
    unlink(name.c_str());
    if (KeptForRemovalOnSignal(name)) ForgetRemovalOnSignal();
    return refused;
  }
  if (error == 0 && rename(name.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) unlink(name.c_str());
  if (KeptForRemovalOnSignal(name)) ForgetRemovalOnSignal();
  if (error != 0) return Reason(error);
  // The rename itself is made lasting by syncing the directory; a failure
  // here loses nothing that is not already in place.
  const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    fsync(directoryFd);
    close(directoryFd);
  }
  return {};
}

}  // namespace sidewise
