#pragma once
// Whether a directory's target would lie in the directory itself or below
// it, by the device and inode of every directory on the target's way up to
// the root (links and bind mounts followed as the host follows them), never
// by comparing path strings.

#include <string>

#include "platform/files.h"

namespace sidewise {

// True when `directory` (a directory of the source side) is `targetParent`,
// the directory a target goes into, or one of its parents. A target parent
// that does not exist yet is judged by its nearest existing parent.
[[nodiscard]] bool LiesOnTheWayTo(Files& files, const FileIdentity& directory,
                                  const std::string& targetParent);

}  // namespace sidewise
