#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/entry_of_status.h"
#include "platform/posix/host_errors.h"
#include "platform/posix/posix_files.h"

namespace sidewise {

namespace {

std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MessageCode PosixFiles::Lookup(const std::string& fullPath, FoundEntry& entry) {
  struct stat info {};
  // A link is looked up as what it points to; a dangling one as the link itself.
  if (lstat(fullPath.c_str(), &info) != 0) return CodeOfErrno(errno);
  const bool link = S_ISLNK(info.st_mode);
  if (link) {
    struct stat target {};
    if (stat(fullPath.c_str(), &target) == 0) info = target;
  }
  entry = EntryOfStatus(LastComponent(fullPath), info);
  entry.link = link;
  return code::kOk;
}

}  // namespace sidewise
