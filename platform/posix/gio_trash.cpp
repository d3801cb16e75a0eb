#include "platform/posix/gio_trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/posix/host_errors.h"

namespace sidewise {

namespace {

// Where an entry stands: its device and inode, and the mount it is reached
// through (0 where the host does not tell).
struct Place {
  bool found = false;
  bool directory = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t mount = 0;
};

Place PlaceOf(const std::string& path, bool followLink) {
  struct statx info {};
  const int flags = followLink ? 0 : AT_SYMLINK_NOFOLLOW;
  if (::statx(AT_FDCWD, path.c_str(), flags, STATX_TYPE | STATX_INO | STATX_MNT_ID, &info) != 0) {
    return {};
  }
  Place place;
  place.found = true;
  place.directory = S_ISDIR(info.stx_mode);
  place.device = makedev(info.stx_dev_major, info.stx_dev_minor);
  place.inode = info.stx_ino;
  if ((info.stx_mask & STATX_MNT_ID) != 0) place.mount = info.stx_mnt_id;
  return place;
}

bool SameMount(const Place& a, const Place& b) {
  return a.device == b.device && (a.mount == 0 || b.mount == 0 || a.mount == b.mount);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string DirectoryOf(const std::string& path) {
  const std::string whole = WithoutTrailingSlashes(path);
  const std::string::size_type slash = whole.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : whole.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::string whole = WithoutTrailingSlashes(path);
  const std::string::size_type slash = whole.find_last_of('/');
  return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using FileRef = std::unique_ptr<GFile, ObjectUnref>;

// The local file itself, never through a virtual file system module.
FileRef LocalFile(const std::string& path) {
  return FileRef(g_vfs_get_file_for_path(g_vfs_get_local(), path.c_str()));
}

// GIO's own answer; it is no when the entry's directory is not writable.
bool GioSaysCanTrash(const std::string& path) {
  const FileRef file = LocalFile(path);
  GError* error = nullptr;
  GFileInfo* info = g_file_query_info(file.get(), G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH,
                                      G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error);
  if (info == nullptr) {
    g_error_free(error);
    return false;
  }
  const bool can = g_file_info_get_attribute_boolean(info, G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH) != 0;
  g_object_unref(info);
  return can;
}

std::string HomeTrash() {
  return std::string(g_get_user_data_dir()) + "/Trash";
}

bool OnHomeDevice(std::uint64_t device) {
  struct stat home {};
  return ::stat(g_get_home_dir(), &home) == 0 && home.st_dev == device;
}

// The top of the file system that `directory` is on, as GIO finds it: its
// real path walked up while the device stays the same.
std::string TopDirectory(const std::string& directory) {
  char* real = ::realpath(directory.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string top = real;
  std::free(real);
  struct stat info {};
  if (::stat(top.c_str(), &info) != 0) return {};
  const dev_t device = info.st_dev;
  while (top != "/") {
    const std::string up = DirectoryOf(top);
    if (::stat(up.c_str(), &info) != 0 || info.st_dev != device) break;
    top = up;
  }
  return top;
}

// The trashes at the top of the file system of `directory`, where GIO puts
// an entry that the home trash does not take.
std::vector<std::string> TopTrashesFor(const std::string& directory) {
  std::vector<std::string> trashes;
  const std::string top = TopDirectory(directory);
  if (!top.empty()) {
    const std::string base = top == "/" ? "" : top;
    const std::string uid = std::to_string(::geteuid());
    trashes.push_back(base + "/.Trash/" + uid);
    trashes.push_back(base + "/.Trash-" + uid);
  }
  return trashes;
}

// The name GIO tries at its `attempt`th try: "a.txt", then "a.2.txt", "a.3.txt".
std::string TrashName(const std::string& base, int attempt) {
  if (attempt == 1) return base;
  const std::string::size_type dot = base.find('.');
  const std::string number = "." + std::to_string(attempt);
  return dot == std::string::npos ? base + number : base.substr(0, dot) + number + base.substr(dot);
}

TrashedFile EntryIn(const std::string& trash, const std::string& name) {
  return {trash + "/files/" + name, trash + "/info/" + name + ".trashinfo"};
}

bool IsEntry(const TrashedFile& candidate, const Place& was) {
  const Place now = PlaceOf(candidate.file, false);
  return now.found && now.device == was.device && now.inode == was.inode && Exists(candidate.info);
}

// GIO takes the first name that has no .trashinfo yet: the names before it
// are tried in its order, until a name that is free in both folders.
bool FindByName(const std::string& trash, const std::string& base, const Place& was,
                TrashedFile& where) {
  constexpr int kMostAttempts = 100000;
  for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
    const TrashedFile candidate = EntryIn(trash, TrashName(base, attempt));
    if (IsEntry(candidate, was)) {
      where = candidate;
      return true;
    }
    if (!Exists(candidate.info) && !Exists(candidate.file)) return false;
  }
  return false;
}

// The last resort: every entry of the trash's files/ by its inode.
bool FindByInode(const std::string& trash, const Place& was, TrashedFile& where) {
  DIR* files = ::opendir((trash + "/files").c_str());
  if (files == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(files)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const TrashedFile candidate = EntryIn(trash, name);
    if (IsEntry(candidate, was)) {
      where = candidate;
      found = true;
      break;
    }
  }
  ::closedir(files);
  return found;
}

MessageCode CodeOfGioError(const GError& error, const std::string& path) {
  if (error.domain != G_IO_ERROR) return code::kUnmapped;
  switch (error.code) {
    case G_IO_ERROR_NOT_FOUND: return CodeOfPathErrno(ENOENT, path);
    case G_IO_ERROR_NOT_DIRECTORY:
    case G_IO_ERROR_FILENAME_TOO_LONG:
    case G_IO_ERROR_INVALID_FILENAME: return code::kPathNotFound;
    case G_IO_ERROR_NOT_SUPPORTED: return code::kNoTrashHere;
    case G_IO_ERROR_PERMISSION_DENIED:
    case G_IO_ERROR_EXISTS:
    case G_IO_ERROR_IS_DIRECTORY:
    case G_IO_ERROR_BUSY: return code::kAccessDenied;
    case G_IO_ERROR_READ_ONLY: return code::kWriteProtected;
    case G_IO_ERROR_NO_SPACE: return code::kDiskFull;
    case G_IO_ERROR_TOO_MANY_LINKS: return code::kTooManySymbolicLinks;
    case G_IO_ERROR_TOO_MANY_OPEN_FILES: return code::kTooManyOpenFiles;
    case G_IO_ERROR_NOT_EMPTY: return code::kDirectoryNotEmpty;
    default: return code::kUnmapped;
  }
}

// What GIO's answer leaves out: the home trash must be made and written
// (GIO says yes under a home it cannot write), and the trash must be reached
// through the entry's own mount (a bind mount of the home's file system gets
// yes, and then the rename fails across the mounts).
bool TrashTakes(const std::string& directory, const Place& from) {
  if (OnHomeDevice(from.device)) {
    const std::string trash = HomeTrash();
    for (const char* name : {"/files", "/info"}) {
      const std::string folder = trash + name;
      if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return false;
      if (::access(folder.c_str(), W_OK) != 0) return false;
    }
    return SameMount(PlaceOf(trash, true), from);
  }
  const std::string top = TopDirectory(directory);
  if (top.empty() || !SameMount(PlaceOf(top, true), from)) return false;
  const std::string own = (top == "/" ? "" : top) + "/.Trash-" + std::to_string(::geteuid());
  return !Exists(own) || ::access(own.c_str(), W_OK) == 0;
}

}  // namespace

bool GioTrash::CanTrash(const std::string& path) {
  const Place entry = PlaceOf(path, false);
  if (!entry.found) return false;
  const std::string directory = DirectoryOf(path);
  // GIO places a directory by its own device, anything else by its directory's.
  const Place from = entry.directory ? entry : PlaceOf(directory, true);
  if (!from.found) return false;
  const std::pair<std::uint64_t, std::uint64_t> key{from.device, from.mount};
  if (const auto known = answers_.find(key); known != answers_.end()) return known->second;
  // Here GIO's no would be of this directory, not of the trash: not kept.
  if (::access(directory.c_str(), W_OK) != 0) return false;
  const bool answer = GioSaysCanTrash(path) && TrashTakes(directory, from);
  answers_[key] = answer;
  return answer;
}

MessageCode GioTrash::MoveToTrash(const std::string& path, TrashedFile& where) {
  where = {};
  const Place was = PlaceOf(path, false);
  if (!was.found) return CodeOfPathErrno(errno, path);
  const FileRef file = LocalFile(path);
  GError* error = nullptr;
  if (g_file_trash(file.get(), nullptr, &error) == 0) {
    const MessageCode result = CodeOfGioError(*error, path);
    g_error_free(error);
    return result;
  }
  // GIO does not say where it went; the rename kept the inode. The home
  // trash is looked at first, as GIO tries it first: the tops of the file
  // system are walked up to only for an entry that is not there.
  const std::string base = BaseName(path);
  std::vector<std::string> trashes{HomeTrash()};
  if (FindByName(trashes.front(), base, was, where)) return code::kOk;
  for (std::string& trash : TopTrashesFor(DirectoryOf(path))) {
    if (FindByName(trash, base, was, where)) return code::kOk;
    trashes.push_back(std::move(trash));
  }
  for (const std::string& trash : trashes) {
    if (FindByInode(trash, was, where)) return code::kOk;
  }
  return code::kOk;
}

MessageCode GioTrash::Restore(const TrashedFile& where, const std::string& path) {
  if (where.file.empty()) return code::kFileNotFound;
  struct stat info {};
  if (::stat(DirectoryOf(path).c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? code::kPathNotFound : CodeOfErrno(errno);
  }
  if (!S_ISDIR(info.st_mode)) return code::kPathNotFound;
  const MessageCode moved = files_.RenameNoReplace(where.file, path);
  if (moved != code::kOk) return moved;
  // The entry is back; a .trashinfo that cannot go costs only a stale line in the trash.
  ::unlink(where.info.c_str());
  return code::kOk;
}

}  // namespace sidewise
