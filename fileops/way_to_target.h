#pragma once
// The directories that a copy of one entry lacks on its way: the target
// side's own directory (a side shown as "NO DIRECTORY") and the parents of a
// tree row's name ("a/b" for "a/b/c.txt"), each made as its counterpart on
// the source side.

#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace sidewise {

class WayToTarget {
 public:
  // Makes what is missing on the way to `name` below `toDirectory` (both
  // directories end in "/"); 0 or the fault.
  [[nodiscard]] MessageCode Make(Files& files, const std::string& fromDirectory,
                                 const std::string& toDirectory, const std::string& name);
  // Gives the directories made their sources' bits and dates, deepest first,
  // once the entry arrived.
  void Finish(Files& files) const;
  // True when the target side's own directory was made.
  [[nodiscard]] bool MadeSide() const { return madeSide_; }

 private:
  std::vector<std::pair<std::string, FileIdentity>> made_;  // outermost first
  bool madeSide_ = false;
};

}  // namespace sidewise
