#include "platform/posix/host_errors.h"

#include <cerrno>

namespace sidewise {

MessageCode CodeOfErrno(int error) {
  switch (error) {
    case 0: return code::kOk;
    case ENOENT: return code::kFileNotFound;
    case ENOTDIR: return code::kPathNotFound;
    case EMFILE:
    case ENFILE: return code::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
    case ETXTBSY:
    case EBUSY: return code::kAccessDenied;
    case EXDEV: return code::kNotSameDevice;
    case EROFS: return code::kWriteProtected;
    case EIO: return code::kHardwareFailure;
    default: return code::kUnmapped;
  }
}

}  // namespace sidewise
