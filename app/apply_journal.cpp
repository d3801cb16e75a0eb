#include "app/apply_journal.h"

#include <algorithm>
#include <array>
#include <thread>
#include <unordered_set>
#include <vector>

#include "app/enter_pair.h"
#include "dirmodel/marks.h"
#include "dirmodel/name_order.h"
#include "dirmodel/paths.h"
#include "dirmodel/read_directory.h"
#include "fileops/entry_on_disk.h"
#include "platform/name_pattern.h"
#include "platform/remote_path.h"

namespace sidewise {

namespace {

// The most names of a remote side looked up one by one; more, and the side
// is read again (one listing on the host).
constexpr std::size_t kRemoteLookups = 8;

// The names of a side in the name order, so that parents come before what they hold.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const { return NameBefore(a, b); }
};

// What a side makes of a path that a step named.
enum class Taken {
  kNotHere,  // it lies outside the side's directory
  kTaken,    // a name of the side's list
  kCannot,   // the side's own directory or one above it: only a read tells
};

bool IsDirectoryEntry(const DirEntry& entry) {
  return attr::IsDirectory(entry.attr) && !entry.link;
}

// One side brought up to date: the names that steps touched, then each
// looked up once, in name order, against the list walked once.
class SideUpdate {
 public:
  SideUpdate(Files& files, DirList& list, bool tree, const ExcludePatterns& leaveOut)
      : files_(files),
        list_(list),
        tree_(tree),
        leaveOut_(leaveOut),
        directory_(DirectoryPart(list.path)),
        pattern_(list.path.substr(directory_.size())) {}

  // True when the path lies below the side's directory.
  [[nodiscard]] bool Holds(const std::string& path) const {
    return path.size() > directory_.size() && path.starts_with(directory_);
  }

  Taken Touch(const std::string& path) {
    const std::string asDirectory = path.ends_with('/') ? path : path + "/";
    if (directory_.starts_with(asDirectory)) return Taken::kCannot;
    if (!Holds(path)) return Taken::kNotHere;
    std::string name = path.substr(directory_.size());
    if (name.ends_with('/')) name.pop_back();
    if (!tree_) {
      // A step inside a listed directory changes that directory's row alone.
      touched_.push_back(name.substr(0, name.find('/')));
      return Taken::kTaken;
    }
    // The directory that holds it changed too, and says whether it is listed.
    const std::string_view parent = ParentOf(name);
    // Steps of one directory come together: its name once for all of them.
    if (!parent.empty() && (touched_.empty() || lastParent_ != parent)) {
      lastParent_.assign(parent);
      touched_.emplace_back(parent.substr(0, parent.size() - 1));
    }
    touched_.push_back(std::move(name));
    return Taken::kTaken;
  }

  // A directory that the plan made: what it holds came from steps of its own.
  void Made(const std::string& path) {
    if (Holds(path)) {
      std::string name = path.substr(directory_.size());
      if (name.ends_with('/')) name.pop_back();
      made_.insert(std::move(name));
    }
  }

  bool Run() {
    if (touched_.empty()) return true;
    if (list_.noDirectory) return false;
    // On another host each name is a round trip, and the whole listing one.
    if (IsRemotePath(directory_) && touched_.size() > kRemoteLookups) return false;
    std::sort(touched_.begin(), touched_.end(), NameLess());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    LookUpAll();
    Slot before = 0;  // the last listed entry before the name at hand
    for (std::size_t k = 0; k < touched_.size(); ++k) {
      const std::string& name = touched_[k];
      FoundEntry& found = found_[k];
      const MessageCode result = codes_[k];
      while (RealForward(list_, list_[before].next) &&
             NameBefore(list_[list_[before].next].name, name)) {
        before = list_[before].next;
      }
      const Slot next = list_[before].next;
      const Slot slot = RealForward(list_, next) && list_[next].name == name ? next : 0;
      if (result != code::kOk && result != code::kFileNotFound && result != code::kPathNotFound) {
        return false;  // a read would list what it can of it: only a read tells
      }
      found.name = name;
      if (result != code::kOk || !Lists(found, slot != 0)) {
        if (slot != 0) Remove(slot);
        continue;
      }
      const bool directory = attr::IsDirectory(found.attr) && !found.link;
      if (tree_ && directory && !made_.contains(name) &&
          (slot == 0 || !IsDirectoryEntry(list_[slot]))) {
        return false;  // a directory that came whole (a rename): what it holds is not known
      }
      if (directory) listedDirectories_.insert(name);
      if (slot == 0) {
        added_.push_back(std::move(found));
        continue;
      }
      if (tree_ && IsDirectoryEntry(list_[slot]) && !directory) RemoveBelow(slot);
      if (list_[slot].link && !found.link) list_.linkTexts.erase(name);
      RefreshListed(list_, slot, found);
    }
    LinkAdded();
    return true;
  }

  // The side's "." and ".." given what the disk holds of them now: one side's
  // directory may hold the other's, or be its parent.
  bool RefreshDots() { return Refresh(".") && Refresh(".."); }

 private:
  // Looks up every name touched, a share of them by each of a few threads
  // for many names: one lookup costs about what the read of one entry does,
  // and the read that it saves describes its entries by several threads.
  void LookUpAll() {
    constexpr std::size_t kNamesPerThread = 1024;
    const std::size_t count = touched_.size();
    found_.assign(count, FoundEntry{});
    codes_.assign(count, code::kOk);
    const auto share = [this, count](std::size_t first, std::size_t step) {
      for (std::size_t k = first; k < count; k += step) {
        codes_[k] = files_.Lookup(directory_ + touched_[k], found_[k]);
      }
    };
    const std::size_t threads =
        std::min(files_.ConcurrentReads(), std::max<std::size_t>(count / kNamesPerThread, 1));
    {
      std::vector<std::jthread> others;
      for (std::size_t t = 1; t < threads; ++t) others.emplace_back(share, t, threads);
      share(0, threads);
    }
  }

  // True when the side's read lists the entry found; `listed` when the list
  // holds it, and so the directories that hold it.
  [[nodiscard]] bool Lists(const FoundEntry& found, bool listed) const {
    const bool directory = attr::IsDirectory(found.attr);
    const bool leftOut = leaveOut_.LeavesOut(found.name, directory && !found.link);
    if (!tree_) return NameMatches(pattern_, found.name) && !leftOut;
    if (leftOut || (!directory && !NameMatches(pattern_, LastPart(found.name)))) return false;
    // Below the side's directory only what a listed, read directory holds:
    // the one that holds a name touched was touched too.
    const std::string_view parent = ParentOf(found.name);
    if (parent.empty() || listed) return true;
    const std::string holder(parent.substr(0, parent.size() - 1));
    return listedDirectories_.contains(holder) &&
           std::none_of(list_.unread.begin(), list_.unread.end(),
                        [&holder](const UnreadDirectory& unread) { return unread.name == holder; });
  }

  // Takes the entry out of the list; in the tree view what is below it too,
  // but for `alone`.
  void Remove(Slot slot, bool alone = false) {
    if (tree_ && !alone && IsDirectoryEntry(list_[slot])) RemoveBelow(slot);
    const std::string name(list_[slot].name);
    std::erase_if(list_.unread,
                  [&name](const UnreadDirectory& unread) { return unread.name == name; });
    if (list_[slot].link) list_.linkTexts.erase(name);
    RemoveListed(list_, slot);
  }

  // Takes out what a directory row that is gone listed below it: nothing is
  // below a path that names no directory.
  void RemoveBelow(Slot slot) {
    const std::string prefix = std::string(list_[slot].name) + "/";
    std::vector<Slot> below;
    for (Slot at = list_[slot].next;
         RealForward(list_, at) && list_[at].name.View().starts_with(prefix); at = list_[at].next) {
      below.push_back(at);
    }
    for (const Slot at : below) Remove(at, true);
  }

  // The entries found that the list lacks, each in a slot of its own and
  // linked in name order in one walk.
  void LinkAdded() {
    if (added_.empty()) return;
    // Slots of removed entries first, then those above the highest in use
    // (the tail sentinel's among them), as NewSlot gives them one by one.
    std::vector<Slot> free;
    for (Slot slot = 1; static_cast<std::size_t>(slot) < list_.slots.size(); ++slot) {
      if (list_[slot].deleted && free.size() < added_.size()) free.push_back(slot);
    }
    auto unused = static_cast<Slot>(list_.slots.size());
    while (unused > 1) {
      const DirEntry& entry = list_[unused - 1];
      if (entry.next != 0 || entry.prev != 0 || !entry.name.empty() || entry.deleted) break;
      --unused;
    }
    std::vector<Slot> slots;
    for (std::size_t k = 0; k < added_.size(); ++k) {
      Slot slot = 0;
      if (k < free.size()) {
        slot = free[k];
      } else {
        slot = unused++;
        if (static_cast<std::size_t>(slot) >= list_.slots.size()) {
          list_.slots.resize(static_cast<std::size_t>(slot) + 1);
        }
      }
      list_[slot] = DirEntry{};
      StoreFound(list_, slot, added_[k]);
      list_.count += 1;
      list_.bytesUsed += added_[k].size;
      slots.push_back(slot);
    }
    std::sort(slots.begin(), slots.end(),
              [this](Slot a, Slot b) { return NameBefore(list_[a].name, list_[b].name); });
    Slot before = 0;
    for (const Slot slot : slots) {
      while (RealForward(list_, list_[before].next) &&
             NameBefore(list_[list_[before].next].name, list_[slot].name)) {
        before = list_[before].next;
      }
      InsertAfter(list_, slot, before);
      before = slot;
    }
  }

  // The listed "." or ".." given what the disk holds of it now.
  bool Refresh(std::string_view name) {
    Slot slot = list_[0].next;
    while (RealForward(list_, slot) && NameBefore(list_[slot].name, name)) slot = list_[slot].next;
    if (!RealForward(list_, slot) || list_[slot].name != name) return true;
    FoundEntry found;
    if (files_.Lookup(directory_ + std::string(name), found) != code::kOk) return false;
    RefreshListed(list_, slot, found);
    return true;
  }

  Files& files_;
  DirList& list_;
  const bool tree_;
  const ExcludePatterns& leaveOut_;
  const std::string directory_;
  const std::string pattern_;
  std::vector<std::string> touched_;  // in name order, once each, when Run starts
  std::string lastParent_;
  std::unordered_set<std::string> made_;
  std::unordered_set<std::string> listedDirectories_;  // of the names touched
  std::vector<FoundEntry> found_;                      // what the lookup of each name touched found
  std::vector<MessageCode> codes_;                     // and its code
  std::vector<FoundEntry> added_;
};

// False for the steps that only read their source: a copy, a directory
// made as its source, a kept file put back from the trash.
bool ChangesSource(StepKind kind) {
  switch (kind) {
    case StepKind::kMakeDirectory:
    case StepKind::kCopyFile:
    case StepKind::kCopyLink:
    case StepKind::kReplaceFile:
    case StepKind::kRestore:
    case StepKind::kSkip: return false;
    case StepKind::kMove:
    case StepKind::kDeleteFile:
    case StepKind::kRemoveDirectory:
    case StepKind::kRename: break;
  }
  return true;
}

}  // namespace

bool BringListsUpToDate(Files& files, const Journal& journal, bool treeView,
                        const ExcludePatterns& leaveOut, DirList& left, DirList& right) {
  std::array<SideUpdate, 2> sides{SideUpdate(files, left, treeView, leaveOut),
                                  SideUpdate(files, right, treeView, leaveOut)};
  const auto held = [&sides](const std::string& path) {
    return sides[0].Holds(path) || sides[1].Holds(path);
  };
  for (const JournalEntry& entry : journal.entries) {
    if (entry.result == StepResult::kNotReached || entry.result == StepResult::kSkipped) continue;
    const Step& step = entry.step;
    // A temporary file that could not be removed is listed by a read.
    if (entry.nextFault != code::kOk) return false;
    // A trash below a side: its own files and notes change too.
    if (!entry.keptAt.empty() && held(entry.keptAt)) return false;
    if (step.kind == StepKind::kRestore && held(step.source)) return false;
    for (const std::string* path : {&step.source, &step.target}) {
      if (path->empty() || (path == &step.source && !ChangesSource(step.kind))) continue;
      bool taken = false;
      for (SideUpdate& side : sides) {
        const Taken taking = side.Touch(*path);
        if (taking == Taken::kCannot) return false;
        taken = taken || taking == Taken::kTaken;
      }
      // Elsewhere, or the sides under other names of their directories.
      if (!taken) return false;
    }
    if (step.kind == StepKind::kMakeDirectory && entry.result == StepResult::kDone) {
      for (SideUpdate& side : sides) side.Made(step.target);
    }
  }
  // The marks come back by their files' paths, as after a read.
  for (DirList* list : {&left, &right}) {
    for (const Slot slot : MarkedSlots(*list)) SetMarked(*list, slot, false);
  }
  return sides[0].Run() && sides[1].Run() && sides[0].RefreshDots() && sides[1].RefreshDots();
}

std::string ShowJournalApplied(ProgramState& state, Platform& platform, const Journal& journal) {
  DirList left = state.left;
  DirList right = state.right;
  if (!BringListsUpToDate(platform.files, journal, state.comparison.TreeView(),
                          state.comparison.Excludes(), left, right)) {
    return ReadPairAgain(state, platform);
  }
  return ShowPairAgain(state, platform, std::move(left), std::move(right));
}

}  // namespace sidewise
