#include "fileops/execute_plan.h"

#include <ctime>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dirmodel/paths.h"
#include "fileops/copy_through_temporary.h"
#include "fileops/execute_remote_plan.h"
#include "fileops/name_steps.h"

namespace sidewise {

namespace {

// True when `path` lies below the directory `directory` ("/a/b" below "/a").
bool Below(const std::string& path, const std::string& directory) {
  return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
         path[directory.size()] == '/';
}

// The directory of a side's entry, without its closing "/" ("" for the side's own).
std::string HolderOf(const std::string& name) {
  const std::string_view parent = ParentOf(name);
  return std::string(parent.substr(0, parent.empty() ? 0 : parent.size() - 1));
}

class Run {
 public:
  Run(Files& files, const Plan& plan, const Keeper& keeper, const TransferWatch& watch,
      const StepDone& stepDone)
      : files_(files),
        plan_(plan),
        keeper_(keeper),
        watch_(watch),
        stepDone_(stepDone),
        journal_(JournalOfRun(plan)),
        progress_(ProgressOfRun(plan)) {}

  Journal Go() {
    for (std::size_t at = 0; at < plan_.steps.size(); ++at) {
      const Step& step = plan_.steps[at];
      JournalEntry& entry = journal_.entries[at];
      progress_.name = step.name;
      if (!Tell()) break;
      Do(step, entry);
      if (journal_.stopped) break;
      if (entry.result == StepResult::kFailed) failed_ = true;
      if (stepDone_) stepDone_(journal_, entry);
      if (CountedStep(step)) ++progress_.entriesDone;
      if (FileCopyStep(step)) progress_.bytesDone = bytesBefore_ + step.sourceFound.size;
      bytesBefore_ = progress_.bytesDone;
    }
    Finish();
    return std::move(journal_);
  }

 private:
  bool Tell() {
    if (!watch_ || watch_(progress_)) return true;
    journal_.stopped = true;
    return false;
  }

  static void Done(JournalEntry& entry) { entry.result = StepResult::kDone; }
  static void Fail(JournalEntry& entry, MessageCode fault) {
    entry.result = StepResult::kFailed;
    entry.fault = fault;
  }

  void Do(const Step& step, JournalEntry& entry) {
    if (!step.included) {
      entry.result = StepResult::kSkipped;
      return;
    }
    // What lies below a directory that could not be made fails with it.
    for (const auto& [path, fault] : failedDirectories_) {
      if (Below(step.target, path) || (step.target.empty() && Below(step.source, path))) {
        Fail(entry, fault);
        return;
      }
    }
    if (step.fault != code::kOk) {
      Fail(entry, step.fault);
      if (step.kind == StepKind::kMakeDirectory) failedDirectories_.emplace_back(step.target, step.fault);
      return;
    }
    switch (step.kind) {
      case StepKind::kSkip: entry.result = StepResult::kSkipped; return;
      case StepKind::kMakeDirectory: MakeDirectory(step, entry); return;
      case StepKind::kCopyFile:
      case StepKind::kCopyLink:
      case StepKind::kReplaceFile:
      case StepKind::kMove: Transfer(step, entry); return;
      case StepKind::kDeleteFile: names_.DeleteFile(step, entry); return;
      case StepKind::kRemoveDirectory: names_.RemoveDirectory(step, entry); return;
      case StepKind::kRename: names_.Rename(step, entry); return;
      case StepKind::kRestore: names_.Restore(step, entry); return;
    }
  }

  void MakeDirectory(const Step& step, JournalEntry& entry) {
    if (!step.targetFound.exists) {
      const MessageCode made = files_.MakeDirectory(step.target);
      if (made != code::kOk) {
        Fail(entry, made);
        failedDirectories_.emplace_back(step.target, made);
        return;
      }
      made_.push_back(&entry);
    } else {
      merged_.push_back(&entry);
    }
    if (!step.onTheWay) arrived_.insert(step.name);
    Done(entry);
  }

  void Arrived(const Step& step, JournalEntry& entry, std::int64_t bytes) {
    entry.bytes = bytes;
    (void)files_.IdentifyName(step.target, entry.left);
    written_.push_back(&step);
    Done(entry);
  }

  void Transfer(const Step& step, JournalEntry& entry) {
    const bool link = step.sourceFound.symbolicLink;
    // Undo moves back only the very file the move left.
    if (step.kind == StepKind::kMove && plan_.operation == "undo") {
      const MessageCode found = names_.CheckFound(step, step.source);
      if (found != code::kOk) {
        Fail(entry, found);
        return;
      }
    }
    CopyEnds ends;
    ends.sourcePath = step.source;
    ends.targetPath = step.target;
    ends.targetDirectory = DirectoryPart(step.target);
    ends.targetOnDisk = step.targetFound.exists || step.targetFound.symbolicLink;
    // A file in the target's place (not a link, which is replaced whatever it
    // leads to) is replaced only where it could be written.
    if (step.targetFound.exists && !step.targetFound.symbolicLink) {
      const MessageCode writable = files_.CheckWritable(step.target);
      if (writable != code::kOk) {
        Fail(entry, writable);
        return;
      }
    }
    // Within one file system a move renames what delete would remove: a
    // link, or a file whose owner may write it.
    if (step.kind == StepKind::kMove && (link || step.sourceFound.ownerCanWrite) &&
        (!ends.targetOnDisk || step.sourceFound.device == step.targetFound.device)) {
      bool movedAway = false;
      MessageCode renamed =
          ends.targetOnDisk ? names_.Keep(entry, step.target, movedAway) : code::kOk;
      if (renamed == code::kOk) {
        renamed = ends.targetOnDisk && !movedAway
                      ? files_.RenameReplacing(step.source, step.target)
                      : files_.RenameNoReplace(step.source, step.target);
      }
      if (renamed == code::kOk) {
        Arrived(step, entry, 0);
        return;
      }
      names_.PutBack(entry, step.target);
      if (renamed != code::kNotSameDevice) {
        Fail(entry, renamed);
        return;
      }
    }
    if (ends.targetOnDisk && keeper_.keep) {
      ends.beforeReplace = [this, &entry, &step](bool& movedAway) {
        return names_.Keep(entry, step.target, movedAway);
      };
    }
    CopyStep copied;
    FileIdentity opened = step.sourceFound;
    if (link) {
      copied = CopyLinkThroughTemporary(files_, ends);
    } else {
      const CopyProgress bytes = [this](std::int64_t reached, std::int64_t) {
        progress_.bytesDone = bytesBefore_ + reached;
        return Tell();
      };
      copied = CopyFileThroughTemporary(files_, ends, bytes, opened);
    }
    entry.nextFault = copied.discardFault;
    if (copied.fault != code::kOk) names_.PutBack(entry, step.target);
    if (copied.fault == code::kCopyStopped) {
      entry.result = StepResult::kNotReached;
      entry.fault = copied.fault;
      journal_.stopped = true;
      return;
    }
    if (copied.fault != code::kOk) {
      Fail(entry, copied.fault);
      return;
    }
    Arrived(step, entry, link ? 0 : opened.size);
    if (step.kind == StepKind::kMove) RemoveMovedSource(step, entry, opened);
  }

  // A moved source goes only while it is the file that the plan found and
  // that was copied; one that stays fails the step, though its copy arrived
  // (`left` says so).
  void RemoveMovedSource(const Step& step, JournalEntry& entry, const FileIdentity& copied) {
    FileIdentity now;
    MessageCode result = files_.IdentifyName(step.source, now);
    if (result == code::kOk && (!Unchanged(copied, now) || !StillAsFound(step.sourceFound, now))) {
      result = code::kSourceChanged;
    }
    if (result == code::kOk) result = files_.DeleteFile(step.source);
    if (result != code::kOk) Fail(entry, result);
  }

  // The bits and dates of the directories made, deepest first, once their
  // contents are in; for a whole copy, the directories merged into and those
  // that took copies then read as their sources do.
  void Finish() {
    for (auto at = made_.rbegin(); at != made_.rend(); ++at) {
      JournalEntry& entry = **at;
      const MessageCode set = files_.SetDirectoryAttributes(
          entry.step.target, entry.step.sourceFound.permissions, entry.step.sourceFound.lastWrite);
      if (set != code::kOk && entry.nextFault == code::kOk) entry.nextFault = set;
    }
    if (plan_.datesAsSources && !failed_ && !journal_.stopped) DateAsTheSources();
  }

  // A date that the host refuses (a directory of another owner) is no fault
  // of the copy. Not the holders for a move: it dates its source directories today.
  void DateAsTheSources() {
    for (const JournalEntry* entry : merged_) {
      (void)files_.SetDirectoryDate(entry->step.target, entry->step.sourceFound.lastWrite);
    }
    if (plan_.operation != "copy") return;
    std::set<std::string> planned;  // the directories, made or merged into, by target path
    for (const JournalEntry* entry : made_) planned.insert(entry->step.target);
    for (const JournalEntry* entry : merged_) planned.insert(entry->step.target);
    // Each holder once, by its target path: its source's date.
    std::unordered_map<std::string, std::string> holders;
    for (const Step* step : written_) {
      const std::string target = HolderOf(step->target);
      if (!planned.contains(target)) holders.emplace(target, HolderOf(step->source));
    }
    for (const auto& [target, source] : holders) {
      FileIdentity found;
      if (files_.IdentifyName(source, found) != code::kOk) continue;
      (void)files_.SetDirectoryDate(target, found.lastWrite);
    }
  }

  Files& files_;
  const Plan& plan_;
  const Keeper& keeper_;
  const TransferWatch& watch_;
  const StepDone& stepDone_;
  Journal journal_;
  TransferProgress progress_;
  std::int64_t bytesBefore_ = 0;
  bool failed_ = false;
  std::vector<JournalEntry*> made_;    // the directories made, in the order made
  std::vector<JournalEntry*> merged_;  // the directories that were there already
  std::set<std::string> arrived_;      // the names of the directories made or merged into
  NameSteps names_{files_, plan_, keeper_, arrived_};
  std::vector<const Step*> written_;   // the steps whose target was written
  std::vector<std::pair<std::string, MessageCode>> failedDirectories_;  // by target path
};

}  // namespace

bool StillAsFound(const FileIdentity& found, const FileIdentity& now) {
  if (found.inode != 0 && (found.device != now.device || found.inode != now.inode)) return false;
  if (found.directory || now.directory) return found.directory == now.directory;
  if (found.size != now.size || found.lastWrite.seconds != now.lastWrite.seconds) return false;
  return found.lastWrite.nanoseconds == 0 ||
         found.lastWrite.nanoseconds == now.lastWrite.nanoseconds;
}

bool CountedStep(const Step& step) {
  return !step.onTheWay && step.kind != StepKind::kRemoveDirectory;
}

bool FileCopyStep(const Step& step) {
  return (step.kind == StepKind::kCopyFile || step.kind == StepKind::kReplaceFile ||
          step.kind == StepKind::kMove) &&
         !step.sourceFound.symbolicLink && !step.sourceFound.directory;
}

Journal JournalOfRun(const Plan& plan) {
  Journal journal;
  journal.operation = plan.operation;
  journal.redoes = plan.redoes;
  journal.startedAt = static_cast<std::int64_t>(std::time(nullptr));
  journal.entries.resize(plan.steps.size());
  for (std::size_t at = 0; at < plan.steps.size(); ++at) journal.entries[at].step = plan.steps[at];
  return journal;
}

TransferProgress ProgressOfRun(const Plan& plan) {
  TransferProgress progress;
  for (const Step& step : plan.steps) {
    if (CountedStep(step)) ++progress.entriesTotal;
    if (FileCopyStep(step)) progress.bytesTotal += step.sourceFound.size;
  }
  return progress;
}

Journal ExecutePlan(Files& files, const Plan& plan, const Keeper& keeper,
                    const TransferWatch& watch, const StepDone& stepDone) {
  if (TouchesRemoteSide(plan)) return ExecuteRemotePlan(files, plan, keeper, watch, stepDone);
  return Run(files, plan, keeper, watch, stepDone).Go();
}

Journal RunThrough(const PlanRunner& run, Files& files, const Plan& plan,
                   const TransferWatch& watch) {
  if (run) return run(plan, watch);
  return ExecutePlan(files, plan, Keeper{}, watch);
}

}  // namespace sidewise
