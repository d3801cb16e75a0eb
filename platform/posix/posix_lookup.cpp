#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/host_errors.h"
#include "platform/posix/posix_files.h"

namespace sidewise {

namespace {

std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The same attribute byte that a directory search gives the entry.
std::uint8_t AttributeOf(const struct stat& info, const std::string& name) {
  std::uint8_t bits = attr::kSystem;
  if (S_ISDIR(info.st_mode)) bits = attr::kDirectory;
  if (S_ISREG(info.st_mode)) bits = attr::kArchive;
  if ((info.st_mode & S_IWUSR) == 0) bits |= attr::kReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") bits |= attr::kHidden;
  return bits;
}

}  // namespace

MessageCode PosixFiles::Lookup(const std::string& fullPath, FoundEntry& entry) {
  struct stat info {};
  // A link is looked up as what it points to; a dangling one as the link itself.
  if (stat(fullPath.c_str(), &info) != 0) {
    const int error = errno;
    if (lstat(fullPath.c_str(), &info) != 0) return CodeOfErrno(error);
  }
  entry.name = LastComponent(fullPath);
  entry.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
  entry.stamp = PackedStamp(static_cast<std::int64_t>(info.st_mtim.tv_sec));
  entry.attr = AttributeOf(info, entry.name);
  return code::kOk;
}

}  // namespace sidewise
