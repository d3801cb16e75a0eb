#include "platform/posix/remote_trash.h"

#include <optional>
#include <string_view>

#include "platform/remote_path.h"

namespace sidewise {

namespace {

// Trashes each argument; for each prints "S" and its status NUL-ended (0,
// 2: not there, 3: no trash took it, 5: refused), then after a 0 "D" and its
// device and "F" with "DEVICE PATH" for each entry of the trash directories
// with its inode, and "E" at its end, each NUL-ended.
constexpr const char* kTrashScript =
    "u=$(id -u); for p do di=$(find \"$p\" -maxdepth 0 -printf '%D %i' 2>/dev/null); "
    "if [ -z \"$di\" ]; then printf 'S2\\0E\\0'; continue; fi; d=${di% *}; i=${di#* }; "
    "if ! e=$(gio trash -- \"$p\" 2>&1); then case $e in *'ermission denied'*) r=5;; *) r=3;; "
    "esac; printf 'S%s\\0E\\0' $r; continue; fi; h=${p%/*}; "
    "top=$(stat -c %m -- \"${h:-/}\" 2>/dev/null); printf 'S0\\0D%s\\0' \"$d\"; "
    "for t in \"${XDG_DATA_HOME:-$HOME/.local/share}/Trash\" \"$top/.Trash/$u\" "
    "\"$top/.Trash-$u\"; do [ -d \"$t/files\" ] || continue; "
    "find \"$t/files\" -mindepth 1 -maxdepth 1 -inum \"$i\" -printf 'F%D %p\\0'; done; "
    "printf 'E\\0'; done";

MessageCode CodeOfStatus(std::string_view status) {
  if (status == "0") return code::kOk;
  if (status == "2") return code::kFileNotFound;
  if (status == "5") return code::kAccessDenied;
  return code::kNoTrashHere;
}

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
  std::vector<MessageCode> results;
  std::vector<TrashedFile> wheres;
  MoveManyToTrash({path}, results, wheres);
  where = wheres.front();
  return results.front();
}

void RemoteTrash::MoveManyToTrash(const std::vector<std::string>& paths,
                                  std::vector<MessageCode>& results,
                                  std::vector<TrashedFile>& wheres) {
  results.assign(paths.size(), code::kPathNotFound);
  wheres.assign(paths.size(), TrashedFile{});
  // The paths of one host in one script, a command line of a bounded length each.
  constexpr std::size_t kLineBytes = 64 * 1024;
  std::size_t at = 0;
  while (at < paths.size()) {
    const std::optional<RemoteSpec> first = RemoteOf(paths[at]);
    if (!first || first->path.empty() || first->path[0] != '/') {
      ++at;
      continue;
    }
    std::vector<std::string> words;
    std::size_t bytes = 0;
    std::size_t end = at;
    while (end < paths.size() && (end == at || bytes < kLineBytes)) {
      const std::optional<RemoteSpec> one = RemoteOf(paths[end]);
      if (!one || one->host != first->host || one->path.empty() || one->path[0] != '/') break;
      bytes += one->path.size();
      words.push_back(one->path);
      ++end;
    }
    std::string output;
    const int status = files_.RunScript(first->host, kTrashScript, words, &output);
    if (status != 0) {
      const MessageCode fault = status == 255 ? code::kConnectionLost : code::kNoTrashHere;
      // What the script said before it ended is still true.
      for (std::size_t i = at; i < end; ++i) results[i] = fault;
    }
    std::size_t i = at;
    std::string device;
    std::string found;
    std::string_view rest(output);
    while (!rest.empty() && i < end) {
      const std::size_t stop = rest.find('\0');
      if (stop == std::string_view::npos) break;
      const std::string_view record = rest.substr(0, stop);
      rest.remove_prefix(stop + 1);
      if (record.empty()) continue;
      const std::string_view body = record.substr(1);
      switch (record.front()) {
        case 'S':
          results[i] = CodeOfStatus(body);
          device.clear();
          found.clear();
          break;
        case 'D': device = body; break;
        case 'F':
          if (const std::size_t space = body.find(' ');
              found.empty() && space != std::string_view::npos && body.substr(0, space) == device) {
            found = body.substr(space + 1);
          }
          break;
        case 'E':
          // In the trash, but where is not known: undo cannot bring it back.
          if (results[i] == code::kOk && !found.empty()) {
            wheres[i].file = first->host + ":" + found;
            const std::string::size_type files = found.rfind("/files/");
            if (files != std::string::npos) {
              wheres[i].info = first->host + ":" + found.substr(0, files) + "/info/" +
                               found.substr(files + 7) + ".trashinfo";
            }
          }
          ++i;
          break;
        default: break;
      }
    }
    at = end;
  }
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
