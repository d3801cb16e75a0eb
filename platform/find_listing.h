#pragma once
// The listing that a host's GNU find prints for the program (`-printf` of
// kFindFormat): one record of NUL-ended fields per entry, read as a stream
// and turned into the entries a local directory search gives.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace sidewise {

// find's -printf format of one record: the type, the type of what a link leads
// to, the size, the last write (seconds.nanoseconds), the permission bits in
// octal, the device, the inode, a link's text and the path, each ended by NUL.
inline constexpr std::string_view kFindFormat = "%y\\0%Y\\0%s\\0%T@\\0%m\\0%D\\0%i\\0%l\\0%p\\0";

// Reads the records of one listing as its bytes come, in pieces cut anywhere.
class FindListing {
 public:
  // Each entry is named by its path with `prefix` (the starting point the
  // command gave find, ending in "/") taken off its front.
  explicit FindListing(std::string prefix) : prefix_(std::move(prefix)) {}

  // Takes the next bytes; each whole record is handed to `take` as an entry
  // (attribute bits as a local search sets them: directory, read-only when
  // the owner cannot write, hidden for a name beginning with "."; a link with
  // its own date and size and the kind of what it leads to). False when
  // `take` said to stop or a record was not one find prints.
  bool Feed(std::string_view bytes, const std::function<bool(const FoundEntry&)>& take);

  // True when the listing ended on a whole record.
  [[nodiscard]] bool Whole() const { return fields_ == 0 && field_.empty(); }
  // True when a record was not one that find prints.
  [[nodiscard]] bool Garbled() const { return garbled_; }

 private:
  bool EndRecord(const std::function<bool(const FoundEntry&)>& take);

  static constexpr std::size_t kFields = 9;
  std::string prefix_;
  std::string record_[kFields];
  std::size_t fields_ = 0;  // the fields of the record done so far
  std::string field_;       // the field being read
  bool garbled_ = false;
  FoundEntry entry_;
};

}  // namespace sidewise
