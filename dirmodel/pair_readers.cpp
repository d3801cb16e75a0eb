/*
 * Each reader thread draws the next job index from a shared counter, compares that pair and stores
 * the result under the mutex. Progress inside a pair goes through one atomic per reader, which
 * Tally adds to the bytes of finished pairs. The job list is held by reference, so it must outlive
 * this object and keep its size.
 */
#include "dirmodel/pair_readers.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace sidewise {

PairReaders::PairReaders(Files& files, const std::vector<PairJob>& jobs, std::size_t threads)
    : files_(files),
      jobs_(jobs),
      reached_(std::make_unique<std::atomic<std::int64_t>[]>(std::max<std::size_t>(threads, 1))),
      readerCount_(std::max<std::size_t>(threads, 1)),
      results_(jobs.size()) {
  for (std::size_t reader = 0; reader < readerCount_; ++reader) reached_[reader] = 0;
  // Set before any thread starts, so that a quick reader cannot bring the count to zero while
  // others are still to come.
  running_ = readerCount_;
  for (std::size_t reader = 0; reader < readerCount_; ++reader) {
    try {
      threads_.emplace_back([this, reader] { Read(reader); });
    } catch (const std::system_error&) {
      // The host gives no more threads: those started do the work; with none,
      // it is done here, without progress or a stop on the way.
      {
        const std::lock_guard lock(mutex_);
        // With 4 readers wanted and the third (index 2) failing to start, 4 - 2 leaves 2 to wait
        // for.
        running_ -= readerCount_ - reader;
      }
      if (reader == 0) {
        running_ = 1;
        Read(0);
      }
      break;
    }
  }
}

PairReaders::~PairReaders() {
  Stop();
  // The threads use the members, so they must end before those are destroyed.
  for (std::thread& thread : threads_) thread.join();
}

void PairReaders::Read(std::size_t reader) {
  ContentsComparer comparer(files_);
  for (;;) {
    const std::size_t index = nextJob_++;
    if (index >= jobs_.size() || stop_) break;
    const PairJob& job = jobs_[index];
    // The offset is capped at the listed size: a file listed with 100 bytes and read to 130 counts
    // as 100.
    const ContentsWatch watch{
        [&](std::int64_t at) { reached_[reader] = std::min(at, job.size); },
        [&] { return stop_.load(); }};
    const ContentsResult result = job.links ? comparer.CompareLinks(job.leftPath, job.rightPath)
                                            : comparer.Compare(job.leftPath, job.rightPath, watch);
    const std::lock_guard lock(mutex_);
    // Cleared under the same lock that adds the job's size, so Tally never counts the pair twice.
    reached_[reader] = 0;
    if (result.verdict == ContentsVerdict::kStopped) break;
    results_[index] = result;
    ++tally_.pairsDone;
    tally_.bytesDone += job.size;
    if (result.verdict == ContentsVerdict::kDiffer) ++tally_.differ;
    if (result.verdict == ContentsVerdict::kUnreadable) ++tally_.unreadable;
  }
  const std::lock_guard lock(mutex_);
  if (--running_ == 0) ended_.notify_all();
}

bool PairReaders::WaitForEnd(int milliseconds) {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                         [&] { return running_ == 0; });
}

ReadersTally PairReaders::Tally() {
  const std::lock_guard lock(mutex_);
  ReadersTally tally = tally_;
  for (std::size_t reader = 0; reader < readerCount_; ++reader) tally.bytesDone += reached_[reader];
  return tally;
}

std::optional<ContentsResult> PairReaders::ResultOf(std::size_t index) {
  const std::lock_guard lock(mutex_);
  return results_[index];
}

}  // namespace sidewise
