/*
 * Collects the missing directories outermost first, each with its source's identity, then makes
 * them and records those made. Finish works from that record, and only after the entry is in
 * place, since adding an entry changes its directory's date.
 */
#include "fileops/way_to_target.h"

#include "dirmodel/paths.h"

namespace sidewise {

namespace {

bool Exists(Files& files, const std::string& path) {
  FileIdentity identity;
  // A failed lookup counts as existing, so nothing is made there.
  return files.Identify(path, identity) != code::kOk || identity.exists;
}

}  // namespace

MessageCode WayToTarget::Make(Files& files, const std::string& fromDirectory,
                              const std::string& toDirectory, const std::string& name) {
  std::vector<std::pair<std::string, FileIdentity>> wanted;
  FileIdentity side;
  (void)files.Identify(fromDirectory, side);
  for (std::string at = toDirectory; !at.empty() && at != "/" && !Exists(files, at);
       at = std::string(ParentOf(at))) {
    wanted.insert(wanted.begin(), {at, side});
  }
  madeSide_ = !wanted.empty();
  for (std::string::size_type slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    const std::string part = name.substr(0, slash);
    // Below a missing side nothing can exist, so the lookup is left out.
    if (!madeSide_ && Exists(files, toDirectory + part)) continue;
    FileIdentity source;
    (void)files.Identify(fromDirectory + part, source);
    wanted.emplace_back(toDirectory + part, source);
  }
  for (const auto& [path, source] : wanted) {
    // A directory already there stays out of made_, so Finish leaves its bits and date alone.
    if (Exists(files, path)) continue;
    if (const MessageCode made = files.MakeDirectory(path); made != code::kOk) {
      Finish(files);
      return made;
    }
    made_.emplace_back(path, source);
  }
  return code::kOk;
}

void WayToTarget::Finish(Files& files) const {
  // A parent's bits may bar the way to its children, so it comes after them.
  for (auto at = made_.rbegin(); at != made_.rend(); ++at) {
    (void)files.SetDirectoryAttributes(at->first, at->second.permissions, at->second.lastWrite);
  }
}

}  // namespace sidewise
