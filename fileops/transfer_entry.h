#pragma once
// The part that copy and move share: putting an entry into the other side's
// directory and list.

#include <cstdint>

#include "fileops/outcome.h"
#include "platform/files.h"

namespace sidewise {

// Results of a copy or a move, as the commands give them.
inline constexpr std::uint16_t kCopyDone = 0;
inline constexpr std::uint16_t kCopyNotDone = 1;
inline constexpr std::uint16_t kCopyDirectory = 204;

// What a transfer did.
struct TransferOutcome {
  Outcome outcome;
  std::uint16_t result = kCopyNotDone;  // kCopyDone, kCopyNotDone or kCopyDirectory
  bool renamed = false;  // a move whose source went (renamed, or copied and then deleted)
};

// Copies the request's entry of `from` to the other side (for a move, a rename
// within one file system where it may), and brings the other side's list up
// to date. A source that has gone from disk leaves its list.
[[nodiscard]] TransferOutcome TransferEntry(Files& files, DirList& from, DirList& to,
                                            const TransferRequest& request, bool move);

}  // namespace sidewise
