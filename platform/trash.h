#pragma once
// The desktop trash: an entry moved there instead of deleted, found there by
// its identity, and put back.

#include <string>
#include <vector>

#include "platform/message_code.h"

namespace sidewise {

// Where a trashed entry went.
struct TrashedFile {
  std::string file;  // the entry under the trash's files/
  std::string info;  // its .trashinfo under the trash's info/
};

class Trash {
 public:
  virtual ~Trash() = default;

  // True when a trash takes the file, link or directory at `path` by a rename, without copying it;
  // cheap after the first question on a file system.
  [[nodiscard]] virtual bool CanTrash(const std::string& path) = 0;
  // Moves the entry at `path` into the trash (a link as a link) and tells where it went (left empty
  // in the rare case the trash hides it); 0 or a message code.
  [[nodiscard]] virtual MessageCode MoveToTrash(const std::string& path, TrashedFile& where) = 0;
  // Puts a trashed entry back at `path`, never over a taken name nor into a missing directory, then
  // removes its .trashinfo; 0 or a message code.
  [[nodiscard]] virtual MessageCode Restore(const TrashedFile& where, const std::string& path) = 0;
  // Moves many entries into the trash, as MoveToTrash does each; `results` and `wheres` at the
  // same index. A host reached through a remote shell takes all in one command.
  virtual void MoveManyToTrash(const std::vector<std::string>& paths,
                               std::vector<MessageCode>& results,
                               std::vector<TrashedFile>& wheres) {
    results.assign(paths.size(), code::kOk);
    wheres.assign(paths.size(), TrashedFile{});
    for (std::size_t at = 0; at < paths.size(); ++at) {
      results[at] = MoveToTrash(paths[at], wheres[at]);
    }
  }
};

}  // namespace sidewise
