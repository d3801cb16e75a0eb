#pragma once
// The real file services with the readers of a run over many pairs held in
// step, so that the pairs are read out of row order, or some of them only
// once the test lets them.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dirmodel/compare_pairs.h"
#include "dirmodel/paths.h"
#include "platform/posix/posix_files.h"

namespace sidewise::testing {

// The paths of the left files of the pairs that comparing all pairs takes, in row order.
inline std::vector<std::string> LeftPathsToCompare(const DirList& left, const DirList& right,
                                                   const PairComparisons& results) {
  std::vector<std::string> paths;
  for (const auto& [l, r] : PairsToCompare(left, right, results)) {
    paths.push_back(DirectoryPart(left.path) + std::string(left[l].name));
  }
  return paths;
}

// The first file step of each pair (the left file's opening, or its link's
// reading) waits until the pair after it in its run of `readers` pairs has
// taken its own, so that the pairs are read in reverse order within each
// run; and the pairs from `holdFrom` (a multiple of `readers`) on wait until
// Release().
class PacedFiles : public PosixFiles {
 public:
  PacedFiles(const std::vector<std::string>& leftPaths, std::size_t readers,
             std::size_t holdFrom = SIZE_MAX)
      : readers_(readers), holdFrom_(holdFrom), started_(leftPaths.size(), false) {
    for (const std::string& path : leftPaths) index_.emplace(path, index_.size());
  }

  std::size_t ConcurrentReads() override { return readers_; }
  MessageCode OpenForReading(const std::string& path, std::unique_ptr<OpenFile>& file) override {
    Arrive(path);
    return PosixFiles::OpenForReading(path, file);
  }
  MessageCode ReadLink(const std::string& path, std::string& target) override {
    Arrive(path);
    return PosixFiles::ReadLink(path, target);
  }

  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // The pairs by the order in which their first steps were taken.
  [[nodiscard]] std::vector<std::size_t> Order() {
    const std::lock_guard lock(mutex_);
    return order_;
  }

 private:
  void Arrive(const std::string& path) {
    const auto found = index_.find(path);
    if (found == index_.end()) return;  // a right file
    const std::size_t pair = found->second;
    const std::size_t runEnd = std::min((pair / readers_ + 1) * readers_, started_.size());
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return (pair + 1 == runEnd || started_[pair + 1]) && (pair < holdFrom_ || released_);
    });
    started_[pair] = true;
    order_.push_back(pair);
    changed_.notify_all();
  }

  std::size_t readers_;
  std::size_t holdFrom_;
  std::map<std::string, std::size_t> index_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> started_;
  std::vector<std::size_t> order_;
  bool released_ = false;
};

}  // namespace sidewise::testing
