// The tree steps of the POSIX file services: what a name itself is, making
// directories and giving them their bits and dates, reading and making
// symbolic links.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "platform/posix/entry_of_status.h"
#include "platform/posix/host_errors.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/signal_cleanup.h"

namespace sidewise {

namespace {

MessageCode LastPathError(const std::string& path) { return CodeOfPathErrno(errno, path); }

// The bits a copy gets: the permission bits under the umask, no set-id bits.
mode_t BitsOfCopy(std::uint32_t sourcePermissions, mode_t umask) {
  return static_cast<mode_t>(sourcePermissions) & 0777 & ~umask;
}

}  // namespace

namespace {

// What the name itself is, from its own status (no link followed).
void FillOwnIdentity(const struct stat& info, FileIdentity& identity) {
  FillIdentity(info, identity);
  identity.symbolicLink = S_ISLNK(info.st_mode);
}

}  // namespace

MessageCode PosixFiles::IdentifyName(const std::string& path, FileIdentity& identity) {
  identity = FileIdentity{};
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? code::kOk : LastPathError(path);
  }
  FillOwnIdentity(info, identity);
  return code::kOk;
}

MessageCode PosixFiles::ListEntries(const std::string& directory,
                                    std::vector<std::pair<std::string, FileIdentity>>& entries) {
  entries.clear();
  DIR* opened = ::opendir(directory.c_str());
  if (opened == nullptr) return LastPathError(directory);
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* item = ::readdir(opened);
    if (item == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    FileIdentity identity;
    // Asked by the name within the open directory: no path is walked again.
    struct stat info{};
    if (::fstatat(::dirfd(opened), item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
      FillOwnIdentity(info, identity);
    }
    entries.emplace_back(std::string(name), identity);
  }
  ::closedir(opened);
  return CodeOfErrno(error);
}

MessageCode PosixFiles::MakeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0) return LastPathError(path);
  return code::kOk;
}

MessageCode PosixFiles::SetDirectoryDate(const std::string& path, const FileTime& lastWrite) {
  const timespec times[2] = {{0, UTIME_OMIT},
                             {static_cast<time_t>(lastWrite.seconds),
                              static_cast<long>(lastWrite.nanoseconds)}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    return LastPathError(path);
  }
  return code::kOk;
}

MessageCode PosixFiles::SetDirectoryAttributes(const std::string& path,
                                               std::uint32_t sourcePermissions,
                                               const FileTime& lastWrite) {
  // The date first: a directory without the owner's write bit takes it all the same.
  if (const MessageCode dated = SetDirectoryDate(path, lastWrite); dated != code::kOk) {
    return dated;
  }
  if (::chmod(path.c_str(), BitsOfCopy(sourcePermissions, umask_)) != 0) return LastPathError(path);
  return code::kOk;
}

MessageCode PosixFiles::SetLinkDate(const std::string& path, const FileTime& lastWrite) {
  // The call that dates a directory never follows a link: it dates the link.
  return SetDirectoryDate(path, lastWrite);
}

MessageCode PosixFiles::ReadLink(const std::string& path, std::string& target) {
  target.clear();
  const int error = ReadLinkAt(AT_FDCWD, path.c_str(), target);
  if (error == 0) return code::kOk;
  errno = error;
  return LastPathError(path);
}

MessageCode PosixFiles::CreateTemporaryLink(const std::string& directory,
                                            const std::string& target, std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::minstd_rand random(seed());
  // As for a temporary file: a short name of its own, tried until one is free.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = directory + ".sidewise-";
    for (int k = 0; k < 6; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
    const EndingSignalsHeld held;
    if (::symlink(target.c_str(), name.c_str()) == 0) {
      KeepForRemovalOnSignal(name);
      path = name;
      return code::kOk;
    }
    if (errno != EEXIST) return LastPathError(name);
  }
  return code::kAccessDenied;
}

}  // namespace sidewise
