// The steps on the names of a remote side: each one small POSIX sh script
// run on the host, the names given as its quoted arguments, never put into
// the script's text; its exit status says what happened.

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>

#include "platform/posix/remote_files.h"
#include "platform/posix/rsync_copies.h"
#include "platform/remote_path.h"

namespace sidewise {

namespace {

// The exit statuses that the scripts give for what they found.
constexpr int kMissing = 2;
constexpr int kDenied = 5;
constexpr int kTaken = 17;
constexpr int kNotEmpty = 39;
constexpr int kConnectionFailed = 255;
// Given by RunScript itself when the connection could not be made, so no script has run.
constexpr int kNoConnection = 254;

// Turns a script's exit status, or the number it printed for one name, into a message code.
// Statuses outside the list, such as the 1 of a failed mv or mkdir, are judged by the error text;
// when that holds none of the known phrases the result is kWriteError.
MessageCode CodeOfStatus(int status, const std::string& errors) {
  switch (status) {
    case 0: return code::kOk;
    case kMissing: return code::kFileNotFound;
    case kDenied: return code::kAccessDenied;
    // A name already taken gives the same code as a refusal, so callers cannot tell the two apart
    // by it.
    case kTaken: return code::kAccessDenied;
    case kNotEmpty: return code::kDirectoryNotEmpty;
    case kConnectionFailed: return code::kConnectionLost;
    case kNoConnection: return code::kCannotConnect;
    default: break;
  }
  if (errors.find("No space left") != std::string::npos) return code::kDiskFull;
  if (errors.find("Permission denied") != std::string::npos) return code::kAccessDenied;
  if (errors.find("No such file") != std::string::npos) return code::kFileNotFound;
  return code::kWriteError;
}

// The path on its host, and the host.
struct OnHost {
  std::string host;
  std::string path;
};
// Accepts only paths that are absolute on their host. The leading slash also keeps a name from
// being read as an option by find, which is given its names without a -- before them.
std::optional<OnHost> Split(const std::string& path) {
  const std::optional<RemoteSpec> remote = RemoteOf(path);
  if (!remote || remote->path.empty() || remote->path[0] != '/') return std::nullopt;
  return OnHost{remote->host, remote->path};
}

// A run of paths on one host whose names fit one command line.
struct HostRun {
  std::size_t at = 0;   // the index of its first path
  std::size_t end = 0;  // and past its last
  std::string host;     // empty: the path at `at` names no host (a run of one)
  std::vector<std::string> names;  // the paths on the host
};

// The paths split into runs, in order: a host's names together, each command
// line of a bounded length.
std::vector<HostRun> RunsOfOneHost(const std::vector<std::string>& paths) {
  constexpr std::size_t kLineBytes = 64 * 1024;
  std::vector<HostRun> runs;
  std::size_t at = 0;
  while (at < paths.size()) {
    HostRun run;
    run.at = at;
    const std::optional<OnHost> first = Split(paths[at]);
    if (!first) {
      // A refused path still gets a run, with an empty host, so that the runs together cover each
      // index of the list. PerName skips such a run, while IdentifyMany gives up at it.
      run.end = ++at;
      runs.push_back(std::move(run));
      continue;
    }
    run.host = first->host;
    std::size_t bytes = 0;
    // The length is tested before a name is added, so the name that crosses the bound is still
    // taken: with names of 1000 bytes, 65 make 65000, which is below 65536, and the run ends with
    // 66. Quotes and other words are not counted.
    while (at < paths.size() && (at == run.at || bytes < kLineBytes)) {
      std::optional<OnHost> one = Split(paths[at]);
      // The path that ends the run is not consumed; the outer loop begins the next run with it.
      if (!one || one->host != run.host) break;
      bytes += one->path.size();
      run.names.push_back(std::move(one->path));
      ++at;
    }
    run.end = at;
    runs.push_back(std::move(run));
  }
  return runs;
}

// A time as touch -d takes it: "@SECONDS.NANOSECONDS".
std::string TouchTime(const FileTime& time) {
  std::string nanoseconds = std::to_string(time.nanoseconds);
  // Pads to nine digits, since the digits are a decimal fraction: 5000000 nanoseconds must become
  // ".005000000", as ".5000000" would be half a second. The min keeps the unsigned subtraction
  // from wrapping when there are more than nine digits.
  nanoseconds.insert(0, 9 - std::min<std::size_t>(9, nanoseconds.size()), '0');
  return "@" + std::to_string(time.seconds) + "." + nanoseconds;
}

// The identity of each name, one line each: "L -" for none, else "L TYPE
// DEVICE INODE SIZE SECONDS.FRACTION MODE" (L: 1 when the name is a link);
// "$1" is find's -P (the name itself) or -H (what a link leads to).
constexpr const char* kIdentities =
    "m=$1; shift; for p do if [ -L \"$p\" ]; then l=1; else l=0; fi; "
    "r=$(find $m \"$p\" -maxdepth 0 -printf '%y %D %i %s %T@ %m' 2>/dev/null); "
    "printf '%s %s\\n' \"$l\" \"${r:--}\"; done";

// Reads one number and moves the text past it, so calls in a row take the fields in turn. Reading
// stops at the first character that is no digit: "17.25" gives 17 and leaves ".25". When there is
// no number, value keeps what it held.
template <typename Number>
bool ReadNumber(std::string_view& text, Number& value, int base = 10) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// One line of kIdentities (or its fields before a name) into an identity;
// `follow`: the line tells what a link leads to.
bool ParseIdentity(std::string_view line, bool follow, FileIdentity& identity) {
  identity = FileIdentity{};
  // The shortest line is "0 -", three characters; the check also covers the reads of line[0] and
  // line.front() below.
  if (line.size() < 3) return false;
  const bool link = line[0] == '1';
  line.remove_prefix(2);
  // A dash stands where find printed nothing for the name. That is a valid answer, not a parse
  // error: the identity stays at its defaults apart from the link mark, which the shell found out
  // separately.
  if (line.front() == '-') {
    identity.symbolicLink = link;
    return true;
  }
  const char type = line.front();
  line.remove_prefix(1);
  std::int64_t seconds = 0;
  // The order must stay that of the -printf format: device, inode, size, seconds. The seconds end
  // at the point, which leaves the fraction for the loop below.
  if (!ReadNumber(line, identity.device) || !ReadNumber(line, identity.inode) ||
      !ReadNumber(line, identity.size) || !ReadNumber(line, seconds)) {
    return false;
  }
  identity.lastWrite.seconds = seconds;
  if (!line.empty() && line.front() == '.') {
    line.remove_prefix(1);
    std::int64_t nanoseconds = 0;
    // Exactly nine steps, with a zero for each digit that is absent: ".25" goes 2, 25, 250 and so
    // on up to 250000000. Digits past the ninth are skipped afterwards, or the mode would be read
    // from them.
    for (int digit = 0; digit < 9; ++digit) {
      const bool has = !line.empty() && line.front() >= '0' && line.front() <= '9';
      nanoseconds = nanoseconds * 10 + (has ? line.front() - '0' : 0);
      if (has) line.remove_prefix(1);
    }
    while (!line.empty() && line.front() >= '0' && line.front() <= '9') line.remove_prefix(1);
    identity.lastWrite.nanoseconds = nanoseconds;
  }
  // find's %m prints the mode in octal, so "644" has to be read with base 8 to give the bits 0644.
  if (!ReadNumber(line, identity.permissions, 8)) return false;
  identity.symbolicLink = link;
  // A dangling link followed leads nowhere.
  identity.exists = !(follow && type == 'l');
  identity.regular = type == 'f';
  identity.directory = type == 'd';
  // The same bit that the scripts ask for with -perm -u=w before they delete or call a file
  // writable.
  identity.ownerCanWrite = (identity.permissions & 0200) != 0;
  return true;
}

// Runs the script once for each run of paths of one host (a command line of
// a bounded length each), the words of path `at` given by `wordsOf`; the
// script prints one status line for each path, in order, which becomes its
// result (a path without a line gets the run's own fault).
void PerName(RemoteFiles& files, const std::vector<std::string>& paths, const char* script,
             const std::function<void(std::size_t at, const std::string& path,
                                      std::vector<std::string>& words)>& wordsOf,
             std::vector<MessageCode>& results) {
  // Paths that name no host keep this result, because their runs are skipped below.
  results.assign(paths.size(), code::kPathNotFound);
  for (const HostRun& run : RunsOfOneHost(paths)) {
    if (run.host.empty()) continue;
    std::vector<std::string> words;
    // wordsOf gets the index in the whole list but the name from the run, whose names begin at 0.
    for (std::size_t i = run.at; i < run.end; ++i) wordsOf(i, run.names[i - run.at], words);
    std::string output;
    std::string errors;
    const int status = files.RunScript(run.host, script, words, &output, &errors);
    std::string_view lines(output);
    for (std::size_t i = run.at; i < run.end; ++i) {
      const std::size_t newline = lines.find('\n');
      if (newline == std::string_view::npos) {
        // Output that ended early: the paths already told keep their results, and the rest get the
        // run's status. If a run of five breaks off with 255 after two lines, the last three get
        // kConnectionLost. A run that ended with 0 has no fault to pass on, so -1 sends it to the
        // error text instead.
        results[i] = CodeOfStatus(status == 0 ? -1 : status, errors);
        continue;
      }
      // No script prints -1, so a line without a number ends in the default branch of
      // CodeOfStatus.
      int result = -1;
      std::string_view line = lines.substr(0, newline);
      (void)ReadNumber(line, result);
      results[i] = CodeOfStatus(result, errors);
      lines.remove_prefix(newline + 1);
    }
  }
}

}  // namespace

// Runs one script on the host and returns its exit status, or kNoConnection when Connect answers
// with a message. output is appended to and errors is overwritten; either may be null when the
// caller does not need it.
int RemoteFiles::RunScript(const std::string& host, const std::string& script,
                           const std::vector<std::string>& words, std::string* output,
                           std::string* errors) {
  if (!shell_.Connect(host, false).empty()) return kNoConnection;
  // The script is quoted as one word for the host's shell. The "sh" after it becomes $0, so the
  // words that follow begin at $1; without it the first name would be lost to the script.
  std::string command = "sh -c " + QuotedForShell(script) + " sh";
  for (const std::string& word : words) command += " " + QuotedForShell(word);
  const RemoteRun run = shell_.Run(host, command, [output](std::string_view bytes) {
    if (output != nullptr) output->append(bytes);
    return true;
  });
  if (errors != nullptr) *errors = run.errors;
  return run.status;
}

// Describes the names themselves, following no link, and fills identities by index. The first run
// that fails ends the call with its code: entries of earlier runs stay filled, later ones keep
// their defaults.
MessageCode RemoteFiles::IdentifyMany(const std::vector<std::string>& paths,
                                      std::vector<FileIdentity>& identities) {
  identities.assign(paths.size(), FileIdentity{});
  // The names of one host in one script, a command line of a bounded length each.
  for (const HostRun& run : RunsOfOneHost(paths)) {
    if (run.host.empty()) return code::kPathNotFound;
    // The script takes this word as $1 and shifts it away before it loops over the names.
    std::vector<std::string> words{"-P"};
    words.insert(words.end(), run.names.begin(), run.names.end());
    std::string output;
    std::string errors;
    const int status = RunScript(run.host, kIdentities, words, &output, &errors);
    if (status != 0) return CodeOfStatus(status, errors);
    std::string_view lines(output);
    for (std::size_t i = run.at; i < run.end; ++i) {
      const std::size_t newline = lines.find('\n');
      if (newline == std::string_view::npos ||
          !ParseIdentity(lines.substr(0, newline), false, identities[i])) {
        // A missing or unreadable line is put down to the host's find, since -printf belongs to
        // GNU find.
        return code::kHostNeedsGnuFind;
      }
      lines.remove_prefix(newline + 1);
    }
  }
  return code::kOk;
}

MessageCode RemoteFiles::IdentifyName(const std::string& path, FileIdentity& identity) {
  std::vector<FileIdentity> one;
  const MessageCode result = IdentifyMany({path}, one);
  identity = one.empty() ? FileIdentity{} : one.front();
  return result;
}

// Follows a link, unlike IdentifyName: for a link to a file, the size, date and bits are the
// file's, while symbolicLink still says that the name is a link. A dangling link comes back as not
// existing.
MessageCode RemoteFiles::Identify(const std::string& path, FileIdentity& identity) {
  identity = FileIdentity{};
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string output;
  std::string errors;
  const int status = RunScript(where->host, kIdentities, {"-H", where->path}, &output, &errors);
  if (status != 0) return CodeOfStatus(status, errors);
  if (!output.empty() && output.back() == '\n') output.pop_back();
  return ParseIdentity(output, true, identity) ? code::kOk : code::kHostNeedsGnuFind;
}

MessageCode RemoteFiles::ListEntries(const std::string& directory,
                                     std::vector<std::pair<std::string, FileIdentity>>& entries) {
  entries.clear();
  const std::optional<OnHost> where = Split(directory);
  if (!where) return code::kPathNotFound;
  std::string output;
  std::string errors;
  // Each record is six fields, a name and a NUL. The NUL is the one byte a file name cannot hold,
  // so names with spaces or newlines stay whole.
  const int status = RunScript(
      where->host,
      "[ -d \"$1\" ] || exit 2; find \"$1\" -mindepth 1 -maxdepth 1 -printf "
      "'%y %D %i %s %T@ %m %f\\0' || exit 5",
      {where->path}, &output, &errors);
  if (status != 0) return CodeOfStatus(status, errors);
  std::string_view records(output);
  while (!records.empty()) {
    const std::size_t end = records.find('\0');
    // Bytes without a closing NUL mean a record cut short. The entries read before it remain in
    // the list although the call fails.
    if (end == std::string_view::npos) return code::kReadError;
    std::string_view record = records.substr(0, end);
    records.remove_prefix(end + 1);
    // The name follows the six fields.
    std::size_t spaces = 0;
    std::size_t at = 0;
    // Stops just past the sixth space, so spaces in the name are left alone: in "f 7 12 5 99.5 644
    // a b" the fields end at 644 and the name is "a b".
    while (at < record.size() && spaces < 6) {
      if (record[at++] == ' ') ++spaces;
    }
    if (spaces < 6) return code::kReadError;
    FileIdentity identity;
    // Puts the link mark in front, which kIdentities prints but this format lacks, so that
    // ParseIdentity can read both. The at - 1 drops the space before the name.
    const std::string fields = std::string(record[0] == 'l' ? "1 " : "0 ") +
                               std::string(record.substr(0, at - 1));
    if (!ParseIdentity(fields, false, identity)) return code::kHostNeedsGnuFind;
    entries.emplace_back(std::string(record.substr(at)), identity);
  }
  return code::kOk;
}

// Two things must hold: the owner's write bit is set, and the account that runs the commands may
// write. For root, test -w alone would pass a file marked read-only. A link is followed, so the
// answer is about what it leads to.
MessageCode RemoteFiles::CheckWritable(const std::string& path) {
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string errors;
  // The read-only mark is the owner's write bit, whoever runs the commands.
  const int status = RunScript(where->host,
                               "[ -e \"$1\" ] || exit 2; [ -n \"$(find -H \"$1\" -maxdepth 0 "
                               "-perm -u=w)\" ] && [ -w \"$1\" ] || exit 5",
                               {where->path}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

// rm -f needs only a writable directory and would remove a read-only file, so the owner's write
// bit is asked for first, and a directory is refused. A link is removed whatever it leads to, and
// a dangling one counts as present.
MessageCode RemoteFiles::DeleteFile(const std::string& path) {
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string errors;
  const int status = RunScript(
      where->host,
      "p=$1; [ -L \"$p\" ] || [ -e \"$p\" ] || exit 2; if [ ! -L \"$p\" ]; then "
      "[ -d \"$p\" ] && exit 5; [ -n \"$(find \"$p\" -maxdepth 0 -perm -u=w)\" ] || exit 5; fi; "
      "rm -f -- \"$p\"",
      {where->path}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

// The script sets r where DeleteFile's would exit, because an exit would leave the names after it
// without a line. A failed rm is reported as 5 here, not judged by its error text.
void RemoteFiles::DeleteMany(const std::vector<std::string>& paths,
                             std::vector<MessageCode>& results) {
  // One status line for each name, as DeleteFile's script gives it.
  PerName(*this, paths,
          "for p do if [ -L \"$p\" ] || [ -e \"$p\" ]; then if [ ! -L \"$p\" ] && { [ -d \"$p\" ] "
          "|| [ -z \"$(find \"$p\" -maxdepth 0 -perm -u=w)\" ]; }; then r=5; elif rm -f -- \"$p\"; "
          "then r=0; else r=5; fi; else r=2; fi; echo $r; done",
          [](std::size_t, const std::string& path, std::vector<std::string>& words) {
            words.push_back(path);
          },
          results);
}

MessageCode RemoteFiles::RemoveDirectory(const std::string& path) {
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  // Answered without asking the host.
  if (where->path.ends_with("/.") || where->path == ".") return code::kCurrentDirectory;
  std::string errors;
  // rmdir is tried first and the contents are looked at only when it refuses: something inside
  // gives 39, otherwise the refusal is 5. A link to a directory is removed as a link, with what it
  // leads to left alone.
  const int status = RunScript(
      where->host,
      "p=$1; if [ -L \"$p\" ]; then rm -f -- \"$p\"; exit; fi; [ -e \"$p\" ] || exit 2; "
      "rmdir -- \"$p\" 2>/dev/null && exit 0; [ -n \"$(ls -A -- \"$p\" 2>/dev/null)\" ] && "
      "exit 39; exit 5",
      {where->path}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

MessageCode RemoteFiles::RenameNoReplace(const std::string& from, const std::string& to) {
  const std::optional<OnHost> a = Split(from);
  const std::optional<OnHost> b = Split(to);
  if (!a || !b) return code::kNotSameDevice;
  // A rename cannot cross hosts, so this gets the code that a move between devices gets.
  if (a->host != b->host) return code::kNotSameDevice;
  std::string errors;
  // The new name is tested before the old one: if it is taken and the old one is missing, the
  // answer is 17, not 2. The -L test also counts a dangling link as present, which -e alone would
  // not.
  const int status = RunScript(a->host,
                               "{ [ -e \"$2\" ] || [ -L \"$2\" ]; } && exit 17; "
                               "{ [ -e \"$1\" ] || [ -L \"$1\" ]; } || exit 2; "
                               "mv -f -T -- \"$1\" \"$2\"",
                               {a->path, b->path}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

MessageCode RemoteFiles::RenameReplacing(const std::string& from, const std::string& to) {
  const std::optional<OnHost> a = Split(from);
  const std::optional<OnHost> b = Split(to);
  if (!a || !b || a->host != b->host) return code::kNotSameDevice;
  std::string errors;
  // With -T the second name is the target itself. Without it, mv would put the file inside when
  // that name is an existing directory.
  const int status = RunScript(a->host,
                               "{ [ -e \"$1\" ] || [ -L \"$1\" ]; } || exit 2; "
                               "mv -f -T -- \"$1\" \"$2\"",
                               {a->path, b->path}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

MessageCode RemoteFiles::MakeDirectory(const std::string& path) {
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string errors;
  // The mode lets only the owner in until SetDirectoryAttributes gives the directory its final
  // bits.
  const int status = RunScript(where->host,
                               "{ [ -e \"$1\" ] || [ -L \"$1\" ]; } && exit 17; "
                               "mkdir -m 700 -- \"$1\"",
                               {where->path}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

// The bits travel in decimal and the script prints them in octal for chmod. For 0775 the word is
// 509; with a umask of 0022, 509 & ~022 is 493, printed as 755. The 0 put before the umask makes
// the shell read it as octal. The date is set only when chmod succeeded.
MessageCode RemoteFiles::SetDirectoryAttributes(const std::string& path,
                                                std::uint32_t sourcePermissions,
                                                const FileTime& lastWrite) {
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string errors;
  // The bits of a copy: the source's under the host's umask, no set-id bits.
  const int status = RunScript(
      where->host,
      "chmod -- \"$(printf %o $(( $2 & ~0$(umask) )))\" \"$1\" && touch -m -d \"$3\" -- \"$1\"",
      {where->path, std::to_string(sourcePermissions & 0777), TouchTime(lastWrite)}, nullptr,
      &errors);
  return CodeOfStatus(status, errors);
}

// Directories are made in the order given, so a parent listed before its child is there in time.
// When mkdir fails, its message is dropped and the parent decides: 5 if it is a directory, 2 if
// not.
void RemoteFiles::MakeDirectories(const std::vector<std::string>& paths,
                                  std::vector<MessageCode>& results) {
  PerName(*this, paths,
          "for p do if [ -e \"$p\" ] || [ -L \"$p\" ]; then echo 17; elif mkdir -m 700 -- \"$p\" "
          "2>/dev/null; then echo 0; elif [ -d \"${p%/*}\" ]; then echo 5; else echo 2; fi; done",
          [](std::size_t, const std::string& path, std::vector<std::string>& words) {
            words.push_back(path);
          },
          results);
}

// Works like SetDirectoryAttributes, with three words for each path, which the script takes off
// with shift 3. sourcePermissions and lastWrites must be at least as long as paths, as they are
// read by the same index. A failing chmod or touch gives 5 for that path, and the loop goes on.
void RemoteFiles::SetDirectoriesAttributes(const std::vector<std::string>& paths,
                                           const std::vector<std::uint32_t>& sourcePermissions,
                                           const std::vector<FileTime>& lastWrites,
                                           std::vector<MessageCode>& results) {
  // The bits of a copy: the source's under the host's umask, no set-id bits.
  PerName(*this, paths,
          "m=0$(umask); while [ $# -ge 3 ]; do p=$1; b=$2; t=$3; shift 3; "
          "if chmod -- \"$(printf %o $(( b & ~m )))\" \"$p\" 2>/dev/null && "
          "touch -m -d \"$t\" -- \"$p\" 2>/dev/null; then echo 0; else echo 5; fi; done",
          [&](std::size_t at, const std::string& path, std::vector<std::string>& words) {
            words.push_back(path);
            // at counts in the whole list, so it fits these vectors in later runs too.
            words.push_back(std::to_string(sourcePermissions[at] & 0777));
            words.push_back(TouchTime(lastWrites[at]));
          },
          results);
}

// The -m limits the change to the modification time; the access time stays as it was.
MessageCode RemoteFiles::SetDirectoryDate(const std::string& path, const FileTime& lastWrite) {
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string errors;
  const int status = RunScript(where->host, "touch -m -d \"$2\" -- \"$1\"",
                               {where->path, TouchTime(lastWrite)}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

MessageCode RemoteFiles::SetLinkDate(const std::string& path, const FileTime& lastWrite) {
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string errors;
  // The -h dates the link itself; without it touch would date what the link leads to.
  const int status = RunScript(where->host, "touch -h -m -d \"$2\" -- \"$1\"",
                               {where->path, TouchTime(lastWrite)}, nullptr, &errors);
  return CodeOfStatus(status, errors);
}

MessageCode RemoteFiles::ReadLink(const std::string& path, std::string& target) {
  target.clear();
  const std::optional<OnHost> where = Split(path);
  if (!where) return code::kPathNotFound;
  std::string errors;
  // Any failure of readlink becomes 2, so a name that exists but is no link is also reported as
  // kFileNotFound.
  const int status =
      RunScript(where->host, "readlink -z -- \"$1\" || exit 2", {where->path}, &target, &errors);
  // -z ends the target with a NUL instead of a newline, so a target that itself ends in a newline
  // stays exact once the NUL is taken off.
  if (!target.empty() && target.back() == '\0') target.pop_back();
  return CodeOfStatus(status, errors);
}

MessageCode RemoteFiles::CopyBetweenHosts(
    const std::vector<std::pair<std::string, std::string>>& copies, bool replacing,
    const HostCopyWatch& watch) {
  return CopyThroughRsync(shell_, copies, replacing, watch);
}

// Gives the same answer for any name, without contacting a host.
MessageCode RemoteFiles::DiscardTemporary(const std::string&) { return code::kNotOnRemoteSide; }

}  // namespace sidewise
