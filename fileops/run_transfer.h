#pragma once
// Carrying out a surveyed transfer: directories made (or merged into) before
// their contents and given their bits and dates after them, files copied
// through temporary files, links as links, special files skipped. A move
// renames within one file system; elsewhere it removes each source only
// after its copy arrived and while it is the file the survey found, then
// each source directory that became empty, deepest first.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/transfer_plan.h"

namespace sidewise {

// What becomes of the entries whose target is taken.
enum class ReplaceChoice {
  kAll,    // every one is replaced
  kOlder,  // only those older than their source
  kNone,   // none: they are skipped
};

// Where a transfer stands, for its progress line.
struct TransferProgress {
  std::size_t entriesDone = 0;
  std::size_t entriesTotal = 0;
  std::int64_t bytesDone = 0;
  std::int64_t bytesTotal = 0;
  std::string_view name;  // the entry in progress
};
// Told of every entry and every few MiB of a file; false stops the transfer
// after the entry in progress (a file in progress is given up: its temporary
// file removed, its target as it was).
using TransferWatch = std::function<bool(const TransferProgress&)>;

// How each source ended, for the marks.
enum class SourceResult { kNotReached, kDone, kFailed };

struct TransferSummary {
  std::size_t done = 0;          // entries that arrived (directories made or merged into)
  // What happened, counted apart for the summary line: files and links that
  // arrived (for a move, whose source went), directories made on the target
  // side (for a move, only those whose source stayed), and a move's
  // directories whose source went.
  std::size_t files = 0;
  std::size_t directoriesMade = 0;
  std::size_t directoriesMoved = 0;
  std::size_t skipped = 0;       // taken targets left alone and special files
  std::size_t skippedNewer = 0;  // of those, targets newer than their source
  std::size_t specials = 0;      // of those, special files
  std::size_t failed = 0;        // entries that did not arrive, or a moved source kept
  std::size_t directoriesKept = 0;  // a move's source directories that still hold entries
  bool stopped = false;
  MessageCode firstFault = code::kOk;
  std::string firstFaultName;
  std::vector<SourceResult> sources;  // one for each source of the plan
  std::vector<std::size_t> written;   // the plan's files and links whose target was written
};

[[nodiscard]] TransferSummary RunTransfer(Files& files, const TransferPlan& plan, bool move,
                                          ReplaceChoice choice, const TransferWatch& watch);

}  // namespace sidewise
