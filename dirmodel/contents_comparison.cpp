#include "dirmodel/contents_comparison.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dirmodel/checksum_pairs.h"

namespace sidewise {

namespace {

ContentsResult Unreadable(MessageCode failure, Side side) {
  return {ContentsVerdict::kUnreadable, 0, failure, side};
}

ContentsResult DifferAt(std::int64_t offset) {
  return {ContentsVerdict::kDiffer, offset + 1};
}

// One of the two files being read, with the stretch of data it holds at or
// after the offset last asked about.
struct Scanned {
  std::unique_ptr<OpenFile> file;
  Side side;
  std::int64_t dataStart = 0;
  std::int64_t dataEnd = 0;

  // Makes the stretch the one at or after `at`, asking again only once `at`
  // has passed the stretch known.
  [[nodiscard]] MessageCode Follow(std::int64_t at) {
    if (at < dataEnd || at < dataStart) return code::kOk;
    return file->DataAfter(at, dataStart, dataEnd);
  }
};

}  // namespace

ContentsComparer::ContentsComparer(Files& files, std::size_t blockBytes)
    : files_(files), leftBlock_(blockBytes), rightBlock_(blockBytes) {}

// The first blocks of both files are asked for at once, so that the disk
// reads them together instead of one after the other; further on, the host
// reads ahead of each file by itself.
MessageCode ContentsComparer::Open(const std::string& path, std::unique_ptr<OpenFile>& file) {
  constexpr std::int64_t kBlocksAsked = 4;
  const MessageCode result = files_.OpenForReading(path, file);
  if (result == code::kOk) file->WillRead(0, kBlocksAsked * static_cast<std::int64_t>(leftBlock_.size()));
  return result;
}

ContentsResult ContentsComparer::CompareLinks(const std::string& leftPath,
                                              const std::string& rightPath) {
  std::string leftText;
  std::string rightText;
  if (const MessageCode result = files_.ReadLink(leftPath, leftText); result != code::kOk) {
    return Unreadable(result, Side::kLeft);
  }
  if (const MessageCode result = files_.ReadLink(rightPath, rightText); result != code::kOk) {
    return Unreadable(result, Side::kRight);
  }
  return CompareLinkTexts(leftText, rightText);
}

ContentsResult CompareLinkTexts(std::string_view left, std::string_view right) {
  if (left == right) return {ContentsVerdict::kSame};
  const auto differ = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
  return {ContentsVerdict::kDiffer, static_cast<std::int64_t>(differ.first - left.begin()) + 1};
}

ContentsResult ContentsComparer::CompareByChecksums(const std::string& leftPath,
                                                    const std::string& rightPath,
                                                    const ContentsWatch& watch) {
  ChecksumJob job;
  job.leftPath = leftPath;
  job.rightPath = rightPath;
  const std::vector<ChecksumJob> jobs{job};
  ChecksumPairs pairs(files_, jobs);
  constexpr int kLookEveryMilliseconds = 10;
  while (!pairs.WaitForEnd(kLookEveryMilliseconds)) {
    if (watch.stopRequested && watch.stopRequested()) pairs.Stop();
  }
  return pairs.ResultOf(0).value_or(ContentsResult{});
}

ContentsResult ContentsComparer::Compare(const std::string& leftPath, const std::string& rightPath,
                                         const ContentsWatch& watch) {
  if (ComparedByChecksums(files_, leftPath, rightPath)) {
    return CompareByChecksums(leftPath, rightPath, watch);
  }
  Scanned left{nullptr, Side::kLeft};
  Scanned right{nullptr, Side::kRight};
  if (const MessageCode result = Open(leftPath, left.file); result != 0) {
    return Unreadable(result, Side::kLeft);
  }
  if (const MessageCode result = Open(rightPath, right.file); result != 0) {
    return Unreadable(result, Side::kRight);
  }

  const std::size_t block = leftBlock_.size();
  std::int64_t at = 0;
  bool identified = false;
  for (;;) {
    if (watch.stopRequested && watch.stopRequested()) return {ContentsVerdict::kStopped};
    // Files that the first block holds whole are compared without asking for
    // their identity or their holes: for small files those would cost more
    // than the reads.
    if (at > 0) {
      if (!identified) {
        identified = true;
        FileIdentity leftIdentity;
        FileIdentity rightIdentity;
        if (left.file->Identify(leftIdentity) == code::kOk &&
            right.file->Identify(rightIdentity) == code::kOk &&
            SameFile(leftIdentity, rightIdentity)) {
          return {ContentsVerdict::kSame};
        }
      }
      for (Scanned* scanned : {&left, &right}) {
        if (const MessageCode result = scanned->Follow(at); result != code::kOk) {
          return Unreadable(result, scanned->side);
        }
      }
      // Up to the first data of either file, both read as zeros.
      const std::int64_t dataFrom = std::min(left.dataStart, right.dataStart);
      if (dataFrom > at) {
        at = dataFrom;
        if (watch.progress) watch.progress(at);
        continue;
      }
    }
    std::size_t leftGot = 0;
    std::size_t rightGot = 0;
    if (const MessageCode result = left.file->ReadAt(at, leftBlock_.data(), block, leftGot);
        result != code::kOk) {
      return Unreadable(result, Side::kLeft);
    }
    if (const MessageCode result = right.file->ReadAt(at, rightBlock_.data(), block, rightGot);
        result != code::kOk) {
      return Unreadable(result, Side::kRight);
    }
    const std::size_t common = std::min(leftGot, rightGot);
    if (std::memcmp(leftBlock_.data(), rightBlock_.data(), common) != 0) {
      const auto leftEnd = leftBlock_.begin() + static_cast<std::ptrdiff_t>(common);
      const auto differing = std::mismatch(leftBlock_.begin(), leftEnd, rightBlock_.begin());
      return DifferAt(at + (differing.first - leftBlock_.begin()));
    }
    // A read gives less than a block only at the end of its file.
    if (leftGot != rightGot) return DifferAt(at + static_cast<std::int64_t>(common));
    at += static_cast<std::int64_t>(leftGot);
    if (watch.progress) watch.progress(at);
    if (leftGot < block) return {ContentsVerdict::kSame};
  }
}

}  // namespace sidewise
