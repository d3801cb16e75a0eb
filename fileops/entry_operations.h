#pragma once
// The operations on one entry of a side. Each acts on the disk and the lists,
// asks nothing and draws nothing, and says what it did in its outcome.

#include <string>

#include "fileops/outcome.h"
#include "dirmodel/dir_list.h"
#include "platform/files.h"

namespace sidewise {

// Copies the request's entry to the other side's directory under its name.
[[nodiscard]] Outcome CopyEntry(Files& files, DirList& from, DirList& to,
                                const TransferRequest& request);
// Copies the entry to the other side, then deletes it on its own side; within
// one file system, a rename where it may.
[[nodiscard]] Outcome MoveEntry(Files& files, DirList& from, DirList& to,
                                const TransferRequest& request);
// Deletes the entry's file (an empty directory: removes it); only the file the
// list shows. `slot` 0: the row shows none.
[[nodiscard]] Outcome DeleteEntry(Files& files, DirList& list, Side side, Slot slot,
                                  const PlanRunner& run = {});
// Renames the entry in its own directory (a tree row's entry, "css/style.css",
// within the directory of its path); never onto another entry. The entries
// listed below a renamed directory keep their names: a tree is read again.
[[nodiscard]] Outcome RenameEntry(Files& files, DirList& list, Side side, Slot slot,
                                  const std::string& newName, const PlanRunner& run = {});
// Checks that the entry may go to the editor: a regular file, not only hidden
// or system; `path` receives its full name. An entry whose file has gone
// leaves its list. `slot` 0: the row shows none.
[[nodiscard]] Outcome PrepareEdit(Files& files, DirList& list, Side side, Slot slot,
                                  std::string& path);
// Gives the entry what the disk holds after the editor saved its file.
[[nodiscard]] Outcome RefreshEdited(Files& files, DirList& list, Side side, Slot slot,
                                    const std::string& path);

}  // namespace sidewise
