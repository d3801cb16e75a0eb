/*
 * Computes the SHA-256 digests of a list of files, one after another, reading each by offset
 * through one shared block. A file that cannot be opened or read gets the failure in its own slot
 * and the rest go on, while a stop request ends the whole run. The result is kOk in both cases, so
 * a caller has to look at the slots.
 */
#include <glib.h>

#include <memory>
#include <vector>

#include "platform/posix/posix_files.h"

namespace sidewise {

namespace {

// The bytes read from a file at a time, a stop asked between them.
constexpr std::size_t kChecksumBlockBytes = 256 * 1024;

struct ChecksumDeleter {
  void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};

// The digest of one open file; false when a stop was asked before its end.
bool Digest(OpenFile& file, std::vector<char>& block, const ChecksumWatch& watch,
            FileChecksum& sum) {
  const std::unique_ptr<GChecksum, ChecksumDeleter> checksum(g_checksum_new(G_CHECKSUM_SHA256));
  std::int64_t at = 0;
  for (;;) {
    if (watch.stopRequested && watch.stopRequested()) return false;
    std::size_t got = 0;
    if (const MessageCode result = file.ReadAt(at, block.data(), block.size(), got);
        result != code::kOk) {
      // The failure belongs to this file alone; returning false would end the run for the files
      // after it.
      sum.failure = result;
      return true;
    }
    if (got == 0) break;
    g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(block.data()),
                      static_cast<gssize>(got));
    at += static_cast<std::int64_t>(got);
  }
  // Asking for the string closes the checksum to further updates, so this comes after the last
  // block.
  sum.digest = g_checksum_get_string(checksum.get());
  return true;
}

}  // namespace

MessageCode PosixFiles::Checksums(const std::vector<std::string>& paths,
                                  std::vector<FileChecksum>& sums, const ChecksumWatch& watch) {
  sums.assign(paths.size(), FileChecksum{});
  std::vector<char> block(kChecksumBlockBytes);
  for (std::size_t index = 0; index < paths.size(); ++index) {
    FileChecksum sum;
    std::unique_ptr<OpenFile> file;
    if (const MessageCode opened = OpenForReading(paths[index], file); opened != code::kOk) {
      sum.failure = opened;
    } else if (!Digest(*file, block, watch, sum)) {
      (void)file->Close();
      // The interrupted file's slot, like those after it, keeps its default value, and watch.done
      // is not called for it.
      return code::kOk;
    } else {
      (void)file->Close();
    }
    sum.done = true;
    sums[index] = std::move(sum);
    if (watch.done) watch.done(index);
  }
  return code::kOk;
}

}  // namespace sidewise
