#pragma once
// Moving the bytes of one open file into another: by the kernel where it can
// (copy_file_range, which also keeps a reflinked file cheap), else by reads and
// writes; either way only the source's data is copied, so holes stay holes
// where the target's file system has them.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "platform/files.h"

namespace sidewise {

// The shape of copy_file_range: the call that copies a range inside the kernel.
using KernelCopy = ssize_t (*)(int from, off_t* fromOffset, int to, off_t* toOffset,
                               std::size_t length, unsigned flags);

// copy_file_range itself.
ssize_t KernelCopyRange(int from, off_t* fromOffset, int to, off_t* toOffset, std::size_t length,
                        unsigned flags);

// The most bytes moved between two calls of the progress hook; a step that is
// slow to copy makes the next ones smaller, so that the hook hears of a slow
// copy about every 50 ms (at most every 100 ms while a step of 64 KiB does).
inline constexpr std::size_t kCopyStepBytes = 4 * 1024 * 1024;

// Copies all of `from` into `to`, an empty file, by offsets (neither file's
// position matters). `kernelCopy` is tried first; when it is refused (EXDEV,
// ENOSYS, EOPNOTSUPP...) or gives nothing before the end, reads and writes move
// the rest. Each step's bytes are sent on to the disk as the copy goes on;
// on ext2/3/4 the blocks of a file without holes and larger than one step are
// set aside first.
// `progress` (when set) hears the offset reached after every step.
[[nodiscard]] MessageCode CopyBytes(int from, int to, const CopyProgress& progress,
                                    KernelCopy kernelCopy = KernelCopyRange);
// The same, with the source's status as read when it was opened (its size
// and blocks), so that the copy asks for it no second time.
[[nodiscard]] MessageCode CopyBytes(int from, const struct stat& opened, int to,
                                    const CopyProgress& progress, KernelCopy kernelCopy);

}  // namespace sidewise
