#include "fileops/inside_check.h"

#include "dirmodel/paths.h"

namespace sidewise {

namespace {

// No path climbs further than this many parents before it reaches the root.
constexpr int kMostParents = 2048;

// The path without its last component, ending in "/" ("/a/b/" gives "/a/").
std::string ParentByName(const std::string& directory) {
  const std::string_view parent = ParentOf(directory);
  return parent.empty() ? "/" : std::string(parent);
}

}  // namespace

bool LiesOnTheWayTo(Files& files, const FileIdentity& directory, const std::string& targetParent) {
  std::string at = targetParent.empty() || targetParent.back() != '/' ? targetParent + "/"
                                                                      : targetParent;
  FileIdentity here;
  // A missing directory cannot be a link: its name alone leads to its parent.
  while (files.Identify(at, here) == code::kOk && !here.exists && at != "/") {
    at = ParentByName(at);
  }
  for (int step = 0; step < kMostParents && here.exists; ++step) {
    if (SameFile(here, directory)) return true;
    // ".." is the parent on the disk, wherever a link on the way led.
    FileIdentity up;
    if (files.Identify(at + "../", up) != code::kOk || SameFile(up, here)) return false;
    at += "../";
    here = up;
  }
  return false;
}

}  // namespace sidewise
