#include "platform/editor/editor_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace sidewise {

namespace {

constexpr std::size_t kMebibyte = std::size_t{1024} * 1024;
constexpr std::size_t kReadBlock = std::size_t{64} * 1024;

std::string Reason(int error) {
  return std::strerror(error);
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

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;  // no progress: do not spin for ever
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string TooLarge(std::size_t maxBytes) {
  return "too large to edit (more than " + std::to_string(maxBytes / kMebibyte) + " MiB)";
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
    loaded.ok = true;
    loaded.savePath = path;
  } else {
    loaded.reason = Reason(error);
  }
  return loaded;
}

// Reads the file to its end; returns an empty text on success, else the reason.
std::string ReadWhole(int fd, std::size_t maxBytes, std::string& bytes) {
  std::vector<char> block(kReadBlock);
  for (;;) {
    const ssize_t got = read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Reason(errno);
    if (got == 0) return {};
    bytes.append(block.data(), static_cast<std::size_t>(got));
    // The file may have grown since its size was looked at.
    if (bytes.size() > maxBytes) return TooLarge(maxBytes);
  }
}

// The permission bits a new file gets: read and write for all, less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

LoadedFile LoadEditFile(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so that a FIFO given by name cannot hang the open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return NotOpened(path, errno);
  LoadedFile loaded;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    loaded.reason = Reason(errno);
  } else if (!S_ISREG(info.st_mode)) {
    loaded.reason = "not a regular file";
  } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    loaded.reason = TooLarge(maxBytes);
  } else {
    loaded.reason = ReadWhole(fd, maxBytes, loaded.bytes);
  }
  close(fd);
  loaded.ok = loaded.reason.empty();
  if (loaded.ok) {
    loaded.savePath = ResolvedPath(path);
  } else {
    loaded.bytes.clear();
  }
  return loaded;
}

std::string SaveEditFile(const std::string& path, std::string_view bytes) {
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
  // mkstemp creates the file exclusively, readable and writable by the owner only.
  const int fd = mkstemp(nameBuffer.data());
  if (fd < 0) return Reason(errno);
  name = nameBuffer.data();

  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno;
  if (error == 0 && exists && fchown(fd, original.st_uid, original.st_gid) != 0) {
    // Only a privileged user may give the file away; anyone else saves it as their own.
    if (errno != EPERM) error = errno;
  }
  const mode_t mode = exists ? static_cast<mode_t>(original.st_mode & 01777) : NewFileMode();
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(name.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(name.c_str());
    return Reason(error);
  }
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
