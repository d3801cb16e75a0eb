/*
 * Link pairs are settled in the constructor from their texts; file pairs go as two lists of paths
 * to the file services, one run per side. Each digest comes back through Take, which stores it
 * under the job's index, and whichever side arrives second decides the pair. The two runs and the
 * caller's queries meet only under the mutex, apart from the stop flag, which is atomic.
 */
#include "dirmodel/checksum_pairs.h"

#include <chrono>
#include <system_error>

namespace sidewise {

bool ComparedByChecksums(Files& files, const std::string& leftPath,
                         const std::string& rightPath) {
  return files.ComparesByChecksums(leftPath) || files.ComparesByChecksums(rightPath);
}

// The jobs are held by reference, so the caller's vector must outlive this object and stay
// unchanged.
ChecksumPairs::ChecksumPairs(Files& files, const std::vector<ChecksumJob>& jobs)
    : files_(files),
      jobs_(jobs),
      left_(jobs.size()),
      right_(jobs.size()),
      results_(jobs.size()) {
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    const ChecksumJob& job = jobs[index];
    if (!job.links) {
      filePairs_.push_back(index);
      continue;
    }
    results_[index] = CompareLinkTexts(job.leftText, job.rightText);
    ++tally_.pairsDone;
    tally_.bytesDone += job.size;
    if (results_[index]->verdict == ContentsVerdict::kDiffer) ++tally_.differ;
  }
  if (filePairs_.empty()) return;
  // Set for both sides before either starts: counted up one by one, a quick first side could bring
  // it to 0 and end the wait early. With no file pairs it stays 0, so WaitForEnd returns true at
  // once.
  running_ = 2;
  for (const Side side : {Side::kLeft, Side::kRight}) {
    try {
      threads_.emplace_back([this, side] { Digest(side); });
    } catch (const std::system_error&) {
      // No thread to be had: this side's digests are made here, before the other's.
      Digest(side);
    }
  }
}

ChecksumPairs::~ChecksumPairs() {
  Stop();
  for (std::thread& thread : threads_) thread.join();
}

// Positions in the run are not job indices: with a link job 0 and file jobs 1 and 2, sums[0]
// belongs to job 1, hence the way through filePairs_.
void ChecksumPairs::Digest(Side side) {
  std::vector<std::string> paths;
  paths.reserve(filePairs_.size());
  for (const std::size_t index : filePairs_) {
    paths.push_back(side == Side::kLeft ? jobs_[index].leftPath : jobs_[index].rightPath);
  }
  std::vector<FileChecksum> sums;
  const ChecksumWatch watch{[&](std::size_t at) { Take(side, filePairs_[at], sums[at]); },
                            [&] { return stop_.load(); }};
  const MessageCode result = files_.Checksums(paths, sums, watch);
  if (result != code::kOk) {
    // The files this side did not reach share the failure of its run.
    {
      const std::lock_guard lock(mutex_);
      if (failure_ == code::kOk) failure_ = result;
    }
    // Runs after the lock above is released, because Take locks the same mutex. Digests already
    // done are left as they are.
    for (std::size_t at = 0; at < sums.size(); ++at) {
      if (!sums[at].done) Take(side, filePairs_[at], FileChecksum{true, "", result});
    }
  }
  const std::lock_guard lock(mutex_);
  // Counted down after this side's last Take, so a waiter that sees 0 finds its results in place.
  if (--running_ == 0) ended_.notify_all();
}

void ChecksumPairs::Take(Side side, std::size_t index, const FileChecksum& sum) {
  const std::lock_guard lock(mutex_);
  (side == Side::kLeft ? left_ : right_)[index] = sum;
  const std::optional<FileChecksum>& left = left_[index];
  const std::optional<FileChecksum>& right = right_[index];
  if (!left || !right) return;
  ContentsResult result;
  result.byChecksum = true;
  if (left->failure != code::kOk || right->failure != code::kOk) {
    result.verdict = ContentsVerdict::kUnreadable;
    // When both files failed, the left side and its failure are the ones reported.
    result.unreadable = left->failure != code::kOk ? Side::kLeft : Side::kRight;
    result.failure = left->failure != code::kOk ? left->failure : right->failure;
    ++tally_.unreadable;
  } else if (left->digest == right->digest) {
    result.verdict = ContentsVerdict::kSame;
  } else {
    result.verdict = ContentsVerdict::kDiffer;
    ++tally_.differ;
  }
  results_[index] = result;
  ++tally_.pairsDone;
  tally_.bytesDone += jobs_[index].size;
}

bool ChecksumPairs::WaitForEnd(int milliseconds) {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                         [&] { return running_ == 0; });
}

ReadersTally ChecksumPairs::Tally() {
  const std::lock_guard lock(mutex_);
  return tally_;
}

std::optional<ContentsResult> ChecksumPairs::ResultOf(std::size_t index) {
  const std::lock_guard lock(mutex_);
  return results_[index];
}

MessageCode ChecksumPairs::Failure() {
  const std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace sidewise
