#pragma once
// The pairs of a run of comparisons read by a few threads at once, each
// result kept in the place of its pair, so that the order in which the reads
// finish changes nothing.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dirmodel/contents_comparison.h"
#include "platform/files.h"

namespace sidewise {

// One pair to compare, as a reader thread sees it.
struct PairJob {
  std::string leftPath;
  std::string rightPath;
  bool links = false;     // two symbolic links, compared by their texts
  std::int64_t size = 0;  // the bytes of one file, as listed
};

// What the readers have done so far; bytes count one file of each pair.
struct ReadersTally {
  std::int64_t pairsDone = 0;
  std::int64_t bytesDone = 0;  // the pairs done whole, and the part read of those in hand
  std::int64_t differ = 0;
  std::int64_t unreadable = 0;
};

class PairReaders {
 public:
  // Starts `threads` readers (at least one) on the pairs; they take them in
  // order, each as soon as it is free.
  PairReaders(Files& files, const std::vector<PairJob>& jobs, std::size_t threads);
  // Stops the readers and waits for them.
  ~PairReaders();
  PairReaders(const PairReaders&) = delete;
  PairReaders& operator=(const PairReaders&) = delete;

  // Asks the readers to stop: a pair in hand is left at its next block, and
  // no result is given for it.
  void Stop() { stop_ = true; }

  // Waits until every reader has ended, or `milliseconds` have passed; true
  // once they all have.
  [[nodiscard]] bool WaitForEnd(int milliseconds);

  [[nodiscard]] ReadersTally Tally();

  // The result of pair `index` once it is done; nothing before.
  [[nodiscard]] std::optional<ContentsResult> ResultOf(std::size_t index);

 private:
  void Read(std::size_t reader);

  Files& files_;
  const std::vector<PairJob>& jobs_;
  std::atomic<std::size_t> nextJob_ = 0;
  std::atomic<bool> stop_ = false;
  // The offset each reader has reached in the pair in its hands.
  std::unique_ptr<std::atomic<std::int64_t>[]> reached_;
  std::size_t readerCount_;

  std::mutex mutex_;  // guards what follows
  std::condition_variable ended_;
  std::size_t running_ = 0;
  std::vector<std::optional<ContentsResult>> results_;
  ReadersTally tally_;

  std::vector<std::thread> threads_;  // last: started once the rest is made
};

}  // namespace sidewise
