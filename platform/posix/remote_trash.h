#pragma once
// The trash of a remote side: the host's freedesktop.org trash through its
// `gio trash` where the host has gio (asked once per host, `command -v gio`);
// the trashed entry's place found again by its device and inode in the
// trash directories gio uses (the home trash, .Trash/UID and .Trash-UID at
// the top of the entry's file system), its .trashinfo beside it in info/.

#include <map>
#include <string>
#include <vector>

#include "platform/posix/remote_files.h"
#include "platform/trash.h"

namespace sidewise {

class RemoteTrash final : public Trash {
 public:
  explicit RemoteTrash(RemoteFiles& files) : files_(files) {}

  // True when the path's host has gio.
  [[nodiscard]] bool CanTrash(const std::string& path) override;
  // `where` names the place as "host:/path".
  [[nodiscard]] MessageCode MoveToTrash(const std::string& path, TrashedFile& where) override;
  [[nodiscard]] MessageCode Restore(const TrashedFile& where, const std::string& path) override;
  // Every path of one host in one command.
  void MoveManyToTrash(const std::vector<std::string>& paths, std::vector<MessageCode>& results,
                       std::vector<TrashedFile>& wheres) override;

 private:
  RemoteFiles& files_;
  std::map<std::string, bool> hasGio_;  // by host
};

}  // namespace sidewise
