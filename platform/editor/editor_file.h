#pragma once
// Reading the file to edit and writing it back safely.

#include <cstddef>
#include <string>
#include <string_view>

namespace sidewise {

// The largest file the editor loads.
inline constexpr std::size_t kMaxEditBytes = std::size_t{32} * 1024 * 1024;

struct LoadedFile {
  bool ok = false;
  std::string bytes;     // the whole file; empty for a file that does not exist yet
  std::string savePath;  // where a save goes: the file itself, past any symbolic links
  std::string reason;    // why it failed, when not ok
};

// Reads the whole file. A file that does not exist in an existing directory
// loads as empty text, to be created on saving; a file that is not a regular
// file, cannot be opened or read, or is larger than maxBytes fails.
[[nodiscard]] LoadedFile LoadEditFile(const std::string& path, std::size_t maxBytes);

// Writes the bytes to a new file in the same directory and renames it over the
// file, so that the file is either replaced whole or left as it was. Returns
// an empty text on success, else the reason.
[[nodiscard]] std::string SaveEditFile(const std::string& path, std::string_view bytes);

}  // namespace sidewise
