#pragma once
// Pairs compared by the SHA-256 digests of their files, made where the files
// are (a remote side's on its host, with one command for many files): both
// sides' digests at once, each pair's result kept in its place.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dirmodel/contents_comparison.h"
#include "dirmodel/pair_readers.h"
#include "platform/files.h"

namespace sidewise {

// One pair to compare by checksums; two symbolic links by the texts their
// lists hold, with no command.
struct ChecksumJob {
  std::string leftPath;
  std::string rightPath;
  bool links = false;
  std::string leftText;   // links: what each points to
  std::string rightText;
  std::int64_t size = 0;  // the bytes of one file, as listed
};

// True when the pair of these paths is compared by checksums.
[[nodiscard]] bool ComparedByChecksums(Files& files, const std::string& leftPath,
                                       const std::string& rightPath);

class ChecksumPairs {
 public:
  // Starts the digests of both sides, each side on a thread of its own.
  ChecksumPairs(Files& files, const std::vector<ChecksumJob>& jobs);
  // Stops the digests and waits for them.
  ~ChecksumPairs();
  ChecksumPairs(const ChecksumPairs&) = delete;
  ChecksumPairs& operator=(const ChecksumPairs&) = delete;

  // Asks both sides to stop: between commands, or where a command's output
  // comes; no pair without both digests gets a result.
  void Stop() { stop_ = true; }
  // Waits until both sides have ended, or `milliseconds` have passed; true
  // once they have.
  [[nodiscard]] bool WaitForEnd(int milliseconds);
  [[nodiscard]] ReadersTally Tally();
  // The result of pair `index` once both its digests are known; nothing before.
  [[nodiscard]] std::optional<ContentsResult> ResultOf(std::size_t index);
  // The failure of a whole side's run (the host has no sha256sum, the
  // connection failed), 0 when there was none; its pairs left are unreadable.
  [[nodiscard]] MessageCode Failure();

 private:
  void Digest(Side side);
  // Takes one side's digest of pair `index`, and the pair's result once both are in.
  void Take(Side side, std::size_t index, const FileChecksum& sum);

  Files& files_;
  const std::vector<ChecksumJob>& jobs_;
  std::vector<std::size_t> filePairs_;  // the jobs of two files, in order
  std::atomic<bool> stop_ = false;

  std::mutex mutex_;  // guards what follows
  std::condition_variable ended_;
  int running_ = 0;
  std::vector<std::optional<FileChecksum>> left_;
  std::vector<std::optional<FileChecksum>> right_;
  std::vector<std::optional<ContentsResult>> results_;
  ReadersTally tally_;
  MessageCode failure_ = code::kOk;

  std::vector<std::thread> threads_;  // last: started once the rest is made
};

}  // namespace sidewise
