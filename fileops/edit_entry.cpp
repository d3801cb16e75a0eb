#include <string>

#include "dirmodel/paths.h"
#include "dirmodel/read_directory.h"
#include "fileops/entry_on_disk.h"
#include "fileops/entry_operations.h"

namespace sidewise {

namespace {

// The attribute bytes that are never edited: a file that is only hidden or
// only system, a volume label, any directory.
bool RefusedAttribute(std::uint8_t bits) {
  return bits == attr::kHidden || bits == attr::kSystem || bits == attr::kVolume ||
         attr::IsDirectory(bits);
}

// Only a regular file goes to the editor: a directory cannot be edited, and
// opening a FIFO or a device could block for ever or act on the device.
MessageCode RefusalOnDisk(Files& files, const std::string& fullName) {
  FoundEntry found;
  const MessageCode looked = files.Lookup(fullName, found);
  if (looked != code::kOk) return looked;
  if ((found.attr & attr::kDirectory) != 0) return code::kCannotEdit;
  if ((found.attr & attr::kSystem) != 0) return code::kAccessDenied;
  return code::kOk;
}

// A name listed as a file that is now a symbolic link would take the editor
// to whatever the link points to, perhaps outside both trees: refused.
MessageCode ReplacedByLink(Files& files, const DirEntry& entry, const std::string& fullName) {
  if (entry.link) return code::kOk;
  FileIdentity name;
  const MessageCode looked = files.IdentifyName(fullName, name);
  if (looked != code::kOk) return looked;
  return name.symbolicLink ? code::kChangedSinceListed : code::kOk;
}

}  // namespace

Outcome PrepareEdit(Files& files, DirList& list, Side side, Slot slot, std::string& path) {
  Outcome outcome;
  if (slot == 0 || RefusedAttribute(list[slot].attr)) {
    outcome.message = code::kCannotEdit;
    return outcome;
  }
  path = DirectoryPart(list.path) + std::string(list[slot].name);
  outcome.message = ReplacedByLink(files, list[slot], path);
  if (outcome.message == code::kOk) outcome.message = RefusalOnDisk(files, path);
  if (outcome.message == code::kFileNotFound) {
    RemoveListed(list, slot);
    outcome.removed = EntryRef{side, slot};
  }
  outcome.done = outcome.message == code::kOk;
  return outcome;
}

Outcome RefreshEdited(Files& files, DirList& list, Side side, Slot slot, const std::string& path) {
  Outcome outcome;
  FoundEntry found;
  if (files.Lookup(path, found) == code::kOk) {
    RefreshListed(list, slot, found);  // a save gives the file a new inode
  }
  outcome.refreshed = EntryRef{side, slot};
  outcome.done = true;
  return outcome;
}

}  // namespace sidewise
