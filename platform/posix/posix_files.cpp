#include "platform/posix/posix_files.h"

namespace sidewise {

MessageCode PosixFiles::FindFirst(const std::string&, std::uint8_t, FoundEntry&,
                                  std::unique_ptr<DirectorySearch>&) {
  return code::kNoMoreFiles;
}
std::string PosixFiles::CurrentDirectory() { return "/"; }
std::string PosixFiles::HomeDirectory() { return "/"; }
std::int64_t PosixFiles::FreeBytes(const std::string&) { return -1; }
bool PosixFiles::SameDirectory(const std::string& a, const std::string& b) { return a == b; }

}  // namespace sidewise
