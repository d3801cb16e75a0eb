#pragma once
// Reading the file to edit and writing it back safely.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/byte_block.h"
#include "platform/message_code.h"

namespace sidewise {

// What a file is on disk (which file, its size and last write), to tell
// whether another program changed or replaced it since the editor read it.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

struct LoadedFile {
  MessageCode failure = code::kOk;  // why it could not be loaded; kOk when it was
  ByteBlock bytes;                  // the whole file; empty for a file that does not exist yet
  std::string savePath;             // where a save goes: the file itself, past any symbolic links
  FileStamp stamp;                  // the file as it was read; none for a new file
};

// The stamp of the file at the path, symbolic links followed; one that does
// not exist when nothing is there.
[[nodiscard]] FileStamp StampOf(const std::string& path);

// How many bytes of text the host can hold now: the memory it has available,
// within the process's limits.
[[nodiscard]] std::size_t MemoryForText();

// Reads the whole file, each byte copied once. A file that does not exist in
// an existing directory loads as empty text, to be created on saving. A file
// that is not a regular file, cannot be opened or read, or holds more than
// maxBytes (or more than memory can be had for) fails with its code.
[[nodiscard]] LoadedFile LoadEditFile(const std::string& path, std::size_t maxBytes);

// Writes the runs of bytes, in order, to a new file in the same directory and
// renames it over the file, so that the file is either replaced whole or left
// as it was. `beforeRename`, when set, runs once the new file is whole and
// synced, right before the rename (to keep the old file elsewhere); a reason
// from it stops the save. Returns an empty text on success, else the reason.
[[nodiscard]] std::string SaveEditFile(const std::string& path,
                                       const std::vector<std::string_view>& runs,
                                       const std::function<std::string()>& beforeRename = {});

}  // namespace sidewise
