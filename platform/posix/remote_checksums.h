#pragma once
// The digests of files on a remote side's host: sha256sum -z given many
// names on one command line, its records parsed by their NUL ends, so that
// names with spaces, quotes, newlines or bytes that are no UTF-8 come back
// exact; a list too long for one command line is split into several.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_code.h"

namespace sidewise {

// The longest command line of digests, in bytes: well below the 128 KiB that
// Linux allows one argument (sshd hands the line to the shell as one).
inline constexpr std::size_t kChecksumCommandBytes = 64 * 1024;

// The exit status of a command of digests when the host has no sha256sum
// that takes -z.
inline constexpr int kNoSha256sum = 94;

// One command of digests: the paths [first, first + count) of its list.
struct ChecksumBatch {
  std::size_t first = 0;
  std::size_t count = 0;
  std::string command;
};

// The commands that make the digests of the paths (on the host, without
// "host:"), in order, each at most `limit` bytes long but for one that holds
// a single name longer than that.
[[nodiscard]] std::vector<ChecksumBatch> ChecksumBatches(const std::vector<std::string>& paths,
                                                         std::size_t limit);

// The records of `sha256sum -z` as they come, in pieces of any size: each a
// digest of 64 hexadecimal digits, two characters, the name and a NUL.
class ChecksumRecords {
 public:
  // Hands each whole record to `take` (digest, name); false when a record is
  // not one (the output of some other program).
  [[nodiscard]] bool Feed(std::string_view bytes,
                          const std::function<void(std::string_view, std::string_view)>& take);
  // True when nothing is left over after the last record.
  [[nodiscard]] bool Whole() const { return pending_.empty(); }

 private:
  std::string pending_;
};

// The code of one of sha256sum's complaints ("sha256sum: NAME: MESSAGE", in
// the C locale).
[[nodiscard]] MessageCode CodeOfChecksumComplaint(std::string_view line);

}  // namespace sidewise
