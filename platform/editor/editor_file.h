#pragma once
// Reading the file to edit and writing it back safely.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/byte_block.h"
#include "platform/message_code.h"

namespace sidewise {

struct LoadedFile {
  MessageCode failure = code::kOk;  // why it could not be loaded; kOk when it was
  ByteBlock bytes;                  // the whole file; empty for a file that does not exist yet
  std::string savePath;             // where a save goes: the file itself, past any symbolic links
};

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
// as it was. Returns an empty text on success, else the reason.
[[nodiscard]] std::string SaveEditFile(const std::string& path,
                                       const std::vector<std::string_view>& runs);

}  // namespace sidewise
