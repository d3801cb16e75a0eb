/*
 * Answers questions about files on another host by building a `find` or `df` command line, running
 * it through `shell_` and turning output and exit status into message codes. FindFirst, Lookup and
 * ListTree pass through List, which feeds the output to a FindListing and calls back for each
 * entry. A directory or tree listing also brings the free space on its standard error; List keeps
 * it in `freeBytes_` under `freeLock_`, and the next FreeBytes call for that directory takes it
 * out. List, FreeBytes and HomeDirectoryOn connect first without letting ssh ask anything, since
 * RemoteShell::Run refuses a host that has no master connection.
 */
#include "platform/posix/remote_files.h"

#include <charconv>
#include <sstream>

#include "platform/find_listing.h"
#include "platform/name_pattern.h"
#include "platform/remote_path.h"

namespace sidewise {

namespace {

// The exit statuses of the checks before a listing.
constexpr int kNoGnuFind = 97;
constexpr int kNoDirectory = 98;
constexpr int kDirectoryDenied = 96;
// Not set by the checks: ssh itself ends with 255, and RemoteShell::Run returns it too when the
// host has no live connection.
constexpr int kConnectionFailed = 255;
// What leads the line of the bytes free on a listing's standard error.
constexpr std::string_view kFreeMark = "sidewise-bytes-free ";

std::string Format() { return QuotedForShell(kFindFormat); }

// The checks before a listing: find takes -printf, and the directory is one
// that can be read.
std::string Checks(const std::string& directory) {
  // The tests run in order and the first that fails ends the whole command line with its own
  // status, so neither a listing nor the `df` behind it runs. A directory needs both -r, to read
  // its names, and -x, to reach the entries under them.
  const std::string quoted = QuotedForShell(directory);
  return "find / -maxdepth 0 -printf '' >/dev/null 2>&1 || exit " + std::to_string(kNoGnuFind) +
         "; [ -d " + quoted + " ] || exit " + std::to_string(kNoDirectory) + "; [ -r " + quoted +
         " ] && [ -x " + quoted + " ] || exit " + std::to_string(kDirectoryDenied) + "; ";
}

// A search over entries listed before it was started.
class ListedSearch final : public DirectorySearch {
 public:
  explicit ListedSearch(std::vector<FoundEntry> entries) : entries_(std::move(entries)) {}
  // Moves each entry out, so it can be given only once. At the end `entry` is left as it was, and
  // every further call gives kNoMoreFiles again.
  [[nodiscard]] MessageCode Next(FoundEntry& entry) override {
    if (at_ >= entries_.size()) return code::kNoMoreFiles;
    entry = std::move(entries_[at_++]);
    return code::kOk;
  }

 private:
  std::vector<FoundEntry> entries_;
  std::size_t at_ = 0;
};

// A directory entry is returned when each of its directory, hidden and system
// bits is one that the mask asks for, as a local search does.
bool MaskAllows(std::uint8_t mask, std::uint8_t bits) {
  // Only these three bits can keep an entry out. With a mask of kHidden, a hidden file leaves 0
  // and passes, while a hidden directory leaves kDirectory and is dropped. A mask of 0 passes just
  // the entries that have none of the three.
  constexpr std::uint8_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;
  return (bits & kSpecial & static_cast<std::uint8_t>(~mask)) == 0;
}

// A text with both messages counts as denied, because that is looked for first; a text with
// neither is a read error. List gives it everything the command wrote, ListTree the message of one
// line.
MessageCode CodeOfErrors(const std::string& errors) {
  if (errors.find("Permission denied") != std::string::npos) return code::kAccessDenied;
  if (errors.find("No such file") != std::string::npos) return code::kPathNotFound;
  return code::kReadError;
}

// The path a line of find's complaints names, its quotes taken off; "" when
// the line is not one of them.
std::string PathOfComplaint(std::string_view line, std::string_view& message) {
  constexpr std::string_view kHead = "find: ";
  // The last ": " separates path and message, so a path that holds ": " itself stays whole: "find:
  // '/a/b: c': Permission denied" gives the path "/a/b: c". In a line like "find: x" the last ": "
  // is the one in the head, which the size test turns away.
  const std::string_view::size_type split = line.rfind(": ");
  if (line.substr(0, kHead.size()) != kHead || split == std::string_view::npos ||
      split <= kHead.size()) {
    return {};
  }
  // A view into `line`, so the caller must keep that line alive while it uses the message. It is
  // not set when the line is refused.
  message = line.substr(split + 2);
  std::string_view path = line.substr(kHead.size(), split - kHead.size());
  // Quotes can be plain or typographic depending on the host's locale. Each kind is tried at both
  // ends by itself, because the opening and closing marks may differ; the typographic ones are
  // several bytes long, hence the removal by size.
  for (const std::string_view quote : {"'", "\u2018", "\u2019", "`"}) {
    if (path.substr(0, quote.size()) == quote) path.remove_prefix(quote.size());
    if (path.size() >= quote.size() && path.substr(path.size() - quote.size()) == quote) {
      path.remove_suffix(quote.size());
    }
  }
  return std::string(path);
}

// After a listing, the bytes free of its directory's file system on a line of
// the standard error of its own, so that they cost no command of their own;
// the listing's exit status stays the command's.
std::string WithBytesFree(const std::string& listing, const std::string& directory) {
  // `listed` takes the status before `df` and the pipe overwrite `$?`. `tail` drops the header of
  // `df`, `sed` puts the mark in front, and the line goes to standard error so that it can't mix
  // with the records on standard output. Complaints of `df` are thrown away, as CodeOfErrors would
  // otherwise read them as the listing's.
  return listing + "; listed=$?; df -P -k -- " + QuotedForShell(directory) +
         " 2>/dev/null | tail -n 1 | sed 's/^/" + std::string(kFreeMark) + "/' >&2; exit $listed";
}

// The bytes free that a listing's standard error tells, -1 when it does not.
std::int64_t BytesFreeOf(const std::string& errors) {
  // The last mark is the right one: `df` runs after the listing, so its line follows whatever find
  // complained about, even a name that contains the mark.
  const std::string::size_type at = errors.rfind(kFreeMark);
  if (at == std::string::npos) return -1;
  // "FILESYSTEM BLOCKS USED AVAILABLE CAPACITY MOUNTED-ON", in KiB.
  std::istringstream words(errors.substr(at + kFreeMark.size()));
  std::string word;
  // Stops with the fourth word in `word`. For "/dev/sda1 1000 600 400 60% /" that is "400", which
  // gives 400 * 1024 = 409600 bytes.
  for (int i = 0; i < 4 && words >> word; ++i) {}
  std::int64_t available = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), available);
  // The whole word must be a number that fits. An empty word, a header word or "12x" gives -1,
  // which callers take as unknown.
  if (error != std::errc{} || end != word.data() + word.size()) return -1;
  return available * 1024;
}

}  // namespace

// For "/a/" the first find names '/a/.' and '/a/..' at depth 0, so it reports just those two, and
// the second reports the entries one level down. The second runs only if the first succeeded, and
// the status kept is that of the last one run.
std::string DirectoryListingCommand(const std::string& directory) {
  return WithBytesFree(Checks(directory) + "find " + QuotedForShell(directory + ".") + " " +
                           QuotedForShell(directory + "..") + " -maxdepth 0 -printf " + Format() +
                           " && find " + QuotedForShell(directory) +
                           " -mindepth 1 -maxdepth 1 -printf " + Format(),
                       directory);
}

// Without -maxdepth find goes down through all levels, and -mindepth 1 leaves out the directory
// itself. Unlike the listing of one directory, it gives no "." or "..".
std::string TreeListingCommand(const std::string& directory) {
  return WithBytesFree(
      Checks(directory) + "find " + QuotedForShell(directory) + " -mindepth 1 -printf " + Format(),
      directory);
}

MessageCode RemoteFiles::List(const std::string& host, const std::string& command,
                              const std::string& prefix,
                              const std::function<bool(const FoundEntry&)>& take,
                              std::string* errors) {
  if (!shell_.Connect(host, false).empty()) return code::kCannotConnect;
  FindListing listing(prefix);
  // Records are handled as the bytes arrive, so `take` has already seen entries by the time a
  // failure is known. What Feed returns goes back to Run, where false ends the command.
  const RemoteRun run = shell_.Run(host, command, [&](std::string_view bytes) {
    return listing.Feed(bytes, take);
  });
  if (errors != nullptr) *errors = run.errors;
  // Done before the status is looked at, because a listing that find ended with an error still
  // carries the line of `df`. Without such a line an older value stays in place.
  if (const std::int64_t free = BytesFreeOf(run.errors); free >= 0) {
    const std::lock_guard lock(freeLock_);
    // The key has the form "host:/dir/", and FreeBytes finds it only when asked with the same
    // spelling, final slash included.
    freeBytes_[host + ":" + prefix] = free;
  }
  // The statuses with a fixed meaning come first, then output that could not be read as records.
  // Whether the listing is complete is asked only after status 0; for any other status the text of
  // the errors decides.
  if (run.status == kConnectionFailed) return code::kConnectionLost;
  if (run.status == kNoGnuFind) return code::kHostNeedsGnuFind;
  if (run.status == kNoDirectory) return code::kPathNotFound;
  if (run.status == kDirectoryDenied) return code::kAccessDenied;
  if (listing.Garbled()) return code::kHostNeedsGnuFind;
  if (run.status == 0 && !listing.Whole()) return code::kReadError;
  if (run.status != 0) return CodeOfErrors(run.errors);
  return code::kOk;
}

// Reads the whole listing before it returns, so later Next calls need no connection. The first
// match goes to `first`, and `search` continues from the second; `search` stays empty unless the
// result is kOk.
MessageCode RemoteFiles::FindFirst(const std::string& pattern, std::uint8_t mask,
                                   FoundEntry& first, std::unique_ptr<DirectorySearch>& search) {
  search.reset();
  const std::optional<RemoteSpec> remote = RemoteOf(pattern);
  if (!remote || remote->path.empty() || remote->path[0] != '/') return code::kPathNotFound;
  // The leading '/' checked above guarantees a slash. "/a/b*.c" splits into directory "/a/" and
  // names "b*.c"; "/a/" leaves names empty, which lists the directory.
  const std::string::size_type slash = remote->path.rfind('/');
  const std::string directory = remote->path.substr(0, slash + 1);
  const std::string names = remote->path.substr(slash + 1);
  std::vector<FoundEntry> entries;
  MessageCode result = code::kOk;
  // find fails on a missing name. Dropping its complaint and ending with 0 keeps List from turning
  // that into an error code, so the search simply has no entry. A lost connection still shows,
  // since 255 comes from ssh and not from this command line.
  if (!HasWildcardsOrEmpty(names)) {
    // One exact name: its own record alone.
    const std::string command = "find " + QuotedForShell(remote->path) + " -maxdepth 0 -printf " +
                                Format() + " 2>/dev/null; exit 0";
    result = List(remote->host, command, directory, [&](const FoundEntry& entry) {
      if (MaskAllows(mask, entry.attr)) entries.push_back(entry);
      return true;
    }, nullptr);
  } else {
    // The pattern never reaches the host: its shell sees only the quoted directory, and names are
    // matched here.
    result = List(remote->host, DirectoryListingCommand(directory), directory,
                  [&](const FoundEntry& entry) {
                    if (MaskAllows(mask, entry.attr) && NameMatches(names, entry.name)) {
                      entries.push_back(entry);
                    }
                    return true;
                  },
                  nullptr);
  }
  if (result != code::kOk) return result;
  auto listed = std::make_unique<ListedSearch>(std::move(entries));
  result = listed->Next(first);
  if (result == code::kOk) search = std::move(listed);
  return result;
}

// Only '*' and '?' make a pattern; a '[' is an ordinary character of a name.
bool RemoteFiles::HasWildcardsOrEmpty(const std::string& names) {
  return names.empty() || names.find_first_of("*?") != std::string::npos;
}

// Gives 0 for every pattern and runs no command.
std::size_t RemoteFiles::CountNames(const std::string&) { return 0; }

MessageCode RemoteFiles::Lookup(const std::string& fullPath, FoundEntry& entry) {
  const std::optional<RemoteSpec> remote = RemoteOf(fullPath);
  // "/" alone is refused here, as it has no name below a parent.
  if (!remote || remote->path.size() < 2 || remote->path[0] != '/') return code::kFileNotFound;
  const std::string parent = remote->path.substr(0, remote->path.rfind('/') + 1);
  bool found = false;
  // Standard error is kept here, unlike in FindFirst, so that List can tell a missing name from a
  // denied one. The missing one arrives as kPathNotFound and becomes kFileNotFound below.
  const std::string command = "find " + QuotedForShell(remote->path) + " -maxdepth 0 -printf " +
                              Format();
  const MessageCode result = List(remote->host, command, parent, [&](const FoundEntry& one) {
    entry = one;
    found = true;
    return true;
  }, nullptr);
  if (result == code::kPathNotFound) return code::kFileNotFound;
  if (result != code::kOk) return result;
  return found ? code::kOk : code::kFileNotFound;
}

// Gives -1 when the free space can't be told. The lock covers only the look in the map and is
// released before any command runs, so a slow host doesn't hold up another thread's listing.
std::int64_t RemoteFiles::FreeBytes(const std::string& directory) {
  {
    // What the last listing of the directory told, taken once.
    const std::lock_guard lock(freeLock_);
    if (const auto told = freeBytes_.find(directory); told != freeBytes_.end()) {
      const std::int64_t free = told->second;
      // Removed so that the next call asks the host again instead of repeating a number that
      // changes as files are written.
      freeBytes_.erase(told);
      return free;
    }
  }
  const std::optional<RemoteSpec> remote = RemoteOf(directory);
  if (!remote || !shell_.Connect(remote->host, false).empty()) return -1;
  std::string text;
  const RemoteRun run = shell_.Run(
      remote->host, "df -P -k -- " + QuotedForShell(remote->path) + " | tail -n 1",
      [&](std::string_view bytes) {
        text.append(bytes);
        return true;
      });
  // The status of a pipe is that of `tail`, so a failed `df` can still show 0. It then leaves
  // `text` without a number, and BytesFreeOf gives -1.
  if (run.status != 0) return -1;
  // The mark is put in front because BytesFreeOf starts reading behind it.
  return BytesFreeOf(std::string(kFreeMark) + text);
}

// Compares the text only: two spellings of one directory, or a link to it, count as different.
bool RemoteFiles::SameDirectory(const std::string& a, const std::string& b) { return a == b; }

bool RemoteFiles::ListsWholeTrees(const std::string&) { return true; }

// A directory that can't be read somewhere below doesn't fail the listing: it is reported through
// `unread`, and the result is kOk as long as at least one was reported.
MessageCode RemoteFiles::ListTree(
    const std::string& directory, const std::function<bool(const FoundEntry&)>& take,
    const std::function<void(const std::string&, MessageCode)>& unread) {
  const std::optional<RemoteSpec> remote = RemoteOf(directory);
  if (!remote || remote->path.empty() || remote->path[0] != '/') return code::kPathNotFound;
  std::string errors;
  const MessageCode result =
      List(remote->host, TreeListingCommand(remote->path), remote->path, take, &errors);
  if (result == code::kOk) return result;
  // Only these three codes can come from find's complaints. With others, such as a lost
  // connection, the tree is incomplete for a reason no line explains.
  if (result != code::kAccessDenied && result != code::kPathNotFound &&
      result != code::kReadError) {
    return result;
  }
  // find goes on past a directory below that it cannot read, and says so.
  bool below = false;
  // The line of `df` is passed over as well, since it doesn't begin with "find: ".
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    std::string_view message;
    const std::string path = PathOfComplaint(line, message);
    // Only paths strictly below the directory count; a complaint about the directory itself keeps
    // `result` as the answer.
    if (path.size() <= remote->path.size() || path.compare(0, remote->path.size(), remote->path)) {
      continue;
    }
    // The path is handed on relative to the directory: for "/a/", a complaint about '/a/x' reports
    // "x", with the code taken from that line's message alone.
    unread(path.substr(remote->path.size()), CodeOfErrors(std::string(message)));
    below = true;
  }
  return below ? code::kOk : result;
}

// `cd` without an argument goes to the home directory, and `&&` keeps `pwd` from naming some other
// place when that fails. Output that doesn't begin with '/' is refused, and every failure gives
// "".
std::string RemoteFiles::HomeDirectoryOn(const std::string& host) {
  if (!shell_.Connect(host, false).empty()) return {};
  std::string text;
  const RemoteRun run = shell_.Run(host, "cd && pwd", [&](std::string_view bytes) {
    text.append(bytes);
    return true;
  });
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (run.status != 0 || text.empty() || text[0] != '/') return {};
  return text;
}

// Like the four Create functions below, it refuses without contacting the host and leaves its
// output arguments untouched.
MessageCode RemoteFiles::OpenForReading(const std::string&, std::unique_ptr<OpenFile>&) {
  return code::kNotOnRemoteSide;
}
MessageCode RemoteFiles::CreateNew(const std::string&, std::unique_ptr<OpenFile>&) {
  return code::kNotOnRemoteSide;
}
MessageCode RemoteFiles::CreateTemporary(const std::string&, std::string&,
                                         std::unique_ptr<OpenFile>&) {
  return code::kNotOnRemoteSide;
}
MessageCode RemoteFiles::CreateUnnamed(const std::string&, std::unique_ptr<OpenFile>&) {
  return code::kNotOnRemoteSide;
}
MessageCode RemoteFiles::CreateTemporaryLink(const std::string&, const std::string&,
                                             std::string&) {
  return code::kNotOnRemoteSide;
}

}  // namespace sidewise
