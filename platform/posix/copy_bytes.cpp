#include "platform/posix/copy_bytes.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/posix/host_errors.h"

namespace sidewise {

namespace {

// The buffer of the read and write loop.
constexpr std::size_t kBufferBytes = 128 * 1024;
// A step that takes longer than this halves the next one, down to the
// smallest; one quicker than the other doubles it, up to kCopyStepBytes. The
// hook then hears of the copy about every 50 ms at worst on a slow disk.
constexpr auto kSlowStep = std::chrono::milliseconds(50);
constexpr auto kQuickStep = std::chrono::milliseconds(10);
constexpr std::size_t kSmallestStep = 64 * 1024;
// The size from which a copy starts writing its steps out as it goes.
constexpr std::int64_t kWriteBackFrom = 8 * 1024 * 1024;

// True when copy_file_range refuses the pair of files, rather than failing on
// them: the read and write loop can still copy.
bool KernelRefuses(int error) {
  switch (error) {
    case EXDEV:
    case ENOSYS:
    case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
    case EINVAL:
    case EBADF:
    case EPERM:
    case ETXTBSY:
      return true;
    default:
      return false;
  }
}

// A write or copy that failed: its code, with a failure the host gives no
// meaning reported as a write error.
MessageCode WriteFailure(int error) {
  const MessageCode result = CodeOfErrno(error);
  return result == code::kOk || result == code::kUnmapped ? code::kWriteError : result;
}

class Copier {
 public:
  Copier(int from, int to, const CopyProgress& progress, KernelCopy kernelCopy)
      : from_(from), to_(to), progress_(progress), kernelCopy_(kernelCopy) {}

  // Copies the data between `at` and `end`; `at` ends where the source's data
  // ended (before `end` when the source shrank).
  MessageCode CopyRange(off_t& at, off_t end) {
    while (at < end) {
      const auto step = static_cast<std::size_t>(std::min<off_t>(end - at, static_cast<off_t>(stepBytes_)));
      bool ended = false;
      const auto began = std::chrono::steady_clock::now();
      const off_t stepStart = at;
      const MessageCode result = kernelCopy_ != nullptr ? ByKernel(at, step, ended)
                                                        : ByReadAndWrite(at, step, ended);
      if (result != code::kOk) return result;
      if (total_ >= kWriteBackFrom) StartWriteBack(stepStart, at);
      if (ended) return code::kOk;
      FitStep(std::chrono::steady_clock::now() - began);
      if (progress_ && !progress_(static_cast<std::int64_t>(at), total_)) {
        return code::kCopyStopped;
      }
    }
    return code::kOk;
  }

  void SetTotal(off_t total) { total_ = static_cast<std::int64_t>(total); }

  // True when the source holds a byte at `at`, past the size it had: it grew,
  // or tells no size (a file of /proc). One read asks, where a copy by the
  // kernel would take a call that finds nothing and then that read.
  MessageCode MoreAt(off_t at, bool& more) {
    char probe = 0;
    ssize_t got = 0;
    do {
      got = ::pread(from_, &probe, 1, at);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return CodeOfErrno(errno);
    more = got > 0;
    return code::kOk;
  }

 private:
  // Halves the step when one took long, doubles it back when one was quick,
  // so that the progress hook hears of a slow disk often enough too.
  void FitStep(std::chrono::steady_clock::duration took) {
    if (took > kSlowStep && stepBytes_ > kSmallestStep) stepBytes_ /= 2;
    if (took < kQuickStep && stepBytes_ < kCopyStepBytes) stepBytes_ *= 2;
  }

  // Starts writing the step's bytes to the disk, without waiting for them (a
  // file smaller than kWriteBackFrom is left to the kernel, which writes many
  // small files out together far better than one by one):
  // the disk works while the next steps are copied, instead of all at once
  // when the file is renamed onto a taken name (a file system that keeps the
  // renamed file's data in order writes it then) or when the user syncs.
  // Only a hint: a file system without it copies as well.
  void StartWriteBack(off_t from, off_t to) {
    if (to > from) ::sync_file_range(to_, from, to - from, SYNC_FILE_RANGE_WRITE);
  }

  // Moves up to `step` bytes by the kernel; falls back on reads and writes
  // for good when the kernel refuses or gives nothing short of the end.
  MessageCode ByKernel(off_t& at, std::size_t step, bool& ended) {
    off_t fromOffset = at;
    off_t toOffset = at;
    const ssize_t n = kernelCopy_(from_, &fromOffset, to_, &toOffset, step, 0);
    if (n > 0) {
      at += n;
      return code::kOk;
    }
    if (n < 0 && errno == EINTR) return code::kOk;
    if (n < 0 && !KernelRefuses(errno)) return WriteFailure(errno);
    kernelCopy_ = nullptr;
    return ByReadAndWrite(at, step, ended);
  }

  MessageCode ByReadAndWrite(off_t& at, std::size_t step, bool& ended) {
    if (buffer_.empty()) {
      // Most often this looks past the end and finds nothing: the buffer is
      // made only once one byte is there.
      bool more = false;
      if (const MessageCode probed = MoreAt(at, more); probed != code::kOk) return probed;
      if (!more) {
        ended = true;
        return code::kOk;
      }
      buffer_.resize(kBufferBytes);
    }
    const off_t stop = at + static_cast<off_t>(step);
    while (at < stop) {
      const auto want = static_cast<std::size_t>(std::min<off_t>(stop - at, kBufferBytes));
      const ssize_t got = ::pread(from_, buffer_.data(), want, at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return CodeOfErrno(errno);
      if (got == 0) {
        ended = true;
        return code::kOk;
      }
      std::size_t done = 0;
      while (done < static_cast<std::size_t>(got)) {
        const ssize_t n = ::pwrite(to_, buffer_.data() + done,
                                   static_cast<std::size_t>(got) - done,
                                   at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return WriteFailure(errno);
        if (n == 0) return code::kDiskFull;  // the file system took nothing more
        done += static_cast<std::size_t>(n);
      }
      at += got;
    }
    return code::kOk;
  }

  int from_;
  int to_;
  const CopyProgress& progress_;
  KernelCopy kernelCopy_;  // nullptr once the kernel refused
  std::vector<char> buffer_;
  std::int64_t total_ = 0;
  std::size_t stepBytes_ = kCopyStepBytes;
};

// Sets aside the blocks of a target without holes before its bytes come, so
// that the file system finds room for them once, not step by step as it
// writes them out. Only on ext2/3/4, where that writes nothing and a copy
// never shares its source's blocks (a file system that can share them would
// be made to find room that a shared copy needs not). Not for a file that
// one step copies whole: the file system finds its room in one go anyway,
// and the two calls cost a batch of small files more than the copy itself.
// The size stays as it is; a refusal only loses the gain.
void SetAsideBlocks(int to, off_t size) {
  if (size <= static_cast<off_t>(kCopyStepBytes)) return;
  struct statfs where{};
  if (::fstatfs(to, &where) != 0 || where.f_type != EXT4_SUPER_MAGIC) return;
  ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size);
}

}  // namespace

ssize_t KernelCopyRange(int from, off_t* fromOffset, int to, off_t* toOffset, std::size_t length,
                        unsigned flags) {
  return ::copy_file_range(from, fromOffset, to, toOffset, length, flags);
}

MessageCode CopyBytes(int from, int to, const CopyProgress& progress, KernelCopy kernelCopy) {
  struct stat info{};
  if (::fstat(from, &info) != 0) return CodeOfErrno(errno);
  return CopyBytes(from, info, to, progress, kernelCopy);
}

MessageCode CopyBytes(int from, const struct stat& info, int to, const CopyProgress& progress,
                      KernelCopy kernelCopy) {
  const off_t size = info.st_size;
  Copier copier(from, to, progress, kernelCopy);
  copier.SetTotal(size);

  // The data runs of the source, hole by hole, up to the size it had; a file
  // whose blocks cover its size has no holes to look for.
  const bool solid = static_cast<off_t>(info.st_blocks) * 512 >= size;
  off_t at = 0;
  bool shrank = false;
  if (solid && size > 0) {
    SetAsideBlocks(to, size);
    if (const MessageCode result = copier.CopyRange(at, size); result != code::kOk) return result;
    shrank = at < size;
  }
  while (at < size && !shrank) {
    off_t data = ::lseek(from, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    if (data < 0) data = at;                // no holes known here: all data
    if (data >= size) break;
    off_t hole = ::lseek(from, data, SEEK_HOLE);
    if (hole < 0 || hole > size) hole = size;
    at = data;
    if (const MessageCode result = copier.CopyRange(at, hole); result != code::kOk) return result;
    shrank = at < hole;
  }
  // Where the written data reach: a hole at the end is written by no write.
  const off_t written = at;
  off_t end = shrank ? at : size;
  if (!shrank) {
    // Whatever lies past the size the source had: it grew, or tells no size.
    bool more = false;
    MessageCode result = copier.MoreAt(end, more);
    if (result == code::kOk && more) result = copier.CopyRange(end, std::numeric_limits<off_t>::max());
    if (result != code::kOk) return result;
  }
  // The length makes a hole at the end.
  if (end != written && ::ftruncate(to, end) != 0) return WriteFailure(errno);
  return code::kOk;
}

}  // namespace sidewise
