// The file steps of the POSIX file services: opening, creating, reading and
// writing files through a buffer, their dates and permissions, deleting,
// removing directories, renaming and identifying entries.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/posix/copy_bytes.h"
#include "platform/posix/entry_of_status.h"
#include "platform/posix/host_errors.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/signal_cleanup.h"

namespace sidewise {

namespace {

// Large enough that a copy in small blocks runs near the speed of the disk.
constexpr std::size_t kBufferBytes = 256 * 1024;

MessageCode LastError() { return CodeOfErrno(errno); }
MessageCode LastPathError(const std::string& path) { return CodeOfPathErrno(errno, path); }

// The last component of a path.
std::string LastName(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An open file with one buffer: reads fill it from the file, writes gather in
// it until it is full, is flushed, or the file is closed.
class PosixOpenFile : public OpenFile {
 public:
  // A file created for writing; `umask` is the process's, for the bits of a copy.
  PosixOpenFile(int fd, mode_t umask) : fd_(fd), umask_(umask) {}
  // A file opened for reading, with its status as it was opened.
  PosixOpenFile(int fd, KernelCopy kernelCopy, const struct stat& opened)
      : fd_(fd),
        kernelCopy_(kernelCopy),
        sizeWhenOpened_(static_cast<std::int64_t>(opened.st_size)),
        opened_(opened),
        knowsOpened_(true),
        asOpened_(true) {}
  ~PosixOpenFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixOpenFile(const PosixOpenFile&) = delete;
  PosixOpenFile& operator=(const PosixOpenFile&) = delete;

  MessageCode Read(char* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (fd_ < 0) return code::kNotAssigned;
    asOpened_ = false;
    if (readAt_ == readEnd_) {
      readAt_ = readEnd_ = 0;
      MakeBuffer();
      const ssize_t n = ReadSome(buffer_.data(), buffer_.size());
      if (n < 0) return LastError();
      readEnd_ = static_cast<std::size_t>(n);
    }
    got = std::min(size, readEnd_ - readAt_);
    std::memcpy(buffer, buffer_.data() + readAt_, got);
    readAt_ += got;
    return code::kOk;
  }

  MessageCode Write(const char* buffer, std::size_t size, std::size_t& written) override {
    written = 0;
    if (fd_ < 0) return code::kNotAssigned;
    if (failed_ != code::kOk) return failed_;
    MakeBuffer();
    while (written < size) {
      if (pending_ == buffer_.size()) {
        if (const MessageCode result = Flush(); result != code::kOk) return result;
      }
      const std::size_t part = std::min(size - written, buffer_.size() - pending_);
      std::memcpy(buffer_.data() + pending_, buffer + written, part);
      pending_ += part;
      written += part;
    }
    return code::kOk;
  }

  MessageCode CopyInto(OpenFile& target, const CopyProgress& progress) override {
    auto* into = dynamic_cast<PosixOpenFile*>(&target);
    if (fd_ < 0 || into == nullptr || into->fd_ < 0) return code::kNotAssigned;
    asOpened_ = false;
    if (const MessageCode result = into->Flush(); result != code::kOk) return result;
    // The copy looks past the size it is given for more: the status of the
    // opening gives the shape as well as a new one would.
    if (knowsOpened_) return CopyBytes(fd_, opened_, into->fd_, progress, kernelCopy_);
    return CopyBytes(fd_, into->fd_, progress, kernelCopy_);
  }

  MessageCode Identify(FileIdentity& identity) override {
    identity = FileIdentity{};
    if (fd_ < 0) return code::kNotAssigned;
    // Asked first, before anything is done with the file: the status of its
    // opening, read a moment ago, is the answer.
    if (asOpened_) {
      asOpened_ = false;
      FillIdentity(opened_, identity);
      return code::kOk;
    }
    struct stat info{};
    if (::fstat(fd_, &info) != 0) return LastError();
    FillIdentity(info, identity);
    return code::kOk;
  }

  MessageCode GetTime(FileTime& time) override {
    FileIdentity identity;
    const MessageCode result = Identify(identity);
    time = identity.lastWrite;
    return result;
  }

  MessageCode SetTime(const FileTime& time) override {
    if (fd_ < 0) return code::kNotAssigned;
    // A write after the date is set would set it to now again.
    if (const MessageCode result = Flush(); result != code::kOk) return result;
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(time.seconds),
                                static_cast<long>(time.nanoseconds)}};
    if (::futimens(fd_, times) != 0) return LastError();
    return code::kOk;
  }

  MessageCode SetPermissionsOfCopy(std::uint32_t sourcePermissions) override {
    if (fd_ < 0) return code::kNotAssigned;
    const mode_t mode = static_cast<mode_t>(sourcePermissions) & 0777 & ~umask_;
    if (::fchmod(fd_, mode) != 0) return LastError();
    return code::kOk;
  }

  MessageCode NameNoReplace(const std::string& path) override {
    if (fd_ < 0) return code::kNotAssigned;
    if (const MessageCode result = Flush(); result != code::kOk) return result;
    // By the descriptor itself where the process may, else by its name in /proc.
    if (::linkat(fd_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return code::kOk;
    if (errno == EEXIST) return code::kAccessDenied;
    const std::string own = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, own.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return code::kOk;
    }
    if (errno == EEXIST) return code::kAccessDenied;
    return LastPathError(path);
  }

  MessageCode Close() override {
    if (fd_ < 0) return code::kOk;
    MessageCode result = Flush();
    if (::close(fd_) != 0 && result == code::kOk) result = LastError();
    fd_ = -1;
    return result;
  }

  MessageCode ReadAt(std::int64_t offset, char* buffer, std::size_t size,
                     std::size_t& got) override {
    got = 0;
    if (fd_ < 0) return code::kNotAssigned;
    asOpened_ = false;
    while (got < size) {
      const ssize_t n = ::pread(fd_, buffer + got, size - got,
                                static_cast<off_t>(offset) + static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return LastError();
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      // A short read that reaches the size the file had when opened is its
      // end: a small file is read whole in one call, not two.
      if (got < size && sizeWhenOpened_ >= 0 &&
          offset + static_cast<std::int64_t>(got) >= sizeWhenOpened_) {
        break;
      }
    }
    return code::kOk;
  }

  void WillRead(std::int64_t offset, std::int64_t size) override {
    if (fd_ < 0) return;
    ::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(size),
                    POSIX_FADV_WILLNEED);
  }

  MessageCode DataAfter(std::int64_t offset, std::int64_t& start, std::int64_t& end) override {
    start = end = offset;
    if (fd_ < 0) return code::kNotAssigned;
    asOpened_ = false;
    struct stat info{};
    if (::fstat(fd_, &info) != 0) return LastError();
    const auto size = static_cast<std::int64_t>(info.st_size);
    if (offset >= size) return code::kOk;
    // The seeks move the position that Read goes on from: it is put back.
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    const off_t data = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
    const int dataError = errno;
    const off_t hole = data < 0 ? -1 : ::lseek(fd_, data, SEEK_HOLE);
    ::lseek(fd_, position, SEEK_SET);
    if (data < 0) {
      // ENXIO: only a hole follows; anything else: the file system does not tell.
      start = dataError == ENXIO ? size : offset;
      end = size;
      return code::kOk;
    }
    start = data;
    end = hole < 0 ? size : hole;
    return code::kOk;
  }

 private:
  // The buffer is made on the first read or write: a file that is only
  // copied by CopyInto or read by ReadAt never needs one.
  void MakeBuffer() {
    if (buffer_.empty()) buffer_.resize(kBufferBytes);
  }

  ssize_t ReadSome(char* into, std::size_t size) {
    for (;;) {
      const ssize_t n = ::read(fd_, into, size);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  // Writes out the buffered bytes; a failure stays with the file, so that
  // every later write and the close report it too.
  MessageCode Flush() {
    if (failed_ != code::kOk) return failed_;
    std::size_t done = 0;
    while (done < pending_) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, pending_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failed_ = LastError();
        if (failed_ == code::kOk || failed_ == code::kUnmapped) failed_ = code::kWriteError;
        return failed_;
      }
      if (n == 0) {
        failed_ = code::kDiskFull;  // the file system took nothing more
        return failed_;
      }
      done += static_cast<std::size_t>(n);
    }
    pending_ = 0;
    return code::kOk;
  }

  int fd_;
  KernelCopy kernelCopy_ = KernelCopyRange;  // how CopyInto lets the kernel copy
  std::int64_t sizeWhenOpened_ = -1;         // -1: not opened for reading
  mode_t umask_ = 0;
  struct stat opened_{};     // the status when it was opened for reading
  bool knowsOpened_ = false;  // whether opened_ holds it
  bool asOpened_ = false;     // nothing done with the file since: opened_ still tells
  std::vector<char> buffer_;
  std::size_t readAt_ = 0;
  std::size_t readEnd_ = 0;
  std::size_t pending_ = 0;
  MessageCode failed_ = code::kOk;
};

MessageCode Opened(int fd, mode_t umask, std::unique_ptr<OpenFile>& file) {
  file = std::make_unique<PosixOpenFile>(fd, umask);
  return code::kOk;
}

bool FileSystemLacksNoReplace(int error) { return error == EINVAL || error == ENOSYS; }

}  // namespace

MessageCode PosixFiles::OpenForReading(const std::string& path, std::unique_ptr<OpenFile>& file) {
  file.reset();
  // Looked at before opening: opening a FIFO or a device could block or act.
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return LastPathError(path);
  if (!S_ISREG(info.st_mode)) return code::kAccessDenied;
  // Non-blocking in case the name was replaced by a FIFO since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LastPathError(path);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return code::kAccessDenied;
  }
  // O_NONBLOCK is the only status flag set: clearing them all clears it.
  ::fcntl(fd, F_SETFL, 0);
  // A file that one read takes whole needs no read-ahead.
  if (static_cast<std::size_t>(info.st_size) > kBufferBytes) {
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  file = std::make_unique<PosixOpenFile>(fd, kernelCopy_, info);
  return code::kOk;
}

// Eight threads keep a disk's queue full and hide the cost of each small
// file's opening; more only wait for one another.
std::size_t PosixFiles::ConcurrentReads() { return 8; }

MessageCode PosixFiles::CreateNew(const std::string& path, std::unique_ptr<OpenFile>& file) {
  file.reset();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return LastPathError(path);
  return Opened(fd, umask_, file);
}

MessageCode PosixFiles::CreateTemporary(const std::string& directory, std::string& path,
                                        std::unique_ptr<OpenFile>& file) {
  file.reset();
  // A short name of its own, so that it fits every file system's name length.
  std::string pattern = directory + ".sidewise-XXXXXX";
  // Until it is renamed or discarded, a signal that ends the program removes it.
  const EndingSignalsHeld held;
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return LastPathError(pattern);
  KeepForRemovalOnSignal(pattern);
  path = pattern;
  return Opened(fd, umask_, file);
}

MessageCode PosixFiles::CreateUnnamed(const std::string& directory,
                                      std::unique_ptr<OpenFile>& file) {
  file.reset();
  // Named through /proc by an unprivileged process: without it, none is made.
  if (namesUnnamed_ < 0) namesUnnamed_ = ::access("/proc/self/fd", X_OK) == 0 ? 1 : 0;
  if (namesUnnamed_ == 0) return code::kNotAssigned;
  const int fd = ::open(directory.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
  if (fd < 0) return LastPathError(directory);
  return Opened(fd, umask_, file);
}

MessageCode PosixFiles::DiscardTemporary(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return LastPathError(path);
  if (KeptForRemovalOnSignal(path)) ForgetRemovalOnSignal();
  return code::kOk;
}

MessageCode PosixFiles::DeleteFile(const std::string& path) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) return LastPathError(path);
  if (S_ISDIR(info.st_mode)) return code::kAccessDenied;
  // As on a DOS disk, a read-only file is not deleted (root could).
  if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) return code::kAccessDenied;
  if (::unlink(path.c_str()) != 0) return LastPathError(path);
  return code::kOk;
}

MessageCode PosixFiles::RemoveDirectory(const std::string& path) {
  if (LastName(path) == ".") return code::kCurrentDirectory;
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) return LastPathError(path);
  if (S_ISLNK(info.st_mode)) {
    if (::unlink(path.c_str()) != 0) return LastPathError(path);
    return code::kOk;
  }
  if (::rmdir(path.c_str()) != 0) {
    if (errno == EINVAL) return code::kAccessDenied;
    if (errno == EEXIST) return code::kDirectoryNotEmpty;  // what some systems say for it
    return LastPathError(path);
  }
  return code::kOk;
}

namespace {

// A temporary file renamed into its place is no longer removed on a signal.
MessageCode Renamed(const std::string& from) {
  if (KeptForRemovalOnSignal(from)) ForgetRemovalOnSignal();
  return code::kOk;
}

}  // namespace

MessageCode PosixFiles::RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return Renamed(from);
  }
  if (!FileSystemLacksNoReplace(errno)) return LastPathError(from);
  struct stat info{};
  if (::lstat(from.c_str(), &info) != 0) return LastPathError(from);
  // A second name made by link() is refused by the host when the name is taken.
  if (!S_ISDIR(info.st_mode)) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      if (::unlink(from.c_str()) != 0) {
        const MessageCode result = LastPathError(from);
        ::unlink(to.c_str());
        return result;
      }
      return Renamed(from);
    }
    if (errno == EEXIST) return code::kAccessDenied;
  }
  if (::lstat(to.c_str(), &info) == 0) return code::kAccessDenied;
  if (::rename(from.c_str(), to.c_str()) != 0) return LastPathError(from);
  return Renamed(from);
}

MessageCode PosixFiles::RenameReplacing(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return LastPathError(to);
  return Renamed(from);
}

MessageCode PosixFiles::Identify(const std::string& path, FileIdentity& identity) {
  identity = FileIdentity{};
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? code::kOk : LastPathError(path);
  }
  identity.symbolicLink = S_ISLNK(info.st_mode);
  if (identity.symbolicLink && ::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? code::kOk : LastPathError(path);  // a dangling link
  }
  FillIdentity(info, identity);
  return code::kOk;
}

MessageCode PosixFiles::CheckWritable(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return LastPathError(path);
  // The read-only mark is the owner's write bit, whoever runs the program.
  if ((info.st_mode & S_IWUSR) == 0) return code::kAccessDenied;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return LastPathError(path);
  return code::kOk;
}

}  // namespace sidewise
