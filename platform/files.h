#pragma once
// The file services of the host, in the program's terms: every step returns 0
// or a message code (see message_code.h), never throws.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/message_code.h"

namespace sidewise {

// Attribute bits of a directory entry.
namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
inline constexpr std::uint8_t kAll = 0x3F;
}  // namespace attr

// One entry that a directory search found.
struct FoundEntry {
  std::string name;        // the whole name, as the host gives it
  std::int64_t size = 0;   // bytes; 0 for a directory
  std::uint32_t stamp = 0; // packed date and time of the last write
  std::uint8_t attr = 0;
};

// A directory search in progress; the next entry each call.
class DirectorySearch {
 public:
  virtual ~DirectorySearch() = default;
  // The next matching entry, or code::kNoMoreFiles at the end.
  [[nodiscard]] virtual MessageCode Next(FoundEntry& entry) = 0;
};

class Files {
 public:
  virtual ~Files() = default;

  // Starts a search of a pattern (directory part and a name pattern with "*"
  // and "?") for the entries the attribute mask allows; gives the first one.
  // Returns 0, code::kPathNotFound when the directory does not exist, or
  // code::kNoMoreFiles when nothing matches.
  [[nodiscard]] virtual MessageCode FindFirst(const std::string& pattern, std::uint8_t mask,
                                              FoundEntry& first,
                                              std::unique_ptr<DirectorySearch>& search) = 0;

  // The process's current directory, ending in "/" only at the root.
  [[nodiscard]] virtual std::string CurrentDirectory() = 0;
  // The user's home directory, for paths that begin with "~".
  [[nodiscard]] virtual std::string HomeDirectory() = 0;
  // Bytes free to the user on the file system of a directory, -1 when unknown.
  [[nodiscard]] virtual std::int64_t FreeBytes(const std::string& directory) = 0;
  // True when two directory paths name one directory (device and inode).
  [[nodiscard]] virtual bool SameDirectory(const std::string& a, const std::string& b) = 0;
};

}  // namespace sidewise
