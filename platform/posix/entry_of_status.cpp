/*
 * Turns stat results into entries and file identities. StatusInto does the mapping that the entry
 * functions share; DescribeStatusAt applies it to the name's own status and then, for a symbolic
 * link, adds the text from ReadLinkAt and the kind of the target. Failures come back as plain
 * errno values, not as message codes.
 */
#include "platform/posix/entry_of_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace sidewise {

void StatusInto(std::string_view name, const struct stat& info, FoundEntry& entry) {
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
  // An entry used again keeps nothing of an earlier link, so DescribeStatusAt has to set these
  // fields after this call.
  entry.link = false;
  entry.linkText.clear();
}

FoundEntry EntryOfStatus(const std::string& name, const struct stat& info) {
  FoundEntry entry;
  entry.name = name;
  StatusInto(name, info, entry);
  return entry;
}

int ReadLinkAt(int directory, const char* path, std::string& text) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlinkat(directory, path, buffer.data(), buffer.size());
    if (n < 0) return errno;
    // readlinkat cuts a long text without an error, so a full buffer may hold a cut one: a text of
    // exactly 256 bytes is read again with 512.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      text.assign(buffer.data(), static_cast<std::size_t>(n));
      return 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

int DescribeAt(int directory, const char* path, const std::string& name, FoundEntry& entry) {
  const int error = DescribeStatusAt(directory, path, name, entry);
  if (error == 0) entry.name = name;
  return error;
}

int DescribeStatusAt(int directory, const char* path, std::string_view name, FoundEntry& entry) {
  struct stat own{};
  if (::fstatat(directory, path, &own, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  StatusInto(name, own, entry);
  if (!S_ISLNK(own.st_mode)) return 0;
  entry.link = true;
  // A text that cannot be read fails nothing: the entry stays a link, with the size from its
  // status.
  if (ReadLinkAt(directory, path, entry.linkText) == 0) {
    entry.size = static_cast<std::int64_t>(entry.linkText.size());
  }
  // The kind of what it leads to, so that a link to a directory is entered.
  struct stat target{};
  // This call follows the link. A dangling link, or one to a device, keeps kSystem; hidden and
  // read-only still come from the link itself.
  if (::fstatat(directory, path, &target, 0) == 0 &&
      (S_ISDIR(target.st_mode) || S_ISREG(target.st_mode))) {
    entry.attr = static_cast<std::uint8_t>(entry.attr & ~attr::kSystem);
    entry.attr |= S_ISDIR(target.st_mode) ? attr::kDirectory : attr::kArchive;
  }
  return 0;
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
  // Drops the file type but keeps setuid, setgid and sticky: 0100644 becomes 0644.
  identity.permissions = static_cast<std::uint32_t>(info.st_mode & 07777);
}

}  // namespace sidewise
