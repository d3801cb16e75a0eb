/*
 * Gets SHA-256 digests of remote files by running sha256sum on their hosts and pairing what it
 * prints with the paths asked for. Checksums takes neighbouring paths of one host together,
 * ChecksumBatches turns them into commands of limited length, and ChecksumRecords cuts the output
 * into records as it arrives. Files that got no record are paired afterwards, by order alone, with
 * the lines of complaint in the error text. The pairing therefore depends on sha256sum working
 * through its names in the order given.
 */
#include "platform/posix/remote_checksums.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/posix/remote_files.h"
#include "platform/posix/remote_shell.h"
#include "platform/remote_path.h"

namespace sidewise {

namespace {

constexpr std::size_t kDigestDigits = 64;
constexpr int kConnectionFailed = 255;

// Before the names: the messages in English, to be told apart, and the check
// that sha256sum is there and takes -z (BusyBox's does not).
std::string BatchHead() {
  // exec puts sha256sum in the shell's place, so past the check the exit status is its own. The --
  // keeps a path that begins with a dash from being read as an option.
  return "LC_ALL=C; export LC_ALL; sha256sum -z -- /dev/null >/dev/null 2>&1 || exit " +
         std::to_string(kNoSha256sum) + "; exec sha256sum -z --";
}

bool HexDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The lines of sha256sum's complaints, in the order of its files.
std::vector<std::string> Complaints(const std::string& errors) {
  std::vector<std::string> lines;
  std::istringstream text(errors);
  for (std::string line; std::getline(text, line);) {
    // Only lines with this prefix count, so other text among the errors does not upset the pairing
    // with files.
    if (line.rfind("sha256sum: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<ChecksumBatch> ChecksumBatches(const std::vector<std::string>& paths,
                                           std::size_t limit) {
  std::vector<ChecksumBatch> batches;
  const std::string head = BatchHead();
  for (std::size_t index = 0; index < paths.size(); ++index) {
    const std::string word = " " + QuotedForShell(paths[index]);
    // The leading space is counted in the word. With a limit of 200, a head of 100 and two words
    // of 60, the first makes 160 and the second would make 220, so it opens a new batch.
    if (batches.empty() || batches.back().command.size() + word.size() > limit) {
      batches.push_back({index, 0, head});
    }
    batches.back().command += word;
    ++batches.back().count;
  }
  return batches;
}

bool ChecksumRecords::Feed(std::string_view bytes,
                           const std::function<void(std::string_view, std::string_view)>& take) {
  pending_.append(bytes);
  std::size_t start = 0;
  for (std::size_t end = pending_.find('\0'); end != std::string::npos;
       end = pending_.find('\0', start)) {
    // A view into pending_, good only during the call of take: the bytes are erased after the
    // loop.
    const std::string_view record(pending_.data() + start, end - start);
    if (record.size() < kDigestDigits + 2 || !HexDigits(record.substr(0, kDigestDigits)) ||
        record[kDigestDigits] != ' ') {
      // Emptying pending_ makes Whole() true even after a bad record, so the caller has to
      // remember the false returned here.
      pending_.clear();
      return false;
    }
    take(record.substr(0, kDigestDigits), record.substr(kDigestDigits + 2));
    start = end + 1;
  }
  // The start of an unfinished record stays for the next piece.
  pending_.erase(0, start);
  return true;
}

MessageCode CodeOfChecksumComplaint(std::string_view line) {
  // The last ": " is the one that counts, since a name may hold one too: "sha256sum: a: b:
  // Permission denied" gives "Permission denied".
  const std::string_view::size_type split = line.rfind(": ");
  const std::string_view message =
      split == std::string_view::npos ? line : line.substr(split + 2);
  if (message == "No such file or directory") return code::kFileNotFound;
  if (message == "Permission denied") return code::kAccessDenied;
  if (message == "Is a directory") return code::kAccessDenied;
  return code::kReadError;
}

bool RemoteFiles::ComparesByChecksums(const std::string& path) { return IsRemotePath(path); }

MessageCode RemoteFiles::Checksums(const std::vector<std::string>& paths,
                                   std::vector<FileChecksum>& sums, const ChecksumWatch& watch) {
  sums.assign(paths.size(), FileChecksum{});
  const auto stopAsked = [&] { return watch.stopRequested && watch.stopRequested(); };
  // The paths of one host together, each host's in commands of its own.
  for (std::size_t from = 0; from < paths.size();) {
    const std::optional<RemoteSpec> first = RemoteOf(paths[from]);
    if (!first) return code::kPathNotFound;
    std::vector<std::string> onHost;
    std::size_t to = from;
    for (; to < paths.size(); ++to) {
      const std::optional<RemoteSpec> remote = RemoteOf(paths[to]);
      // Only neighbours are joined: hosts A, A, B, A make three rounds, with A connected to twice.
      if (!remote || remote->host != first->host) break;
      onHost.push_back(remote->path);
    }
    if (!shell_.Connect(first->host, false).empty()) return code::kCannotConnect;
    for (const ChecksumBatch& batch : ChecksumBatches(onHost, checksumCommandBytes_)) {
      // A stop is no error: the result is kOk, and the sums not yet reached keep their default
      // value.
      if (stopAsked()) return code::kOk;
      const std::size_t end = batch.first + batch.count;
      std::size_t expected = batch.first;
      std::vector<std::size_t> missed;  // the files of the batch that got no record
      ChecksumRecords records;
      bool garbled = false;
      bool stopped = false;
      const RemoteRun run = shell_.Run(first->host, batch.command, [&](std::string_view bytes) {
        garbled = garbled || !records.Feed(bytes, [&](std::string_view digest,
                                                       std::string_view name) {
          // The records come in the order of the names; a file that failed has none.
          std::size_t at = expected;
          while (at < end && onHost[at] != name) ++at;
          if (at == end) return;
          // A record further on shows that the files before it failed. With expected at 0 and a
          // record for file 2, files 0 and 1 are missed and expected becomes 3.
          for (; expected < at; ++expected) missed.push_back(expected);
          sums[from + at] = FileChecksum{true, std::string(digest), code::kOk};
          if (watch.done) watch.done(from + at);
          expected = at + 1;
        });
        stopped = stopAsked();
        return !garbled && !stopped;
      });
      // Looked at before the exit status, so that a run cut short on request is not reported as a
      // lost connection.
      if (stopped) return code::kOk;
      if (run.status == kConnectionFailed) return code::kConnectionLost;
      if (run.status == kNoSha256sum) return code::kHostNeedsSha256sum;
      for (; expected < end; ++expected) missed.push_back(expected);
      // Each file without a record has its complaint, in the same order.
      const std::vector<std::string> complaints = Complaints(run.errors);
      // Complaints are matched by position, so one too many or too few makes the pairing
      // worthless; the missed files then all get kReadError.
      const bool told = !garbled && records.Whole() && complaints.size() == missed.size();
      for (std::size_t k = 0; k < missed.size(); ++k) {
        const MessageCode failure = told ? CodeOfChecksumComplaint(complaints[k]) : code::kReadError;
        sums[from + missed[k]] = FileChecksum{true, "", failure};
        if (watch.done) watch.done(from + missed[k]);
      }
    }
    from = to;
  }
  return code::kOk;
}

}  // namespace sidewise
