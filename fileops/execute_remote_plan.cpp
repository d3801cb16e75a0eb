#include "fileops/execute_remote_plan.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "fileops/name_steps.h"
#include "platform/remote_path.h"

namespace sidewise {

namespace {

bool Below(const std::string& path, const std::string& directory) {
  return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
         path[directory.size()] == '/';
}

bool IsCopy(StepKind kind) {
  return kind == StepKind::kCopyFile || kind == StepKind::kCopyLink ||
         kind == StepKind::kReplaceFile || kind == StepKind::kMove;
}

bool Taken(const FileIdentity& found) { return found.exists || found.symbolicLink; }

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
    for (std::size_t at = 0; at < plan_.steps.size() && !journal_.stopped; ++at) {
      progress_.name = plan_.steps[at].name;
      if (!Tell()) break;
      Do(at);
    }
    if (!journal_.stopped) Flush();
    if (!journal_.stopped) FlushDeletes();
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

  // A step has ended: into the log, and counted unless a transfer counted it.
  void Ended(JournalEntry& entry, bool counted) {
    if (entry.result == StepResult::kFailed) failed_ = true;
    if (stepDone_) stepDone_(journal_, entry);
    if (!counted && CountedStep(entry.step)) ++progress_.entriesDone;
  }

  void Do(std::size_t at) {
    const Step& step = plan_.steps[at];
    JournalEntry& entry = journal_.entries[at];
    if (!step.included) {
      entry.result = StepResult::kSkipped;
      Ended(entry, false);
      return;
    }
    for (const auto& [path, fault] : failedDirectories_) {
      if (Below(step.target, path) || (step.target.empty() && Below(step.source, path))) {
        Fail(entry, fault);
        Ended(entry, false);
        return;
      }
    }
    if (step.fault != code::kOk) {
      Fail(entry, step.fault);
      if (step.kind == StepKind::kMakeDirectory) failedDirectories_.emplace_back(step.target, step.fault);
      Ended(entry, false);
      return;
    }
    if (step.kind == StepKind::kSkip) {
      entry.result = StepResult::kSkipped;
      Ended(entry, false);
      return;
    }
    // The copies between hosts are gathered for one transfer; a step that may
    // depend on them (a file deleted where a copy goes, a directory removed
    // once its contents moved) sends them first, a directory made does not.
    if (IsCopy(step.kind) && !OnOneHost(step)) {
      FlushDeletes();
      pending_.push_back(at);
      return;
    }
    // The directories to make on a host go together, before the copies.
    if (step.kind == StepKind::kMakeDirectory && !step.targetFound.exists &&
        IsRemotePath(step.target)) {
      FlushDeletes();
      pendingDirectories_.push_back(at);
      return;
    }
    // Deletes on a host go together as well, after the copies before them.
    if (step.kind == StepKind::kDeleteFile && IsRemotePath(step.source)) {
      Flush();
      if (!journal_.stopped) pendingDeletes_.push_back(at);
      return;
    }
    if (step.kind != StepKind::kMakeDirectory) {
      Flush();
      FlushDeletes();
    }
    if (journal_.stopped) return;
    switch (step.kind) {
      case StepKind::kMakeDirectory: MakeDirectory(step, entry); break;
      case StepKind::kDeleteFile: names_.DeleteFile(step, entry); break;
      case StepKind::kRemoveDirectory: names_.RemoveDirectory(step, entry); break;
      case StepKind::kRename: names_.Rename(step, entry); break;
      case StepKind::kRestore: names_.Restore(step, entry); break;
      case StepKind::kMove: MoveOnHost(step, entry); break;
      case StepKind::kCopyFile:
      case StepKind::kCopyLink:
      case StepKind::kReplaceFile: Fail(entry, code::kBetweenTwoHosts); break;
      case StepKind::kSkip: break;
    }
    Ended(entry, false);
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

  // The copies gathered, in one transfer: the targets (and the sources of
  // undo's moves) checked first in one question (a free one still free, a
  // taken one as listed), the old targets kept, then every target looked at
  // to tell what arrived.
  void Flush() {
    FlushDirectories();
    if (pending_.empty()) return;
    std::vector<std::size_t> batch;
    batch.swap(pending_);
    std::vector<std::size_t> going;
    std::vector<std::string> checked;
    std::vector<const FileIdentity*> expected;
    for (const std::size_t at : batch) {
      const Step& step = plan_.steps[at];
      JournalEntry& entry = journal_.entries[at];
      // What lies below a directory that could not be made fails with it.
      if (const MessageCode below = BelowFailedDirectory(step); below != code::kOk) {
        Fail(entry, below);
        continue;
      }
      const bool sourceRemote = IsRemotePath(step.source);
      if (sourceRemote == IsRemotePath(step.target)) {
        Fail(entry, sourceRemote ? code::kBetweenTwoHosts : code::kNotOnRemoteSide);
        continue;
      }
      going.push_back(at);
      checked.push_back(step.target);
      expected.push_back(&step.targetFound);
      // Undo moves back only the very file the move left.
      if (step.kind == StepKind::kMove && plan_.operation == "undo") {
        checked.push_back(step.source);
        expected.push_back(&step.sourceFound);
      }
    }
    std::vector<FileIdentity> now;
    const MessageCode asked = files_.IdentifyMany(checked, now);
    std::set<const FileIdentity*> changed;
    std::set<const FileIdentity*> readOnly;
    for (std::size_t i = 0; i < checked.size(); ++i) {
      const bool same = Taken(*expected[i]) ? StillAsFound(*expected[i], now[i]) : !Taken(now[i]);
      if (asked != code::kOk || !same) changed.insert(expected[i]);
      // A file (not a link) is replaced only where its owner may write it, as
      // the read-only mark says.
      if (asked == code::kOk && now[i].exists && !now[i].symbolicLink && !now[i].ownerCanWrite) {
        readOnly.insert(expected[i]);
      }
    }
    std::vector<std::size_t> sent;
    std::vector<bool> movedAway(plan_.steps.size(), false);
    std::vector<std::pair<std::string, std::string>> copies;     // to free names
    std::vector<std::pair<std::string, std::string>> replacing;  // over a target kept nowhere
    for (const std::size_t at : going) {
      const Step& step = plan_.steps[at];
      JournalEntry& entry = journal_.entries[at];
      if (changed.contains(&step.targetFound) || changed.contains(&step.sourceFound)) {
        Fail(entry, asked != code::kOk ? asked : code::kChangedSinceListed);
        continue;
      }
      if (readOnly.contains(&step.targetFound)) {
        Fail(entry, code::kAccessDenied);
        continue;
      }
      if (Taken(step.targetFound)) {
        bool away = false;
        if (const MessageCode kept = names_.Keep(entry, step.target, away); kept != code::kOk) {
          Fail(entry, kept);
          continue;
        }
        movedAway[at] = away;
      }
      sent.push_back(at);
      (Taken(step.targetFound) && !movedAway[at] ? replacing : copies)
          .emplace_back(step.source, step.target);
    }
    // The bytes done before the file under way, which its ticks count from.
    std::int64_t before = progress_.bytesDone;
    const HostCopyWatch arrived = [this, &before](const HostCopyTick& tick) {
      if (tick.arrived) {
        ++progress_.entriesDone;
        before += tick.bytes;
        progress_.bytesDone = before;
      } else if (tick.bytes >= 0) {
        progress_.bytesDone = before + tick.bytes;
      }
      return Tell();
    };
    // A name taken since the check is left alone, as a local copy leaves it.
    MessageCode ran = copies.empty() ? code::kOk : files_.CopyBetweenHosts(copies, false, arrived);
    if (!replacing.empty() && ran != code::kCopyStopped) {
      const MessageCode over = files_.CopyBetweenHosts(replacing, true, arrived);
      if (ran == code::kOk || over == code::kCopyStopped) ran = over;
    }
    if (ran == code::kCopyStopped) journal_.stopped = true;
    std::vector<std::string> targets;
    for (const std::size_t at : sent) targets.push_back(plan_.steps[at].target);
    std::vector<FileIdentity> left;
    const MessageCode looked = targets.empty() ? code::kOk : files_.IdentifyMany(targets, left);
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const std::size_t at = sent[i];
      const Step& step = plan_.steps[at];
      JournalEntry& entry = journal_.entries[at];
      if (looked == code::kOk && Arrived(step, movedAway[at], left[i])) {
        entry.bytes = step.sourceFound.symbolicLink ? 0 : left[i].size;
        entry.left = left[i];
        Done(entry);
        written_.push_back(&step);
        if (step.kind == StepKind::kMove) RemoveMovedSource(step, entry);
        continue;
      }
      names_.PutBack(entry, step.target);
      if (ran == code::kCopyStopped) {
        entry.result = StepResult::kNotReached;
        entry.fault = code::kCopyStopped;
        journal_.stopped = true;
      } else {
        Fail(entry, ran != code::kOk ? ran : (looked != code::kOk ? looked : code::kWriteError));
      }
    }
    for (const std::size_t at : batch) {
      JournalEntry& entry = journal_.entries[at];
      if (entry.result != StepResult::kNotReached) Ended(entry, true);
    }
    // The files counted as they came; the rest of the batch now (not the
    // part of one under way when the transfer ended).
    progress_.bytesDone = before;
    for (const std::size_t at : batch) {
      const Step& step = plan_.steps[at];
      if (FileCopyStep(step) && journal_.entries[at].result != StepResult::kDone) {
        progress_.bytesDone += step.sourceFound.size;
        if (CountedStep(step)) ++progress_.entriesDone;
      }
    }
  }

  // Both ends on one host: a move there is a rename (which the host's mv
  // turns into a copy across its file systems); a copy is not made.
  static bool OnOneHost(const Step& step) {
    const std::optional<RemoteSpec> from = RemoteOf(step.source);
    const std::optional<RemoteSpec> to = RemoteOf(step.target);
    return from && to && from->host == to->host;
  }

  void MoveOnHost(const Step& step, JournalEntry& entry) {
    MessageCode result = plan_.operation == "undo" ? names_.CheckFound(step, step.source) : code::kOk;
    const bool taken = Taken(step.targetFound);
    bool movedAway = false;
    if (result == code::kOk && taken) {
      FileIdentity now;
      result = files_.IdentifyName(step.target, now);
      if (result == code::kOk && !StillAsFound(step.targetFound, now)) {
        result = code::kChangedSinceListed;
      }
      if (result == code::kOk) result = names_.Keep(entry, step.target, movedAway);
    }
    if (result == code::kOk) {
      result = taken && !movedAway ? files_.RenameReplacing(step.source, step.target)
                                   : files_.RenameNoReplace(step.source, step.target);
    }
    if (result != code::kOk) {
      names_.PutBack(entry, step.target);
      Fail(entry, result);
      return;
    }
    (void)files_.IdentifyName(step.target, entry.left);
    Done(entry);
  }

  MessageCode BelowFailedDirectory(const Step& step) const {
    for (const auto& [path, fault] : failedDirectories_) {
      if (Below(step.target, path)) return fault;
    }
    return code::kOk;
  }

  // The directories gathered, made on their host in one command.
  void FlushDirectories() {
    if (pendingDirectories_.empty()) return;
    std::vector<std::size_t> batch;
    batch.swap(pendingDirectories_);
    std::vector<std::string> paths;
    for (const std::size_t at : batch) paths.push_back(plan_.steps[at].target);
    std::vector<MessageCode> results;
    files_.MakeDirectories(paths, results);
    for (std::size_t k = 0; k < batch.size(); ++k) {
      const Step& step = plan_.steps[batch[k]];
      JournalEntry& entry = journal_.entries[batch[k]];
      if (const MessageCode below = BelowFailedDirectory(step); below != code::kOk) {
        Fail(entry, below);
      } else if (results[k] != code::kOk) {
        Fail(entry, results[k]);
        failedDirectories_.emplace_back(step.target, results[k]);
      } else {
        made_.push_back(&entry);
        if (!step.onTheWay) arrived_.insert(step.name);
        Done(entry);
      }
      Ended(entry, false);
    }
  }

  // The deletes gathered on a host: all checked in one question, kept in
  // the trash together, the rest deleted for good together.
  void FlushDeletes() {
    if (pendingDeletes_.empty()) return;
    std::vector<std::size_t> batch;
    batch.swap(pendingDeletes_);
    std::vector<std::string> sources;
    for (const std::size_t at : batch) sources.push_back(plan_.steps[at].source);
    std::vector<FileIdentity> now;
    const MessageCode asked = files_.IdentifyMany(sources, now);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const Step& step = plan_.steps[batch[i]];
      JournalEntry& entry = journal_.entries[batch[i]];
      if (asked != code::kOk) {
        Fail(entry, asked);
      } else if (!Taken(now[i])) {
        Fail(entry, code::kFileNotFound);
      } else if (!StillAsFound(step.sourceFound, now[i])) {
        Fail(entry, code::kChangedSinceListed);
      } else {
        found.push_back(batch[i]);
      }
    }
    std::vector<std::size_t> forGood;
    if (keeper_.keepMany) {
      std::vector<std::string> paths;
      for (const std::size_t at : found) paths.push_back(plan_.steps[at].source);
      std::vector<MessageCode> results;
      std::vector<std::string> keptAt;
      std::vector<std::string> keptInfo;
      keeper_.keepMany(paths, results, keptAt, keptInfo);
      for (std::size_t k = 0; k < found.size(); ++k) {
        JournalEntry& entry = journal_.entries[found[k]];
        entry.keptAt = keptAt[k];
        entry.keptInfo = keptInfo[k];
        if (results[k] != code::kOk) {
          Fail(entry, results[k]);
        } else if (entry.keptAt.empty()) {
          forGood.push_back(found[k]);
        } else {
          entry.bytes = entry.step.sourceFound.size;
          Done(entry);
        }
      }
    } else {
      for (const std::size_t at : found) {
        JournalEntry& entry = journal_.entries[at];
        bool movedAway = false;
        if (const MessageCode kept = names_.Keep(entry, entry.step.source, movedAway);
            kept != code::kOk) {
          Fail(entry, kept);
        } else if (movedAway) {
          entry.bytes = entry.step.sourceFound.size;
          Done(entry);
        } else {
          forGood.push_back(at);
        }
      }
    }
    std::vector<std::string> paths;
    for (const std::size_t at : forGood) paths.push_back(plan_.steps[at].source);
    std::vector<MessageCode> results;
    if (!paths.empty()) files_.DeleteMany(paths, results);
    for (std::size_t k = 0; k < forGood.size(); ++k) {
      JournalEntry& entry = journal_.entries[forGood[k]];
      if (results[k] != code::kOk) {
        Fail(entry, results[k]);
      } else {
        entry.bytes = entry.step.sourceFound.size;
        Done(entry);
      }
    }
    for (const std::size_t at : batch) Ended(journal_.entries[at], false);
    (void)Tell();
  }

  // The copy is in its place: a new entry there (not the old target left
  // where no keeper took it), of the source's kind, size and second.
  static bool Arrived(const Step& step, bool movedAway, const FileIdentity& now) {
    if (!Taken(now)) return false;
    if (Taken(step.targetFound) && !movedAway && step.targetFound.inode != 0 &&
        now.inode == step.targetFound.inode && now.device == step.targetFound.device) {
      return false;
    }
    if (step.sourceFound.symbolicLink) return now.symbolicLink;
    return !now.symbolicLink && now.size == step.sourceFound.size &&
           now.lastWrite.seconds == step.sourceFound.lastWrite.seconds;
  }

  void RemoveMovedSource(const Step& step, JournalEntry& entry) {
    FileIdentity now;
    MessageCode result = files_.IdentifyName(step.source, now);
    if (result == code::kOk && !StillAsFound(step.sourceFound, now)) result = code::kSourceChanged;
    if (result == code::kOk) result = files_.DeleteFile(step.source);
    if (result != code::kOk) Fail(entry, result);
  }

  // The bits and dates of the directories made, deepest first; for a whole
  // copy, the directories merged into then read as their sources do.
  void Finish() {
    std::vector<std::string> paths;
    std::vector<std::uint32_t> bits;
    std::vector<FileTime> times;
    for (auto at = made_.rbegin(); at != made_.rend(); ++at) {
      paths.push_back((*at)->step.target);
      bits.push_back((*at)->step.sourceFound.permissions);
      times.push_back((*at)->step.sourceFound.lastWrite);
    }
    std::vector<MessageCode> results;
    if (!paths.empty()) files_.SetDirectoriesAttributes(paths, bits, times, results);
    for (std::size_t k = 0; k < results.size(); ++k) {
      JournalEntry& entry = *made_[made_.size() - 1 - k];
      if (results[k] != code::kOk && entry.nextFault == code::kOk) entry.nextFault = results[k];
    }
    if (!plan_.datesAsSources || failed_ || journal_.stopped) return;
    for (const JournalEntry* entry : merged_) {
      (void)files_.SetDirectoryDate(entry->step.target, entry->step.sourceFound.lastWrite);
    }
    if (plan_.operation != "copy") return;
    // The directories that took copies, but those planned, once each: their sources' dates.
    std::set<std::string> planned;
    for (const JournalEntry* entry : made_) planned.insert(entry->step.target);
    for (const JournalEntry* entry : merged_) planned.insert(entry->step.target);
    std::map<std::string, std::string> holders;
    for (const Step* step : written_) {
      const std::string target = HolderOf(step->target);
      if (!planned.contains(target)) holders.emplace(target, HolderOf(step->source));
    }
    for (const auto& [target, source] : holders) {
      FileIdentity found;
      if (files_.IdentifyName(source, found) != code::kOk || !found.exists) continue;
      (void)files_.SetDirectoryDate(target, found.lastWrite);
    }
  }

  // The directory that holds a path, without its closing "/".
  static std::string HolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
  }

  Files& files_;
  const Plan& plan_;
  const Keeper& keeper_;
  const TransferWatch& watch_;
  const StepDone& stepDone_;
  Journal journal_;
  TransferProgress progress_;
  bool failed_ = false;
  std::vector<std::size_t> pending_;  // the copies gathered for the next transfer
  std::vector<std::size_t> pendingDeletes_;  // the deletes on a host gathered
  std::vector<std::size_t> pendingDirectories_;  // the directories to make on a host
  std::vector<JournalEntry*> made_;
  std::vector<JournalEntry*> merged_;
  std::set<std::string> arrived_;
  NameSteps names_{files_, plan_, keeper_, arrived_};
  std::vector<const Step*> written_;  // the copies that arrived
  std::vector<std::pair<std::string, MessageCode>> failedDirectories_;
};

}  // namespace

bool TouchesRemoteSide(const Plan& plan) {
  for (const Step& step : plan.steps) {
    if (IsRemotePath(step.source) || IsRemotePath(step.target)) return true;
  }
  return false;
}

Journal ExecuteRemotePlan(Files& files, const Plan& plan, const Keeper& keeper,
                          const TransferWatch& watch, const StepDone& stepDone) {
  return Run(files, plan, keeper, watch, stepDone).Go();
}

}  // namespace sidewise
