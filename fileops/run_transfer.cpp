#include "fileops/run_transfer.h"

#include <set>
#include <string>

#include "dirmodel/paths.h"
#include "fileops/copy_through_temporary.h"

namespace sidewise {

namespace {

// True when `name` lies below the directory `directory` ("a/b" below "a").
bool Below(const std::string& name, const std::string& directory) {
  return name.size() > directory.size() && name.compare(0, directory.size(), directory) == 0 &&
         name[directory.size()] == '/';
}

class Run {
 public:
  Run(Files& files, const TransferPlan& plan, bool move, ReplaceChoice choice,
      const TransferWatch& watch)
      : files_(files), plan_(plan), move_(move), choice_(choice), watch_(watch) {
    summary_.sources.assign(plan.sources, SourceResult::kNotReached);
    progress_.entriesTotal = plan.counted;
    progress_.bytesTotal = plan.bytes;
  }

  TransferSummary Go() {
    if (!MakeSide()) return summary_;
    for (std::size_t at = 0; at < plan_.entries.size(); ++at) {
      const PlannedEntry& entry = plan_.entries[at];
      progress_.name = entry.name;
      if (Tell()) Do(at, entry);
      if (summary_.stopped) {
        // A source left half done is not done.
        if (summary_.sources[entry.source] == SourceResult::kDone) {
          summary_.sources[entry.source] = SourceResult::kNotReached;
        }
        break;
      }
      if (!entry.onTheWay) ++progress_.entriesDone;
      if (entry.kind == PlannedKind::kFile) progress_.bytesDone = bytesBefore_ + entry.identity.size;
      bytesBefore_ = progress_.bytesDone;
    }
    Finish();
    for (std::size_t s = 0; s < plan_.coveredBy.size(); ++s) {
      summary_.sources[s] = summary_.sources[plan_.coveredBy[s]];
    }
    return summary_;
  }

 private:
  bool Tell() {
    if (!watch_ || watch_(progress_)) return true;
    summary_.stopped = true;
    return false;
  }

  // The target side's own directory, when it was missing.
  bool MakeSide() {
    for (const std::string& directory : plan_.sideDirectoriesToMake) {
      const MessageCode made = files_.MakeDirectory(directory);
      if (made != code::kOk) {
        summary_.failed = plan_.counted;
        summary_.firstFault = made;
        summary_.firstFaultName = directory;
        summary_.sources.assign(plan_.sources, SourceResult::kFailed);
        return false;
      }
    }
    return true;
  }

  void Fail(const PlannedEntry& entry, MessageCode fault) {
    if (summary_.firstFault == code::kOk) {
      summary_.firstFault = fault;
      summary_.firstFaultName = entry.name;
    }
    if (!entry.onTheWay) ++summary_.failed;
    summary_.sources[entry.source] = SourceResult::kFailed;
  }

  void Arrived(const PlannedEntry& entry) {
    if (!entry.onTheWay) ++summary_.done;
    if (!entry.onTheWay && entry.kind != PlannedKind::kDirectory) ++summary_.files;
    if (summary_.sources[entry.source] == SourceResult::kNotReached) {
      summary_.sources[entry.source] = SourceResult::kDone;
    }
  }

  void Skip(const PlannedEntry& entry) {
    ++summary_.skipped;
    if (summary_.sources[entry.source] == SourceResult::kNotReached) {
      summary_.sources[entry.source] = SourceResult::kDone;
    }
  }

  void Do(std::size_t at, const PlannedEntry& entry) {
    for (const auto& [name, fault] : failedDirectories_) {
      if (Below(entry.name, name)) {
        Fail(entry, fault);
        return;
      }
    }
    if (entry.fault != code::kOk) {
      Fail(entry, entry.fault);
      if (entry.kind == PlannedKind::kDirectory) failedDirectories_.push_back({entry.name, entry.fault});
      return;
    }
    switch (entry.kind) {
      case PlannedKind::kSpecial:
        ++summary_.specials;
        Skip(entry);
        return;
      case PlannedKind::kDirectory: MakeDirectory(at, entry); return;
      case PlannedKind::kFile:
      case PlannedKind::kLink:
        if (entry.target.exists && !Replaces(entry)) {
          if (entry.targetNewer) ++summary_.skippedNewer;
          Skip(entry);
          return;
        }
        Transfer(at, entry);
        return;
    }
  }

  [[nodiscard]] bool Replaces(const PlannedEntry& entry) const {
    return choice_ == ReplaceChoice::kAll || (choice_ == ReplaceChoice::kOlder && entry.targetOlder);
  }

  void MakeDirectory(std::size_t at, const PlannedEntry& entry) {
    if (!entry.target.exists) {
      const MessageCode made = files_.MakeDirectory(plan_.toDirectory + entry.name);
      if (made != code::kOk) {
        Fail(entry, made);
        failedDirectories_.push_back({entry.name, made});
        return;
      }
      made_.push_back(at);
      if (!entry.onTheWay) ++summary_.directoriesMade;
    } else {
      merged_.push_back(at);
    }
    arrivedDirectories_.push_back(at);
    Arrived(entry);
  }

  CopyEnds EndsOf(const PlannedEntry& entry) const {
    CopyEnds ends;
    ends.sourcePath = plan_.fromDirectory + entry.name;
    ends.targetPath = plan_.toDirectory + entry.name;
    ends.targetDirectory = DirectoryPart(ends.targetPath);
    ends.targetOnDisk = entry.target.exists || entry.target.symbolicLink;
    return ends;
  }

  void Transfer(std::size_t at, const PlannedEntry& entry) {
    const CopyEnds ends = EndsOf(entry);
    // Within one file system a move renames what delete would remove: a
    // link, or a file whose owner may write it.
    if (move_ && (entry.kind == PlannedKind::kLink || entry.identity.ownerCanWrite)) {
      const MessageCode renamed = ends.targetOnDisk
                                      ? files_.RenameReplacing(ends.sourcePath, ends.targetPath)
                                      : files_.RenameNoReplace(ends.sourcePath, ends.targetPath);
      if (renamed == code::kOk) {
        summary_.written.push_back(at);
        Arrived(entry);
        return;
      }
      if (renamed != code::kNotSameDevice) {
        Fail(entry, renamed);
        return;
      }
    }
    CopyStep step;
    if (entry.kind == PlannedKind::kLink) {
      step = CopyLinkThroughTemporary(files_, ends);
    } else {
      FileIdentity copied;
      const CopyProgress bytes = [this](std::int64_t reached, std::int64_t) {
        progress_.bytesDone = bytesBefore_ + reached;
        return Tell();
      };
      step = CopyFileThroughTemporary(files_, ends, bytes, copied);
    }
    if (step.fault == code::kCopyStopped) {
      summary_.stopped = true;
      return;
    }
    if (step.fault != code::kOk) {
      Fail(entry, step.fault);
      return;
    }
    summary_.written.push_back(at);
    if (move_ && !RemoveSource(entry, ends.sourcePath)) return;
    Arrived(entry);
  }

  // A moved source goes only while it is the file the survey found.
  bool RemoveSource(const PlannedEntry& entry, const std::string& path) {
    FileIdentity now;
    MessageCode result = files_.IdentifyName(path, now);
    if (result == code::kOk && !Unchanged(entry.identity, now)) result = code::kSourceChanged;
    if (result == code::kOk) result = files_.DeleteFile(path);
    if (result == code::kOk) return true;
    Fail(entry, result);
    return false;
  }

  // The bits and dates of the directories made, deepest first, once their
  // contents are in; then a move's source directories that became empty.
  void Finish() {
    for (auto at = made_.rbegin(); at != made_.rend(); ++at) {
      const PlannedEntry& entry = plan_.entries[*at];
      Note(entry.name, files_.SetDirectoryAttributes(plan_.toDirectory + entry.name,
                                                     entry.identity.permissions,
                                                     entry.identity.lastWrite));
    }
    if (summary_.failed == 0 && !summary_.stopped) DateAsTheSources();
    for (auto side = plan_.sideDirectoriesToMake.rbegin();
         side != plan_.sideDirectoriesToMake.rend(); ++side) {
      Note(*side, files_.SetDirectoryAttributes(*side, plan_.fromIdentity.permissions,
                                                plan_.fromIdentity.lastWrite));
    }
    if (!move_) return;
    // Only a directory that arrived: an empty one whose target failed stays.
    for (auto at = arrivedDirectories_.rbegin(); at != arrivedDirectories_.rend(); ++at) {
      const PlannedEntry* entry = &plan_.entries[*at];
      if (entry->onTheWay) continue;
      const MessageCode removed = files_.RemoveDirectory(plan_.fromDirectory + entry->name);
      if (removed == code::kOk || removed == code::kFileNotFound) {
        ++summary_.directoriesMoved;
        if (!entry->target.exists) --summary_.directoriesMade;  // made, and now moved
      } else if (removed == code::kDirectoryNotEmpty) {
        ++summary_.directoriesKept;
      } else {
        --summary_.done;  // counted when it arrived; a source that stays is not moved
        Fail(*entry, removed);
      }
    }
  }

  // A fault that costs no entry: told when it is the first.
  // All of it done, a directory merged into, and one that was there and took
  // copies, read as their sources do, as a copy of the whole tree leaves them.
  // Not for a move: it dates its source directories today. A date that the
  // host refuses (a directory of another owner) is no fault of the copy.
  void DateAsTheSources() {
    for (const std::size_t at : merged_) {
      const PlannedEntry& entry = plan_.entries[at];
      (void)files_.SetDirectoryDate(plan_.toDirectory + entry.name, entry.identity.lastWrite);
    }
    if (move_) return;
    std::set<std::string> planned;
    for (const std::size_t at : made_) planned.insert(plan_.entries[at].name);
    for (const std::size_t at : merged_) planned.insert(plan_.entries[at].name);
    std::set<std::string> holders;  // "" for the side's directory
    for (const std::size_t at : summary_.written) {
      const std::string& name = plan_.entries[at].name;
      const std::string_view parent = ParentOf(name);
      const std::string holder(parent.substr(0, parent.empty() ? 0 : parent.size() - 1));
      if (!planned.contains(holder)) holders.insert(holder);
    }
    for (const std::string& holder : holders) {
      FileIdentity source;
      if (files_.IdentifyName(plan_.fromDirectory + holder, source) != code::kOk) continue;
      (void)files_.SetDirectoryDate(plan_.toDirectory + holder, source.lastWrite);
    }
  }

  void Note(const std::string& name, MessageCode fault) {
    if (fault == code::kOk || summary_.firstFault != code::kOk) return;
    summary_.firstFault = fault;
    summary_.firstFaultName = name;
  }

  Files& files_;
  const TransferPlan& plan_;
  bool move_;
  ReplaceChoice choice_;
  const TransferWatch& watch_;
  TransferSummary summary_;
  TransferProgress progress_;
  std::int64_t bytesBefore_ = 0;
  std::vector<std::size_t> made_;  // the planned directories made, in the order made
  std::vector<std::size_t> merged_;  // the planned directories that were there already
  std::vector<std::size_t> arrivedDirectories_;  // made or merged into
  std::vector<std::pair<std::string, MessageCode>> failedDirectories_;
};

}  // namespace

TransferSummary RunTransfer(Files& files, const TransferPlan& plan, bool move,
                            ReplaceChoice choice, const TransferWatch& watch) {
  return Run(files, plan, move, choice, watch).Go();
}

}  // namespace sidewise
