#pragma once
// The desktop trash of the freedesktop.org Trash specification, through GIO:
// the home trash under $XDG_DATA_HOME/Trash, or .Trash/UID or .Trash-UID at
// the top of another file system. Asking CanTrash in the home's file system
// makes the home trash's folders, as the first move there would.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/trash.h"

namespace sidewise {

class GioTrash : public Trash {
 public:
  // `files` gives the rename that refuses a taken name.
  explicit GioTrash(Files& files) : files_(files) {}

  [[nodiscard]] bool CanTrash(const std::string& path) override;
  [[nodiscard]] MessageCode MoveToTrash(const std::string& path, TrashedFile& where) override;
  [[nodiscard]] MessageCode Restore(const TrashedFile& where, const std::string& path) override;

 private:
  Files& files_;
  // The answer of CanTrash for each place an entry is renamed from: the
  // device and the mount (a bind mount of one file system is another place).
  std::map<std::pair<std::uint64_t, std::uint64_t>, bool> answers_;
};

}  // namespace sidewise
