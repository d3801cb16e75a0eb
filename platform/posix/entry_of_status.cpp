#include "platform/posix/entry_of_status.h"

namespace sidewise {

FoundEntry EntryOfStatus(const std::string& name, const struct stat& info) {
  FoundEntry entry;
  entry.name = name;
  if (S_ISDIR(info.st_mode)) entry.attr = attr::kDirectory;
  else if (S_ISREG(info.st_mode)) entry.attr = attr::kArchive;
  else entry.attr = attr::kSystem;
  if ((info.st_mode & S_IWUSR) == 0) entry.attr |= attr::kReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") entry.attr |= attr::kHidden;
  entry.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
  entry.stamp = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  entry.nanoseconds = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
  entry.inode = static_cast<std::uint64_t>(info.st_ino);
  entry.device = static_cast<std::uint64_t>(info.st_dev);
  return entry;
}

void FillIdentity(const struct stat& info, FileIdentity& identity) {
  identity.exists = true;
  identity.regular = S_ISREG(info.st_mode);
  identity.directory = S_ISDIR(info.st_mode);
  identity.ownerCanWrite = (info.st_mode & S_IWUSR) != 0;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  identity.size = static_cast<std::int64_t>(info.st_size);
  identity.lastWrite = FileTime{static_cast<std::int64_t>(info.st_mtim.tv_sec),
                                static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
  identity.permissions = static_cast<std::uint32_t>(info.st_mode & 07777);
}

}  // namespace sidewise
