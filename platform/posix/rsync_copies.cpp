#include "platform/posix/rsync_copies.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "platform/posix/child_process.h"
#include "platform/remote_path.h"


namespace sidewise {

namespace {

// One rsync run: the names below one source and one target directory.
struct Batch {
  std::string host;
  std::string from;  // "host:/dir/" or "/dir/"
  std::string to;
  std::string names;  // NUL-separated, below both directories
};

// The common tail of two paths after a "/" ("css/a.css" of "/l/css/a.css" and
// "/r/css/a.css"), with what comes before it in each; empty when their names differ.
struct Split {
  std::string fromDirectory;
  std::string toDirectory;
  std::string name;
};
std::optional<Split> SplitCommonTail(const std::string& from, const std::string& to) {
  std::size_t same = 0;
  while (same < from.size() && same < to.size() &&
         from[from.size() - 1 - same] == to[to.size() - 1 - same]) {
    ++same;
  }
  // The tail begins after a "/" in both paths.
  std::size_t tail = same;
  while (tail > 0) {
    const bool fromCut = tail < from.size() && from[from.size() - tail - 1] == '/';
    const bool toCut = tail < to.size() && to[to.size() - tail - 1] == '/';
    if (fromCut && toCut && from[from.size() - tail] != '/') break;
    --tail;
  }
  if (tail == 0) return std::nullopt;
  return Split{from.substr(0, from.size() - tail), to.substr(0, to.size() - tail),
               from.substr(from.size() - tail)};
}

MessageCode CodeOfRun(int status, const std::string& errors) {
  if (status == 0) return code::kOk;
  if (errors.find("command not found") != std::string::npos ||
      errors.find("rsync: not found") != std::string::npos || status == 127) {
    return code::kHostNeedsRsync;
  }
  if (status == 255 || errors.find("connection unexpectedly closed") != std::string::npos) {
    return code::kConnectionLost;
  }
  if (errors.find("No space left") != std::string::npos) return code::kDiskFull;
  if (errors.find("Permission denied") != std::string::npos) return code::kAccessDenied;
  if (errors.find("No such file") != std::string::npos) return code::kFileNotFound;
  return code::kWriteError;
}

// The first number of a line ("1,234,567  12% ..."), commas skipped; -1 when none.
std::int64_t LeadingNumber(const std::string& line) {
  std::int64_t number = -1;
  for (const char c : line) {
    if (c == ' ' && number < 0) continue;
    if (c == ',') continue;
    if (c < '0' || c > '9') break;
    number = (number < 0 ? 0 : number * 10) + (c - '0');
  }
  return number;
}

// Runs rsync in a process group of its own (so that a stop ends its ssh as
// well), each line of its output told to `watch`: a progress line (it holds
// "%", ended by "\r" or "\n") the bytes of the run so far, any other the
// bytes of a file that arrived.
MessageCode RunRsync(const std::vector<std::string>& words, const HostCopyWatch& watch) {
  std::string line;
  std::int64_t arrivedBytes = 0;  // of the files that arrived in this run
  const ChildRun ran = RunReading(words, true, [&](std::string_view bytes) {
    if (bytes.empty()) return watch(HostCopyTick{});
    for (const char c : bytes) {
      if (c != '\n' && c != '\r') {
        line += c;
        continue;
      }
      HostCopyTick tick;
      const std::int64_t number = LeadingNumber(line);
      if (line.find('%') != std::string::npos) {
        tick.bytes = number < 0 ? -1 : std::max<std::int64_t>(0, number - arrivedBytes);
      } else if (number >= 0) {
        tick.arrived = true;
        tick.bytes = number;
        arrivedBytes += number;
      }
      line.clear();
      if ((number >= 0 || tick.arrived) && !watch(tick)) return false;
    }
    return true;
  });
  if (!ran.started) return code::kHostNeedsRsync;
  if (ran.stopped) return code::kCopyStopped;
  return CodeOfRun(ran.status, ran.errors);
}

// The list of names in a private temporary file, removed when it goes.
class NameList {
 public:
  explicit NameList(const std::string& names) {
    const char* temporary = std::getenv("TMPDIR");
    path_ = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
            "/sidewise-names-XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) {
      path_.clear();
      return;
    }
    std::size_t done = 0;
    while (done < names.size()) {
      const ssize_t wrote = write(fd, names.data() + done, names.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    if (close(fd) != 0 || done != names.size()) {
      unlink(path_.c_str());
      path_.clear();
    }
  }
  ~NameList() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A private directory for rsync's temporary files in a local target
// directory (so that each is renamed into place on its file system), removed
// with whatever a stopped rsync left in it: rsync removes its temporary file
// when it is ended, but one begun as the signal came can stay.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const std::string& within) {
    path_ = within + (within.ends_with('/') ? "" : "/") + ".sidewise-rsync-XXXXXX";
    if (mkdtemp(path_.data()) == nullptr) path_.clear();
  }
  ~TemporaryDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    for (const auto& left : std::filesystem::directory_iterator(path_, ignored)) {
      std::filesystem::remove(left.path(), ignored);
    }
    rmdir(path_.c_str());
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::vector<std::string> RsyncWords(const std::string& rsh, const std::string& list,
                                    const std::string& from, const std::string& to,
                                    bool replacing, const std::string& temporaryDirectory) {
  // -I: every listed file is sent, whatever its size and date (the plan
  // says so); -p with --chmod: the source's bits without the set-id bits;
  // no --inplace: each file through a temporary file renamed into place;
  // "%b" in the line of a file has rsync write it once the file is in.
  std::vector<std::string> words{"rsync", "-l", "-t", "-p", "--chmod=ug-s", "-I", "-s",
                                 "--no-implied-dirs", "--from0", "--files-from=" + list,
                                 "--out-format=%l %b", "--info=progress2", "-e", rsh};
  if (!replacing) words.emplace_back("--ignore-existing");
  if (!temporaryDirectory.empty()) words.push_back("--temp-dir=" + temporaryDirectory);
  words.insert(words.end(), {"--", from, to});
  return words;
}

MessageCode CopyThroughRsync(RemoteShell& shell,
                             const std::vector<std::pair<std::string, std::string>>& copies,
                             bool replacing, const HostCopyWatch& watch) {
  std::vector<Batch> batches;
  std::map<std::tuple<std::string, std::string, std::string>, std::size_t> byEnds;
  MessageCode result = code::kOk;
  for (const auto& [source, target] : copies) {
    const std::optional<RemoteSpec> from = RemoteOf(source);
    const std::optional<RemoteSpec> to = RemoteOf(target);
    if (from.has_value() == to.has_value()) {
      result = from ? code::kBetweenTwoHosts : code::kNotOnRemoteSide;
      continue;
    }
    const std::string host = from ? from->host : to->host;
    const std::optional<Split> split =
        SplitCommonTail(from ? from->path : source, to ? to->path : target);
    if (!split) {
      result = code::kNotOnRemoteSide;
      continue;
    }
    const std::string fromEnd = from ? host + ":" + split->fromDirectory : split->fromDirectory;
    const std::string toEnd = to ? host + ":" + split->toDirectory : split->toDirectory;
    const auto [at, added] = byEnds.try_emplace({host, fromEnd, toEnd}, batches.size());
    if (added) batches.push_back(Batch{host, fromEnd, toEnd, {}});
    batches[at->second].names += split->name;
    batches[at->second].names += '\0';
  }
  for (const Batch& batch : batches) {
    if (!shell.Connect(batch.host, false).empty()) return code::kCannotConnect;
    const std::string rsh = shell.RsyncShell(batch.host);
    if (rsh.empty()) return code::kConnectionLost;
    const NameList list(batch.names);
    if (list.Path().empty()) return code::kWriteError;
    // Into a local directory: rsync's temporary files in a private directory there.
    const std::optional<TemporaryDirectory> temporary =
        IsRemotePath(batch.to) ? std::nullopt : std::make_optional<TemporaryDirectory>(batch.to);
    if (temporary && temporary->Path().empty()) return code::kWriteError;
    const MessageCode ran = RunRsync(
        RsyncWords(rsh, list.Path(), batch.from, batch.to, replacing,
                   temporary ? temporary->Path() : std::string()),
        watch);
    if (ran == code::kCopyStopped) return ran;
    if (ran != code::kOk) result = ran;
  }
  return result;
}

}  // namespace sidewise
