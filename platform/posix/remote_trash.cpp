#include "platform/posix/remote_trash.h"

#include <sstream>

#include "platform/remote_path.h"

namespace sidewise {

namespace {

// Trashes "$1", then prints its device NUL-ended and "DEVICE PATH" NUL-ended
// for each entry of the trash directories with its inode.
constexpr const char* kTrashScript =
    "p=$1; set -- $(find \"$p\" -maxdepth 0 -printf '%D %i' 2>/dev/null); [ $# -eq 2 ] || "
    "exit 2; d=$1; i=$2; gio trash -- \"$p\" || exit 3; u=$(id -u); h=${p%/*}; "
    "top=$(stat -c %m -- \"${h:-/}\" 2>/dev/null); printf '%s\\0' \"$d\"; "
    "for t in \"${XDG_DATA_HOME:-$HOME/.local/share}/Trash\" \"$top/.Trash/$u\" "
    "\"$top/.Trash-$u\"; do [ -d \"$t/files\" ] || continue; "
    "find \"$t/files\" -mindepth 1 -maxdepth 1 -inum \"$i\" -printf '%D %p\\0'; done";

}  // namespace

bool RemoteTrash::CanTrash(const std::string& path) {
  const std::optional<RemoteSpec> remote = RemoteOf(path);
  if (!remote) return false;
  const auto known = hasGio_.find(remote->host);
  if (known != hasGio_.end()) return known->second;
  const bool has = files_.RunScript(remote->host, "command -v gio >/dev/null 2>&1", {}) == 0;
  hasGio_.emplace(remote->host, has);
  return has;
}

MessageCode RemoteTrash::MoveToTrash(const std::string& path, TrashedFile& where) {
  where = TrashedFile{};
  const std::optional<RemoteSpec> remote = RemoteOf(path);
  if (!remote || remote->path.empty() || remote->path[0] != '/') return code::kPathNotFound;
  std::string output;
  std::string errors;
  const int status = files_.RunScript(remote->host, kTrashScript, {remote->path}, &output, &errors);
  if (status == 255) return code::kConnectionLost;
  if (status == 2) return code::kFileNotFound;
  if (status != 0) {
    return errors.find("Permission denied") != std::string::npos ? code::kAccessDenied
                                                                  : code::kNoTrashHere;
  }
  // The first record is the entry's device; the one trashed has it too.
  std::string_view rest(output);
  std::string device;
  std::string found;
  for (bool first = true; !rest.empty(); first = false) {
    const std::size_t end = rest.find('\0');
    const std::string_view record = rest.substr(0, end);
    if (first) {
      device = record;
    } else if (const std::size_t space = record.find(' ');
               found.empty() && space != std::string_view::npos &&
               record.substr(0, space) == device) {
      found = record.substr(space + 1);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // In the trash, but where is not known: undo cannot bring it back.
  if (found.empty()) return code::kOk;
  where.file = remote->host + ":" + found;
  const std::string::size_type files = found.rfind("/files/");
  if (files != std::string::npos) {
    where.info = remote->host + ":" + found.substr(0, files) + "/info/" +
                 found.substr(files + 7) + ".trashinfo";
  }
  return code::kOk;
}

MessageCode RemoteTrash::Restore(const TrashedFile& where, const std::string& path) {
  const std::optional<RemoteSpec> remote = RemoteOf(path);
  const std::optional<RemoteSpec> kept = RemoteOf(where.file);
  if (!remote || !kept || kept->host != remote->host) return code::kFileNotFound;
  const std::optional<RemoteSpec> info = RemoteOf(where.info);
  std::string errors;
  const int status = files_.RunScript(
      remote->host,
      "{ [ -e \"$2\" ] || [ -L \"$2\" ]; } && exit 17; { [ -e \"$1\" ] || [ -L \"$1\" ]; } || "
      "exit 2; h=${2%/*}; [ -d \"${h:-/}\" ] || exit 3; mv -f -T -- \"$1\" \"$2\" || exit 5; "
      "[ -z \"$3\" ] || rm -f -- \"$3\"",
      {kept->path, remote->path, info ? info->path : std::string()}, nullptr, &errors);
  switch (status) {
    case 0: return code::kOk;
    case 2: return code::kFileNotFound;
    case 3: return code::kPathNotFound;
    case 17: return code::kAccessDenied;
    case 255: return code::kConnectionLost;
    default: return code::kAccessDenied;
  }
}

}  // namespace sidewise
