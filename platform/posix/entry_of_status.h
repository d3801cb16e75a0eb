#pragma once
// What a directory search and a lookup of one name tell of a file: its entry
// made from the file's status, and its identity.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/files.h"

namespace sidewise {

// The entry of a file named `name` with the status `info`: a directory, an
// ordinary file (archive) or anything else (system, a dangling link too), read-only
// when its owner may not write it, hidden when the name starts with "."
// (but "." and ".."), of size 0 for a directory.
[[nodiscard]] FoundEntry EntryOfStatus(const std::string& name, const struct stat& info);
// EntryOfStatus into an entry whose name is left as it is.
void StatusInto(std::string_view name, const struct stat& info, FoundEntry& entry);

// The entry of a name within a directory (`directory` an open directory's
// descriptor, or AT_FDCWD for a full path), shown as `name`: a symbolic link
// with its own status and text and the kind of what it leads to, anything
// else with its status. 0, or the errno of a name whose status is unknown.
[[nodiscard]] int DescribeAt(int directory, const char* path, const std::string& name,
                             FoundEntry& entry);
// DescribeAt into an entry whose name is left as it is (a search's names
// stay in its own buffer until they are handed out).
[[nodiscard]] int DescribeStatusAt(int directory, const char* path, std::string_view name,
                                   FoundEntry& entry);

// The text of the symbolic link at `path` within `directory`; 0 or the errno.
[[nodiscard]] int ReadLinkAt(int directory, const char* path, std::string& text);

// Fills the identity from the status: it exists, its kind, device, inode,
// size, date to the nanosecond and bits (`symbolicLink` is left as it is).
void FillIdentity(const struct stat& info, FileIdentity& identity);

}  // namespace sidewise
