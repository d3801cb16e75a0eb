#pragma once
// What a journal says, counted for the summary line and the marks.

#include <cstddef>
#include <string>
#include <vector>

#include "dirmodel/plan.h"

namespace sidewise {

// How each source of a command ended, for its mark.
enum class SourceResult { kNotReached, kDone, kFailed };

// A copy's or a move's journal, counted.
struct TransferSummary {
  std::size_t done = 0;  // entries that arrived (directories made or merged into)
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
  std::vector<SourceResult> sources;  // one for each origin of the plan
  std::vector<std::size_t> written;   // the steps whose target was written
};

[[nodiscard]] TransferSummary SummaryOfTransfer(const Plan& plan, const Journal& journal);

// A delete's journal, counted.
struct DeleteSummary {
  std::size_t deleted = 0;
  std::size_t files = 0;        // of those, files and links
  std::size_t directories = 0;  // ... and directories
  std::size_t kept = 0;         // directories that still hold entries
  std::size_t failed = 0;
  MessageCode firstFault = code::kOk;
  std::string firstFaultName;
  std::vector<std::size_t> done;  // the origins whose entries were deleted
  bool stopped = false;           // Esc or a signal ended the run before its last step
};

[[nodiscard]] DeleteSummary SummaryOfDelete(const Journal& journal);

}  // namespace sidewise
