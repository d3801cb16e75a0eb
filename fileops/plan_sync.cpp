#include "fileops/plan_sync.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <set>
#include <thread>
#include <utility>

#include "fileops/plan_transfer.h"

namespace sidewise {

namespace {

using Listing = std::vector<std::pair<std::string, FileIdentity>>;

// The entries looked at between two calls of the watch.
constexpr std::size_t kEntriesBetweenWatches = 256;

// The count of the entries looked at, told to the watch now and then.
class Looking {
 public:
  explicit Looking(const SurveyWatch& watch) : watch_(watch) {}

  // Counts `entries` more; false once the watch stopped the plan.
  bool See(std::size_t entries = 1) {
    if (stopped_) return false;
    const std::size_t before = counted_ / kEntriesBetweenWatches;
    counted_ += entries;
    if (watch_ && counted_ / kEntriesBetweenWatches != before && !watch_(counted_)) {
      stopped_ = true;
    }
    return !stopped_;
  }
  [[nodiscard]] bool Stopped() const { return stopped_; }
  // The watch of a part planned elsewhere, its entries counted after these.
  [[nodiscard]] SurveyWatch After() {
    if (!watch_) return {};
    const std::size_t base = counted_;
    return [this, base](std::size_t entries) {
      if (!watch_(base + entries)) stopped_ = true;
      return !stopped_;
    };
  }
  // Adds the entries a part planned elsewhere looked at.
  void Add(std::size_t entries) { counted_ += entries; }

 private:
  const SurveyWatch& watch_;
  std::size_t counted_ = 0;
  bool stopped_ = false;
};

bool IsDirectory(const FileIdentity& found) { return found.directory && !found.symbolicLink; }

bool Below(const std::string& name, const std::string& directory) {
  return name.size() > directory.size() && name.starts_with(directory) &&
         name[directory.size()] == '/';
}

// The entries of the directory `name` below `directory`, in name order, but
// those the patterns leave out (counted in `leftOut`).
MessageCode ListSorted(Files& files, const std::string& directory, const std::string& name,
                       const ExcludePatterns* leaveOut, std::size_t& leftOut, Listing& children) {
  const MessageCode listed = files.ListEntries(directory + name, children);
  if (leaveOut != nullptr && !leaveOut->Empty()) {
    std::erase_if(children, [&](const auto& child) {
      const bool out = leaveOut->LeavesOut(name + "/" + child.first, IsDirectory(child.second));
      if (out) ++leftOut;
      return out;
    });
  }
  std::sort(children.begin(), children.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return listed;
}

// How two entries found on the disk compare, as the rows judge a pair whose
// contents are not known.
RowState StateOfFound(const FileIdentity& left, const FileIdentity& right,
                      const DateTolerance& tolerance) {
  if (IsDirectory(left) != IsDirectory(right) || left.symbolicLink != right.symbolicLink) {
    return RowState::kFileAndDirectory;
  }
  DirEntry a;
  a.stamp = left.lastWrite.seconds;
  DirEntry b;
  b.stamp = right.lastWrite.seconds;
  if (!SameDate(a, b, tolerance)) {
    return a.stamp > b.stamp ? RowState::kLeftNewer : RowState::kRightNewer;
  }
  if (!IsDirectory(left) && left.size != right.size) return RowState::kSizeDiffers;
  return RowState::kEqual;
}

// Both sides' entries of one pair of directories, sorted by name.
struct ListedPair {
  bool read = false;  // both sides could be read
  Listing left;
  Listing right;
  std::size_t leftOut = 0;
};

ListedPair ListPair(Files& files, const SyncRequest& request, const std::string& name) {
  ListedPair pair;
  pair.read = ListSorted(files, request.leftDirectory, name, request.leaveOut, pair.leftOut,
                         pair.left) == code::kOk &&
              ListSorted(files, request.rightDirectory, name, request.leaveOut, pair.leftOut,
                         pair.right) == code::kOk;
  return pair;
}

// The pairs of directories of one level, asked for in their order: read
// ahead of their use a batch at a time by a few threads at once, since a
// tree of thousands of directories waits mostly on the disk's answers.
class ListedAhead {
 public:
  ListedAhead(Files& files, const SyncRequest& request, std::vector<std::string> names)
      : files_(files), request_(request), names_(std::move(names)) {}

  // The next pair's entries, in the order of the names.
  ListedPair Next() {
    if (ready_.empty()) ReadBatch();
    ListedPair pair = std::move(ready_.front());
    ready_.pop_front();
    return pair;
  }

 private:
  static constexpr std::size_t kBatch = 256;
  static constexpr unsigned kMostThreads = 8;

  void ReadBatch() {
    const std::size_t count = std::min(kBatch, names_.size() - next_);
    std::vector<ListedPair> batch(count);
    std::atomic<std::size_t> taken{0};
    const auto work = [&] {
      for (std::size_t k = taken++; k < count; k = taken++) {
        batch[k] = ListPair(files_, request_, names_[next_ + k]);
      }
    };
    const unsigned helpers =
        std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), kMostThreads,
                            static_cast<unsigned>(count)}) - 1;
    {
      std::vector<std::jthread> threads;
      for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
      work();
    }
    next_ += count;
    for (ListedPair& pair : batch) ready_.push_back(std::move(pair));
  }

  Files& files_;
  const SyncRequest& request_;
  std::vector<std::string> names_;
  std::size_t next_ = 0;  // the first name not read yet
  std::deque<ListedPair> ready_;
};

// The names of the rows that are pairs of directories, in their order.
std::vector<std::string> DirectoryPairsOf(const std::vector<SyncRow>& rows) {
  std::vector<std::string> names;
  for (const SyncRow& row : rows) {
    if (row.state != RowState::kLeftOnly && row.state != RowState::kRightOnly &&
        row.leftDirectory && row.rightDirectory) {
      names.push_back(row.name);
    }
  }
  return names;
}

// What the rows ask for, sorted into names before the steps are made.
class Sorter {
 public:
  Sorter(Files& files, const SyncRequest& request, Looking& looking)
      : files_(files), request_(request), looking_(looking) {}

  // Every row of the listing, its equal pairs counted as not compared.
  void TakeListed(const std::vector<SyncRow>& rows) {
    TakeLevel(rows, true);
  }

  // `listed`: a row of the listing; `below`, the listings of the level's pairs of directories.
  void Take(const SyncRow& row, bool listed, ListedAhead* below) {
    if (!looking_.See()) return;
    const bool left = row.state != RowState::kRightOnly;
    const bool right = row.state != RowState::kLeftOnly;
    if (left && right && row.leftDirectory && row.rightDirectory) {
      if (below != nullptr) TakeBelow(row.name, below->Next());
      return;
    }
    const bool both = request_.mode == SyncMode::kBoth;
    const Side from = request_.from;
    switch (row.state) {
      case RowState::kLeftOnly:
        if (both || from == Side::kLeft) toRight.push_back(row.name);
        else extra.push_back(row.name);
        return;
      case RowState::kRightOnly:
        if (both || from == Side::kRight) toLeft.push_back(row.name);
        else extra.push_back(row.name);
        return;
      case RowState::kEqual:
        if (listed && !row.leftDirectory && !row.rightDirectory) ++notCompared;
        return;
      case RowState::kSameContents: return;
      case RowState::kFileAndDirectory:
        if (both) {
          unlike.push_back(row.name);
          return;
        }
        extra.push_back(row.name);
        unlike.push_back(row.name);
        Towards(from).push_back(row.name);
        return;
      case RowState::kLeftNewer:
      case RowState::kRightNewer:
        if (both) {
          Towards(row.state == RowState::kLeftNewer ? Side::kLeft : Side::kRight).push_back(row.name);
          return;
        }
        Towards(from).push_back(row.name);
        return;
      case RowState::kSizeDiffers:
      case RowState::kContentsDiffer:
        if (both) {
          conflicts.insert(row.name);
          toRight.push_back(row.name);
          toLeft.push_back(row.name);
          return;
        }
        Towards(from).push_back(row.name);
        return;
    }
  }

  std::vector<std::string> toRight;  // sources on the left
  std::vector<std::string> toLeft;   // sources on the right
  std::vector<std::string> extra;    // on the target side, deleted
  std::vector<std::string> unlike;   // a file against a directory
  std::set<std::string> conflicts;
  std::size_t notCompared = 0;
  std::size_t leftOut = 0;  // entries below listed directories that the patterns name

 private:
  std::vector<std::string>& Towards(Side from) { return from == Side::kLeft ? toRight : toLeft; }

  // The rows of one level, the pairs of directories among them read ahead
  // (in the directory view, where they are compared below).
  void TakeLevel(const std::vector<SyncRow>& rows, bool listed) {
    if (!request_.directoriesWhole) {
      for (const SyncRow& row : rows) Take(row, listed, nullptr);
      return;
    }
    ListedAhead below(files_, request_, DirectoryPairsOf(rows));
    for (const SyncRow& row : rows) Take(row, listed, &below);
  }

  // The entries of a pair of directories, paired by name from the disk.
  void TakeBelow(const std::string& name, const ListedPair& pair) {
    if (!pair.read) return;  // an unreadable directory is left as it is
    leftOut += pair.leftOut;
    const Listing& left = pair.left;
    const Listing& right = pair.right;
    std::vector<SyncRow> rows;
    auto l = left.begin();
    auto r = right.begin();
    while (l != left.end() || r != right.end()) {
      SyncRow row;
      if (r == right.end() || (l != left.end() && l->first < r->first)) {
        row = {name + "/" + l->first, RowState::kLeftOnly, IsDirectory(l->second), false};
        ++l;
      } else if (l == left.end() || r->first < l->first) {
        row = {name + "/" + r->first, RowState::kRightOnly, false, IsDirectory(r->second)};
        ++r;
      } else {
        row = {name + "/" + l->first, StateOfFound(l->second, r->second, request_.tolerance),
               IsDirectory(l->second), IsDirectory(r->second)};
        ++l;
        ++r;
      }
      rows.push_back(std::move(row));
    }
    TakeLevel(rows, false);
  }

  Files& files_;
  const SyncRequest& request_;
  Looking& looking_;
};

Step StepOn(StepKind kind, Side side, const std::string& name, const std::string& directory,
            const FileIdentity& found, SyncRole role) {
  Step step;
  step.kind = kind;
  step.side = side;
  step.name = name;
  step.source = directory + name;
  step.sourceFound = found;
  step.role = role;
  return step;
}

// The delete of an entry whole: what a directory holds first, deepest first.
void AddDelete(Files& files, Plan& plan, Side side, const std::string& directory,
               const std::string& name, const FileIdentity& found,
               const ExcludePatterns* leaveOut, Looking& looking) {
  if (!looking.See()) return;
  if (!IsDirectory(found)) {
    plan.steps.push_back(StepOn(StepKind::kDeleteFile, side, name, directory, found, SyncRole::kExtra));
    return;
  }
  Listing children;
  const std::size_t before = plan.leftOut;
  const MessageCode listed = ListSorted(files, directory, name, leaveOut, plan.leftOut, children);
  if (listed != code::kOk) {
    Step skip = StepOn(StepKind::kSkip, side, name, directory, found, SyncRole::kExtra);
    skip.fault = listed;
    plan.steps.push_back(std::move(skip));
    return;
  }
  for (const auto& [child, identity] : children) {
    AddDelete(files, plan, side, directory, name + "/" + child, identity, leaveOut, looking);
  }
  if (looking.Stopped()) return;
  // A directory that keeps an entry left out is never emptied: it stays.
  if (plan.leftOut != before) return;
  plan.steps.push_back(StepOn(StepKind::kRemoveDirectory, side, name, directory, found, SyncRole::kExtra));
}

// The copy of what a directory holds into a directory made anew.
void AddCopiesBelow(Files& files, Plan& plan, const Step& directory, const std::string& from,
                    const std::string& to, const ExcludePatterns* leaveOut, Looking& looking) {
  Listing children;
  if (ListSorted(files, from, directory.name, leaveOut, plan.leftOut, children) != code::kOk) {
    return;
  }
  for (const auto& [child, identity] : children) {
    if (!looking.See()) return;
    const bool special = !IsDirectory(identity) && !identity.symbolicLink && !identity.regular;
    const StepKind kind = IsDirectory(identity)   ? StepKind::kMakeDirectory
                          : identity.symbolicLink ? StepKind::kCopyLink
                          : special               ? StepKind::kSkip
                                                  : StepKind::kCopyFile;
    Step step = StepOn(kind, directory.side, directory.name + "/" + child, from, identity,
                       directory.role);
    step.target = to + step.name;
    step.origin = directory.origin;
    plan.steps.push_back(step);
    if (kind == StepKind::kMakeDirectory) {
      AddCopiesBelow(files, plan, step, from, to, leaveOut, looking);
    }
  }
}

// The transfer's steps, with the roles of a plan that brings the sides in step.
void AddTransfer(Files& files, Plan& plan, const SyncRequest& request, Side from,
                 const std::vector<std::string>& names, const Sorter& sorted,
                 Looking& looking) {
  if (names.empty() || plan.refused != code::kOk || looking.Stopped()) return;
  const std::string& fromDirectory =
      from == Side::kLeft ? request.leftDirectory : request.rightDirectory;
  const std::string& toDirectory =
      from == Side::kLeft ? request.rightDirectory : request.leftDirectory;
  Plan part = PlanTransfer(files, {from, fromDirectory, toDirectory, false, request.leaveOut},
                           names, request.tolerance, looking.After());
  looking.Add(part.steps.size());
  plan.leftOut += part.leftOut;
  if (part.refused != code::kOk) {
    plan.refused = part.refused;
    plan.refusedName = part.refusedName;
    return;
  }
  const std::set<std::string> unlike(sorted.unlike.begin(), sorted.unlike.end());
  for (Step& step : part.steps) {
    step.role = SyncRole::kBring;
    if (sorted.conflicts.contains(step.name)) {
      step.role = SyncRole::kConflict;
      step.included = false;
    } else if (unlike.contains(step.name) && request.mode != SyncMode::kBoth) {
      // Its target is deleted first: the copy goes to a free name.
      step.role = SyncRole::kExtra;
      step.targetFound = {};
      step.fault = code::kOk;
      step.targetNewer = step.targetOlder = false;
      step.kind = IsDirectory(step.sourceFound)       ? StepKind::kMakeDirectory
                  : step.sourceFound.symbolicLink     ? StepKind::kCopyLink
                  : step.sourceFound.regular          ? StepKind::kCopyFile
                                                      : StepKind::kSkip;
      plan.steps.push_back(step);
      if (step.kind == StepKind::kMakeDirectory) {
        AddCopiesBelow(files, plan, step, fromDirectory, toDirectory, request.leaveOut, looking);
      }
      continue;
    } else if (Replaces(step) && step.targetNewer) {
      step.role = SyncRole::kNewerTarget;
      step.included = false;
    }
    plan.steps.push_back(std::move(step));
  }
}

}  // namespace

namespace {

Plan PlanOf(Files& files, const SyncRequest& request, const std::vector<SyncRow>& rows,
            Looking& looking) {
  Plan plan;
  plan.sync = request.mode;
  plan.syncFrom = request.from;
  plan.operation = request.mode == SyncMode::kBoth ? "sync" : "mirror";
  plan.datesAsSources = request.mode != SyncMode::kBoth;
  Sorter sorted(files, request, looking);
  sorted.TakeListed(rows);
  plan.notCompared = sorted.notCompared;
  plan.leftOut = sorted.leftOut;

  if (request.mode == SyncMode::kBoth) {
    AddTransfer(files, plan, request, Side::kLeft, sorted.toRight, sorted, looking);
    AddTransfer(files, plan, request, Side::kRight, sorted.toLeft, sorted, looking);
    for (const std::string& name : sorted.unlike) {
      FileIdentity found;
      (void)files.IdentifyName(request.leftDirectory + name, found);
      Step skip = StepOn(StepKind::kSkip, Side::kLeft, name, request.leftDirectory, found,
                         SyncRole::kBring);
      skip.fault = IsDirectory(found) ? code::kTargetNotDirectory : code::kTargetIsDirectory;
      plan.steps.push_back(std::move(skip));
    }
    return plan;
  }

  // The deletes first: they make room, and free the names that a file
  // against a directory takes.
  const Side to = OtherSide(request.from);
  const std::string& toDirectory =
      to == Side::kLeft ? request.leftDirectory : request.rightDirectory;
  std::vector<std::string> deleted;
  for (const std::string& name : sorted.extra) {
    if (looking.Stopped()) break;
    if (std::any_of(deleted.begin(), deleted.end(),
                    [&name](const std::string& d) { return Below(name, d); })) {
      continue;  // a tree row below a directory deleted whole
    }
    FileIdentity found;
    if (files.IdentifyName(toDirectory + name, found) != code::kOk ||
        (!found.exists && !found.symbolicLink)) {
      continue;  // gone meanwhile
    }
    AddDelete(files, plan, to, toDirectory, name, found, request.leaveOut, looking);
    deleted.push_back(name);
  }
  AddTransfer(files, plan, request, request.from,
              request.from == Side::kLeft ? sorted.toRight : sorted.toLeft, sorted, looking);
  if (request.mode == SyncMode::kUpdate) {
    for (Step& step : plan.steps) {
      if (step.role == SyncRole::kExtra) step.included = false;
    }
  }
  return plan;
}

}  // namespace

Plan PlanSync(Files& files, const SyncRequest& request, const std::vector<SyncRow>& rows,
              const SurveyWatch& watch) {
  Looking looking(watch);
  Plan plan = PlanOf(files, request, rows, looking);
  if (looking.Stopped()) {
    Plan stopped;
    stopped.sync = plan.sync;
    stopped.syncFrom = plan.syncFrom;
    stopped.operation = plan.operation;
    stopped.refused = code::kCopyStopped;
    return stopped;
  }
  return plan;
}

}  // namespace sidewise
