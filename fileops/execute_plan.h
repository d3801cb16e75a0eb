#pragma once
// The one executor of every plan. Directories are made (or merged into)
// before their contents and given their bits and dates after them; files go
// through temporary files and links as links; special files are skipped. A
// move renames within one file system; elsewhere it removes each source only
// after its copy arrived and while it is the file that was copied. A delete,
// a move and a rename act only on the file the plan found. A file that a step
// replaces or deletes is kept first (in the trash) when the plan is run with
// a keeper. Each step's result goes into the journal as it ends.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dirmodel/plan.h"
#include "platform/files.h"

namespace sidewise {

// Where a run stands, for its progress line.
struct TransferProgress {
  std::size_t entriesDone = 0;
  std::size_t entriesTotal = 0;
  std::int64_t bytesDone = 0;
  std::int64_t bytesTotal = 0;
  std::string_view name;  // the entry in progress
};
// Told of every step and every few MiB of a file; false stops the run
// before the next step (a file in progress is given up: its temporary file
// removed, its target as it was).
using TransferWatch = std::function<bool(const TransferProgress&)>;

// Where the files that steps replace or delete go, and how they come back.
struct Keeper {
  // Moves the file or link at `path` away; `keptAt` and `keptInfo` receive
  // its place, left empty when it stays for the step to remove for good (no
  // trash takes it and the user said so). Not set: every replaced and
  // deleted file is gone for good.
  std::function<MessageCode(const std::string& path, std::string& keptAt, std::string& keptInfo)>
      keep;
  // Puts a kept file back at `path`, never over a taken name.
  std::function<MessageCode(const std::string& keptAt, const std::string& path)> restore;
  // Keeps many files at once, as `keep` does each (the results and places at
  // the same index), for the steps on a remote side; not set: `keep` each.
  std::function<void(const std::vector<std::string>& paths, std::vector<MessageCode>& results,
                     std::vector<std::string>& keptAt, std::vector<std::string>& keptInfo)>
      keepMany;
};

// Told each entry of the journal as its step ends (for the log).
using StepDone = std::function<void(const Journal&, const JournalEntry&)>;

// The steps that the progress line counts: not those on the way, nor a
// move's source directories removed.
[[nodiscard]] bool CountedStep(const Step& step);
// A file (not a link or a directory) copied or moved: its bytes are counted.
[[nodiscard]] bool FileCopyStep(const Step& step);
// The journal a run of the plan begins with: an entry for each step, none reached.
[[nodiscard]] Journal JournalOfRun(const Plan& plan);
// The totals of a run's progress line, nothing done yet.
[[nodiscard]] TransferProgress ProgressOfRun(const Plan& plan);

// Runs the steps that are included, in order; the journal has one entry per
// step of the plan, at the same index.
[[nodiscard]] Journal ExecutePlan(Files& files, const Plan& plan, const Keeper& keeper,
                                  const TransferWatch& watch, const StepDone& stepDone = {});

// Runs a plan for a command on one entry: the program's runner keeps the
// old files in the trash and the journal for undo; not set, the plan runs
// alone, without a keeper.
using PlanRunner = std::function<Journal(const Plan&, const TransferWatch&)>;

// Runs the plan through the runner, or alone when there is none.
[[nodiscard]] Journal RunThrough(const PlanRunner& run, Files& files, const Plan& plan,
                                 const TransferWatch& watch);

// True when the entry on disk is still the one a plan found: the same device
// and inode where known, the same size (but a directory's) and last write.
[[nodiscard]] bool StillAsFound(const FileIdentity& found, const FileIdentity& now);

}  // namespace sidewise
