#pragma once
// Comparing the contents of two files byte for byte: both read in step in
// large blocks, each byte once, up to the first byte that differs; stretches
// that both files hold as holes are passed over, as they read as zeros.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dirmodel/dir_list.h"
#include "platform/files.h"

namespace sidewise {

enum class ContentsVerdict {
  kSame,
  kDiffer,
  kUnreadable,  // a file could not be opened or read (or has gone)
  kStopped,     // the watch asked to stop before the end
};

struct ContentsResult {
  ContentsVerdict verdict = ContentsVerdict::kStopped;
  std::int64_t differAt = 0;        // kDiffer: the first byte that differs, counting from 1
  MessageCode failure = code::kOk;  // kUnreadable: the code of the failure
  Side unreadable = Side::kLeft;    // kUnreadable: the file that failed
  bool byChecksum = false;          // judged by the files' digests: no byte to point at
  friend bool operator==(const ContentsResult&, const ContentsResult&) = default;
};

// The verdict on two symbolic links' texts: texts of different lengths differ
// past the shorter one.
[[nodiscard]] ContentsResult CompareLinkTexts(std::string_view left, std::string_view right);

// Hears how far a comparison has come and may stop it; either may be empty.
struct ContentsWatch {
  std::function<void(std::int64_t bytesDone)> progress;  // the offset reached, after each block
  std::function<bool()> stopRequested;                   // asked before each block
};

// The bytes read from each file at a time.
inline constexpr std::size_t kContentsBlockBytes = 256 * 1024;

// Compares files through the file services, with two buffers kept from one
// comparison to the next; one comparer for each thread that compares.
class ContentsComparer {
 public:
  explicit ContentsComparer(Files& files, std::size_t blockBytes = kContentsBlockBytes);

  // The verdict on the files of two full paths. Files of different sizes
  // differ at the first byte past the shorter one, unless an earlier one
  // differs; two names of one file are the same without a read past the
  // first block. A pair with a file that the services compare by checksums
  // (ComparesByChecksums) is judged by both files' digests instead.
  [[nodiscard]] ContentsResult Compare(const std::string& leftPath, const std::string& rightPath,
                                       const ContentsWatch& watch = {});

  // The verdict on two symbolic links: their texts, never what they point
  // to; texts of different lengths differ past the shorter one.
  [[nodiscard]] ContentsResult CompareLinks(const std::string& leftPath,
                                            const std::string& rightPath);

  // The file services it compares through.
  [[nodiscard]] Files& FilesUsed() { return files_; }

 private:
  [[nodiscard]] ContentsResult CompareByChecksums(const std::string& leftPath,
                                                  const std::string& rightPath,
                                                  const ContentsWatch& watch);
  [[nodiscard]] MessageCode Open(const std::string& path, std::unique_ptr<OpenFile>& file);

  Files& files_;
  std::vector<char> leftBlock_;
  std::vector<char> rightBlock_;
};

}  // namespace sidewise
