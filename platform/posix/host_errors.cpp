/*
 * A single switch translates error numbers, and the path variant looks at the disk again for
 * ENOENT alone, before falling back on that switch for the rest.
 */
#include "platform/posix/host_errors.h"

#include <sys/stat.h>

#include <cerrno>

namespace sidewise {

MessageCode CodeOfErrno(int error) {
  switch (error) {
    case 0: return code::kOk;
    case ENOENT: return code::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return code::kPathNotFound;
    case ELOOP: return code::kTooManySymbolicLinks;
    case EMFILE:
    case ENFILE: return code::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case EBUSY: return code::kAccessDenied;
    case ENOTEMPTY: return code::kDirectoryNotEmpty;
    case EXDEV: return code::kNotSameDevice;
    case EROFS: return code::kWriteProtected;
    case EIO: return code::kHardwareFailure;
    case ENOSPC:
    case EDQUOT: return code::kDiskFull;
    case EFBIG: return code::kFileTooLarge;
    // An unlisted number still counts as a failure; PosixOpenFile::Flush tests for this code and
    // reports a write error instead.
    default: return code::kUnmapped;
  }
}

MessageCode CodeOfPathErrno(int error, const std::string& path) {
  if (error != ENOENT) return CodeOfErrno(error);
  // ENOENT names either the entry itself or a directory on the way to it.
  const std::string::size_type slash = path.find_last_of('/');
  // With no slash, or only a leading one as in "/a", no parent directory is left to check.
  if (slash == std::string::npos || slash == 0) return code::kFileNotFound;
  const std::string directory = path.substr(0, slash);
  struct stat info{};
  // For "/a/b/c" this asks about "/a/b"; any failure of stat, not just absence, gives path not
  // found.
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return code::kPathNotFound;
  return code::kFileNotFound;
}

}  // namespace sidewise
