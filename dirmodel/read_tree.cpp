#include "dirmodel/read_tree.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "dirmodel/paths.h"
#include "platform/name_pattern.h"

namespace sidewise {

namespace {

// The entries are gathered in blocks and moved into a table of the exact size
// at the end, a block at a time, so that a large tree never holds a table
// grown to twice what it needs.
constexpr std::size_t kBlockEntries = 8192;
// How often the count that others watch is brought up to date.
constexpr std::size_t kCountEvery = 256;

struct DirectoryId {
  std::uint64_t device;
  std::uint64_t inode;
  friend bool operator==(const DirectoryId&, const DirectoryId&) = default;
};

struct DirectoryIdHash {
  std::size_t operator()(const DirectoryId& id) const {
    return std::hash<std::uint64_t>{}(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
  }
};

class TreeWalk {
 public:
  TreeWalk(Files& files, DirList& list, std::atomic<std::size_t>& entriesRead,
           const std::stop_token& stop, const ExcludePatterns& leaveOut)
      : leaveOut_(leaveOut),
        files_(files),
        list_(list),
        entriesRead_(entriesRead),
        stop_(stop),
        directory_(DirectoryPart(list.path)),
        namePattern_(list.path.substr(directory_.size())) {}

  ReadResult Run() {
    if (files_.ListsWholeTrees(directory_)) return RunWhole();
    ReadResult result;
    FileIdentity root;
    if (files_.Identify(directory_, root) == code::kOk && root.exists) {
      seen_.insert({root.device, root.inode});
    }
    pending_.emplace_back();
    bool first = true;
    while (!pending_.empty() && !stop_.stop_requested()) {
      const std::string relative = std::move(pending_.back());
      pending_.pop_back();
      const MessageCode code = ReadOne(relative);
      if (first && code != code::kOk && code != code::kNoMoreFiles) {
        result.code = code;
        return result;
      }
      first = false;
      if (code != code::kOk && code != code::kNoMoreFiles && code != code::kPathNotFound) {
        list_.unread.push_back({relative.substr(0, relative.size() - 1), code});
      }
    }
    MoveIntoTable();
    result.count = static_cast<Slot>(count_);
    return result;
  }

 private:
  // The whole tree in one listing, where the services give it so, kept as the
  // walk keeps it. A directory's entries follow it in the listing, so a
  // directory left out takes the run of names below it along.
  ReadResult RunWhole() {
    ReadResult result;
    std::string leftOut;  // the directory left out last, with its "/"
    auto take = [&](const FoundEntry& found) {
      if (stop_.stop_requested()) return false;
      const std::string& name = found.name;
      if (!leftOut.empty() && name.starts_with(leftOut)) return true;
      leftOut.clear();
      const bool directory = attr::IsDirectory(found.attr);
      if (!directory && !NameMatches(namePattern_, LastPart(name))) return true;
      if (leaveOut_.LeavesOut(name, directory && !found.link)) {
        if (directory && !found.link) leftOut = name + "/";
        return true;
      }
      Keep(name, found);
      return true;
    };
    auto unread = [&](const std::string& relative, MessageCode code) {
      list_.unread.push_back({relative, code});
    };
    result.code = files_.ListTree(directory_, take, unread);
    if (result.code != code::kOk) return result;
    entriesRead_.store(count_, std::memory_order_relaxed);
    MoveIntoTable();
    result.count = static_cast<Slot>(count_);
    return result;
  }

  // Reads the entries of one directory (its path relative to the side, "" or
  // ending in "/"); the code of its search's failure, or kNoMoreFiles.
  MessageCode ReadOne(const std::string& relative) {
    FoundEntry found;
    std::unique_ptr<DirectorySearch> search;
    MessageCode code = files_.FindFirst(directory_ + relative + "*", attr::kAll, found, search);
    if (code != code::kOk) return code;
    std::string name;
    do {
      if (found.name == "." || found.name == "..") continue;
      const bool directory = attr::IsDirectory(found.attr);
      if (!directory && !NameMatches(namePattern_, found.name)) continue;
      name.assign(relative).append(found.name);
      if (leaveOut_.LeavesOut(name, directory && !found.link)) continue;
      Keep(name, found);
      if (directory && !found.link && FirstMeeting(found)) pending_.push_back(name + "/");
    } while (!stop_.stop_requested() && (code = search->Next(found)) == code::kOk);
    entriesRead_.store(count_, std::memory_order_relaxed);
    return code;
  }

  // True the first time a directory is met; one whose identity could not be
  // asked (inode 0) is read, and its reading says what is wrong.
  bool FirstMeeting(const FoundEntry& found) {
    return found.inode == 0 || seen_.insert({found.device, found.inode}).second;
  }

  void Keep(const std::string& name, const FoundEntry& found) {
    if (blocks_.empty() || blocks_.back().size() == kBlockEntries) {
      blocks_.emplace_back().reserve(kBlockEntries);
    }
    DirEntry& entry = blocks_.back().emplace_back();
    entry.name = list_.names->Add(name);
    entry.size = found.size;
    entry.stamp = found.stamp;
    entry.nanoseconds = found.nanoseconds;
    entry.inode = found.inode;
    entry.device = found.device;
    entry.attr = found.attr;
    entry.link = found.link;
    if (found.link) list_.linkTexts.insert_or_assign(name, found.linkText);
    list_.bytesUsed += found.size;
    if (++count_ % kCountEvery == 0) entriesRead_.store(count_, std::memory_order_relaxed);
  }

  // The head sentinel, the entries in slots 1 to count, the tail sentinel.
  void MoveIntoTable() {
    std::vector<DirEntry> slots;
    slots.reserve(count_ + 2);
    slots.emplace_back();
    for (std::vector<DirEntry>& block : blocks_) {
      slots.insert(slots.end(), block.begin(), block.end());
      std::vector<DirEntry>().swap(block);
    }
    slots.emplace_back();
    list_.slots = std::move(slots);
  }

  const ExcludePatterns& leaveOut_;
  Files& files_;
  DirList& list_;
  std::atomic<std::size_t>& entriesRead_;
  const std::stop_token& stop_;
  const std::string directory_;
  const std::string namePattern_;
  std::vector<std::string> pending_;  // directories still to read, relative
  std::unordered_set<DirectoryId, DirectoryIdHash> seen_;
  std::vector<std::vector<DirEntry>> blocks_;
  std::size_t count_ = 0;
};

}  // namespace

ReadResult ReadTree(Files& files, DirList& list, std::atomic<std::size_t>& entriesRead,
                    std::stop_token stop, const ExcludePatterns& leaveOut) {
  return TreeWalk(files, list, entriesRead, stop, leaveOut).Run();
}

}  // namespace sidewise
