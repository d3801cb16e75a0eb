/*
 * Reads the status of one named path through DescribeAt, with the path's last part as the entry's
 * name, and turns a failing error number into a message code.
 */
#include <fcntl.h>

#include <cerrno>

#include "platform/posix/entry_of_status.h"
#include "platform/posix/host_errors.h"
#include "platform/posix/posix_files.h"

namespace sidewise {

namespace {

// The text after the last slash: "/a/b" gives "b", "b" comes back whole, and "/a/" gives an empty
// name.
std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MessageCode PosixFiles::Lookup(const std::string& fullPath, FoundEntry& entry) {
  const int error = DescribeAt(AT_FDCWD, fullPath.c_str(), LastComponent(fullPath), entry);
  return error == 0 ? code::kOk : CodeOfErrno(error);
}

}  // namespace sidewise
