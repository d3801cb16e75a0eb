/*
 * Turns the steps of a run into JSON lines, one object per line, appends them to a log file and
 * reads them back newest first. Append formats an entry and adds it to a gathering buffer; Flush
 * hands the buffer to Write, which puts it into the file in one go. Open, Rotate, Write and Append
 * share size_, which counts gathered lines as well as written ones, so rotation is decided before
 * the bytes reach the disk. The buffer is also offered to a signal helper, hence the order of
 * storing bytes before length. Reading goes through ParseJournalLine, which relies on the same
 * name tables and keys as LineOf.
 */
#include "fileops/journal_log.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <concepts>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/local_time.h"
#include "platform/utf8.h"

namespace sidewise {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// These strings are the file format: LineOf writes them and ParseJournalLine matches them exactly,
// so changing one makes lines already on disk unreadable. The array size must grow with the rows;
// too large a size would leave rows with an empty name.
constexpr std::array<std::pair<StepKind, std::string_view>, 10> kKindNames{{
    {StepKind::kMakeDirectory, "make directory"},
    {StepKind::kCopyFile, "copy file"},
    {StepKind::kCopyLink, "copy link"},
    {StepKind::kReplaceFile, "replace file"},
    {StepKind::kMove, "move"},
    {StepKind::kDeleteFile, "delete file"},
    {StepKind::kRemoveDirectory, "remove directory"},
    {StepKind::kRename, "rename"},
    {StepKind::kRestore, "restore"},
    {StepKind::kSkip, "skip"},
}};

constexpr std::array<std::pair<StepResult, std::string_view>, 4> kResultNames{{
    {StepResult::kDone, "done"},
    {StepResult::kSkipped, "skipped"},
    {StepResult::kFailed, "failed"},
    {StepResult::kNotReached, "not reached"},
}};

constexpr std::array<std::pair<Side, std::string_view>, 2> kSideNames{{
    {Side::kLeft, "left"},
    {Side::kRight, "right"},
}};

// A value without a row comes out as the first row's name, so a new enumerator needs its row
// before it can be journaled correctly.
template <typename Value, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Value, std::string_view>, N>& names,
                        Value value) {
  for (const auto& [each, name] : names) {
    if (each == value) return name;
  }
  return names.front().second;
}

// Leaves `value` untouched when no row has the name. The comparison is exact, including case.
template <typename Value, std::size_t N>
bool ValueOf(const std::array<std::pair<Value, std::string_view>, N>& names, std::string_view name,
             Value& value) {
  for (const auto& [each, text] : names) {
    if (text == name) {
      value = each;
      return true;
    }
  }
  return false;
}

// True when the bytes are valid UTF-8 (no overlong form, no surrogate).
bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = CharLength(bytes, i);
    // CharLength is taken to give 1 for a byte that begins no valid sequence; ASCII was handled
    // above, so 1 here can only mean a bad byte.
    if (length == 1) return false;
    i += length;
  }
  return true;
}

// The bytes with U+FFFD for each byte that does not begin a valid sequence.
std::string ReadableText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const bool ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    const std::size_t length = CharLength(bytes, i);
    if (!ascii && length == 1) {
      text += "\xEF\xBF\xBD";
    } else {
      text.append(bytes.substr(i, length));
    }
    // A bad byte has length 1, so exactly one byte is replaced and the next one is tried as a
    // fresh start.
    i += length;
  }
  return text;
}

// Two lower-case digits per byte, high half first: 0xC3 gives "c3". The cast to unsigned matters,
// since a negative char would give an index outside the digits.
std::string Hex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0x0F];
  }
  return hex;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; upper case is accepted although Hex
// writes lower case.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The reverse of Hex: "c3" gives 12 * 16 + 3 = 195. An odd length is refused with `bytes`
// unchanged, but a bad digit is noticed midway and leaves the part decoded so far, so callers must
// drop the result on false.
bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// Appends the text as a JSON string: quoted, with the escapes JSON needs
// (the quote, the backslash and each control character).
void AppendQuoted(std::string& out, std::string_view utf8) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  const auto plain = [](char ch) {
    return ch != '"' && ch != '\\' && static_cast<unsigned char>(ch) >= 0x20;
  };
  out += '"';
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Runs of characters that need no escape go in whole.
    std::size_t end = i;
    while (end < utf8.size() && plain(utf8[end])) ++end;
    out.append(utf8.substr(i, end - i));
    if (end == utf8.size()) break;
    const char ch = utf8[end];
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += kDigits[static_cast<unsigned char>(ch) >> 4];
        out += kDigits[static_cast<unsigned char>(ch) & 0x0F];
    }
    i = end + 1;
  }
  out += '"';
}

// One line's fields, in order, each written as it comes.
class LineWriter {
 public:
  LineWriter() { line_.reserve(kLineBytes); }
  // Bytes that are not UTF-8 cannot stand in JSON as they are, so two fields are written: a
  // readable one and an exact one in hex. A name of 'a' and 0xFF gives "name" with a replacement
  // character and "name_bytes" with "61ff"; GetText prefers the latter.
  void Text(std::string_view key, std::string_view bytes) {
    if (IsUtf8(bytes)) {
      Key(key);
      AppendQuoted(line_, bytes);
      return;
    }
    Key(key);
    AppendQuoted(line_, ReadableText(bytes));
    Key(std::string(key) + "_bytes");
    line_ += '"' + Hex(bytes) + '"';
  }
  void Number(std::string_view key, std::integral auto value) {
    Key(key);
    line_ += std::to_string(value);
  }
  void Flag(std::string_view key, bool value) {
    Key(key);
    line_ += value ? "true" : "false";
  }
  // The nested object's first key must have no comma before it, hence the reset of first_. At
  // least one field has to follow before Close, because it is that field which makes the next
  // outer key get its comma.
  void Open(std::string_view key) {
    Key(key);
    line_ += '{';
    first_ = true;
  }
  void Close() { line_ += '}'; }
  // Adds the outer brace and moves the text out, so it can be called only on a writer that is
  // being given up.
  [[nodiscard]] std::string Finished() && { return std::move(line_) + '}'; }

 private:
  void Key(std::string_view key) {
    if (!first_) line_ += ',';
    first_ = false;
    AppendQuoted(line_, key);
    line_ += ':';
  }

  static constexpr std::size_t kLineBytes = 512;  // most lines fit
  std::string line_ = "{";
  bool first_ = true;
};

// Null when the key is missing. The library's find gives end() for a value that is not an object,
// so that case is null too.
const Json* Field(const Json& object, const std::string& key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// A text field read back exactly (from its "_bytes" where there is one); a
// missing field is empty. False for a field of another type.
bool GetText(const Json& object, const std::string& key, std::string& bytes) {
  // The exact bytes win over the readable text, which may hold replacement characters. If they are
  // malformed the field fails rather than falling back to the readable form.
  if (const Json* exact = Field(object, key + "_bytes")) {
    return exact->is_string() && FromHex(exact->get_ref<const std::string&>(), bytes);
  }
  const Json* text = Field(object, key);
  if (text == nullptr) return true;
  if (!text->is_string()) return false;
  bytes = text->get<std::string>();
  return true;
}

// A missing field leaves `number` as it was and counts as success; a fraction, a negative value
// for an unsigned type or a value above the type's maximum fails.
template <typename Number>
bool GetNumber(const Json& object, const std::string& key, Number& number) {
  const Json* field = Field(object, key);
  if (field == nullptr) return true;
  if (!field->is_number_integer()) return false;
  if constexpr (std::is_unsigned_v<Number>) {
    if (!field->is_number_unsigned()) return false;
    const auto value = field->get<std::uint64_t>();
    if (value > std::numeric_limits<Number>::max()) return false;
    number = static_cast<Number>(value);
  } else {
    // The parser keeps non-negative integers as unsigned, so the upper bound is tested there
    // before converting: 9223372036854775808 is refused for a 64-bit signed field instead of
    // wrapping to a negative number.
    if (field->is_number_unsigned() &&
        field->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<Number>::max())) {
      return false;
    }
    number = field->get<Number>();
  }
  return true;
}

// Unlike GetText and GetNumber, a missing field is a failure here; a caller with an optional name
// must test for its presence first.
template <typename Value, std::size_t N>
bool GetName(const Json& object, const std::string& key,
             const std::array<std::pair<Value, std::string_view>, N>& names, Value& value) {
  const Json* field = Field(object, key);
  return field != nullptr && field->is_string() &&
         ValueOf(names, field->get_ref<const std::string&>(), value);
}

// Deeper than a journal line nests: such a line is not one of ours, and
// is refused before the parser builds it.
bool NestsTooDeep(std::string_view line) {
  // One level for the line's object and one for "identity" inside it. A line beginning
  // {"identity":{"x":[ reaches 3 at the bracket and is refused.
  constexpr int kDeepest = 2;
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (inString) {
      if (ch == '\\') {
        // Skips the escaped character, so that an escaped quote does not end the string and braces
        // in a file name are not counted.
        ++i;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '{' || ch == '[') {
      if (++depth > kDeepest) return true;
    } else if (ch == '}' || ch == ']') {
      --depth;
    }
  }
  return false;
}

// The message code of a host error met by the journal. The file services'
// own table is not reachable from the operations, so the few errors that a
// log's directory and file meet are named here.
MessageCode CodeOfError(const std::error_code& error) {
  if (!error) return code::kOk;
  // Turns the host's own error number into the portable condition that std::errc values compare
  // with.
  const std::error_condition condition = error.default_error_condition();
  if (condition == std::errc::permission_denied ||
      condition == std::errc::operation_not_permitted) {
    return code::kAccessDenied;
  }
  if (condition == std::errc::read_only_file_system) return code::kWriteProtected;
  if (condition == std::errc::no_space_on_device) return code::kDiskFull;
#ifdef EDQUOT
  // std::errc has no member for an exceeded quota, so the raw number is compared, where the
  // platform defines one.
  if (error.value() == EDQUOT) return code::kDiskFull;
#endif
  if (condition == std::errc::file_too_large) return code::kFileTooLarge;
  if (condition == std::errc::no_such_file_or_directory ||
      condition == std::errc::not_a_directory) {
    return code::kPathNotFound;
  }
  if (condition == std::errc::io_error) return code::kHardwareFailure;
  return code::kWriteError;
}

// Called after a failure is already certain, so an errno of 0 becomes a general write error
// instead of success.
MessageCode CodeOfErrno(int error) {
  return error == 0 ? code::kWriteError
                    : CodeOfError(std::error_code(error, std::generic_category()));
}

// Makes each missing directory of the path, owner-only.
MessageCode MakeDirectories(const fs::path& directory) {
  std::error_code error;
  if (directory.empty() || fs::is_directory(directory, error)) return code::kOk;
  // Parents come first, since create_directory makes only one level. The recursion ends at an
  // existing directory or, for a relative path, at the empty one; existing directories keep their
  // permissions.
  if (const MessageCode parent = MakeDirectories(directory.parent_path())) return parent;
  // A false result without an error means the directory has appeared since the check above, which
  // is no failure.
  if (!fs::create_directory(directory, error) && error) return CodeOfError(error);
  fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
  return CodeOfError(error);
}

std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Meant for 0 to 99: 7 gives "07". A larger value would give a first character that is no digit.
std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

// A relative XDG_STATE_HOME is ignored in favour of the home directory. With no absolute path to
// build on the result is empty, which Open answers with kPathNotFound and ReadJournal with no
// records.
std::string DefaultJournalPath(const char* xdgStateHome, const std::string& home) {
  const std::string kFile = "/sidewise/journal.jsonl";
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/') return xdgStateHome + kFile;
  if (home.starts_with('/')) return home + "/.local/state" + kFile;
  return {};
}

// Puts the number before the extension: "journal.jsonl" gives "journal.1.jsonl", while "log" gives
// "log.1". The name is fixed, so one older file is kept and the next rotation replaces it.
std::string RotatedJournalPath(const std::string& path) {
  constexpr std::string_view kExtension = ".jsonl";
  if (path.ends_with(kExtension)) {
    return path.substr(0, path.size() - kExtension.size()) + ".1" + std::string(kExtension);
  }
  return path + ".1";
}

std::string LocalIsoTime(std::int64_t secondsSinceEpoch) {
  using namespace std::chrono;
  const DateTime local = LocalTimeOf(secondsSinceEpoch);
  const sys_days day = year{local.year} / month{static_cast<unsigned>(local.month)} /
                       std::chrono::day{static_cast<unsigned>(local.day)};
  // Reads the local wall-clock time as if it were UTC; its distance from the real instant is the
  // zone's offset. Local 02:00 at 00:00 UTC gives 7200 seconds, 120 minutes, "+02:00".
  const std::int64_t localSeconds = duration_cast<seconds>(day.time_since_epoch()).count() +
                                    local.hour * 3600 + local.minute * 60 + local.second;
  const std::int64_t offset = (localSeconds - secondsSinceEpoch) / 60;
  // The sign is written separately, so the division works on the absolute value: -330 minutes
  // gives "-05:30".
  const auto offsetMinutes = static_cast<int>(offset < 0 ? -offset : offset);
  std::string text = std::to_string(local.year) + "-" + TwoDigits(local.month) + "-" +
                     TwoDigits(local.day) + "T" + TwoDigits(local.hour) + ":" +
                     TwoDigits(local.minute) + ":" + TwoDigits(local.second);
  text += offset < 0 ? '-' : '+';
  return text + TwoDigits(offsetMinutes / 60) + ":" + TwoDigits(offsetMinutes % 60);
}

// The line is put together here rather than built as the library's document:
// it is written after every step of a batch, and building the document costs
// more than the write itself. Reading it back is the library's work.
namespace {

// The keys written here are those ParseJournalLine looks up, so a renamed key must change in both.
// The times come as finished text to let JournalLog reuse them between lines.
std::string LineOf(const Journal& journal, const JournalEntry& entry, std::string_view time,
                   std::string_view started) {
  const Step& step = entry.step;
  LineWriter line;
  line.Text("time", time);
  line.Text("started", started);
  line.Text("operation", journal.operation);
  line.Text("step", NameOf(kKindNames, step.kind));
  line.Text("side", NameOf(kSideNames, step.side));
  line.Text("name", step.name);
  line.Text("source", step.source);
  line.Text("target", step.target);
  line.Text("result", NameOf(kResultNames, entry.result));
  line.Number("bytes", entry.bytes);
  line.Number("fault", entry.fault);
  line.Text("kept", entry.keptAt);
  line.Text("kept_info", entry.keptInfo);
  const FileIdentity& left = entry.left;
  line.Open("identity");
  line.Flag("exists", left.exists);
  line.Number("device", left.device);
  line.Number("inode", left.inode);
  line.Number("size", left.size);
  line.Number("mtime", left.lastWrite.seconds);
  line.Number("mtime_ns", left.lastWrite.nanoseconds);
  line.Close();
  return std::move(line).Finished();
}

}  // namespace

std::string JournalLine(const Journal& journal, const JournalEntry& entry, std::int64_t now) {
  return LineOf(journal, entry, LocalIsoTime(now), LocalIsoTime(journal.startedAt));
}

// Keeps the text for one second per slot, so lines of the same second skip the local time
// conversion. `known` tells an unused slot from one holding second 0. The reference holds until
// the slot is asked for another second, which is why Append uses separate slots for its two times.
const std::string& JournalLog::TextOf(TimeText& kept, std::int64_t second) {
  if (!kept.known || kept.second != second) {
    kept.text = LocalIsoTime(second);
    kept.second = second;
    kept.known = true;
  }
  return kept.text;
}

// Returns either a fully read record or the separate blank one marked unreadable, so half-filled
// fields do not reach the caller. Unknown keys are ignored; "time", "step" and "result" are
// required.
JournalRecord ParseJournalLine(std::string_view line) {
  JournalRecord unreadable;
  unreadable.readable = false;
  JournalRecord record;
  if (NestsTooDeep(line)) return unreadable;
  // With exceptions turned off, malformed text gives a discarded value, tested on the next line.
  const Json object = Json::parse(line, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return unreadable;
  const Json* time = Field(object, "time");
  if (time == nullptr || !time->is_string()) return unreadable;
  record.time = time->get<std::string>();
  if (!GetName(object, "step", kKindNames, record.kind) ||
      !GetName(object, "result", kResultNames, record.result) ||
      (Field(object, "side") != nullptr && !GetName(object, "side", kSideNames, record.side))) {
    return unreadable;
  }
  bool good =
      GetText(object, "started", record.started) &&
      GetText(object, "operation", record.operation) && GetText(object, "name", record.name) &&
      GetText(object, "source", record.source) && GetText(object, "target", record.target) &&
      GetNumber(object, "bytes", record.bytes) && GetNumber(object, "fault", record.fault) &&
      GetText(object, "kept", record.keptAt) && GetText(object, "kept_info", record.keptInfo);
  if (const Json* left = Field(object, "identity")) {
    FileIdentity& identity = record.left;
    if (const Json* exists = Field(*left, "exists"); exists != nullptr) {
      good = good && exists->is_boolean();
      // The test of `good` guards the conversion: get<bool> throws on a value of another type.
      identity.exists = good && exists->get<bool>();
    }
    good = good && left->is_object() && GetNumber(*left, "device", identity.device) &&
           GetNumber(*left, "inode", identity.inode) && GetNumber(*left, "size", identity.size) &&
           GetNumber(*left, "mtime", identity.lastWrite.seconds) &&
           GetNumber(*left, "mtime_ns", identity.lastWrite.nanoseconds);
  }
  if (!good) return unreadable;
  return record;
}

// Touches no file; the first Append opens the log, so a log that receives no entry creates
// nothing.
JournalLog::JournalLog(std::string path, std::uintmax_t rotateAt, LinesOnSignal* onSignal,
                       std::chrono::milliseconds writeEvery)
    : path_(std::move(path)), rotateAt_(rotateAt), onSignal_(onSignal), writeEvery_(writeEvery) {}

JournalLog::~JournalLog() {
  (void)Flush();
  Close();
}

void JournalLog::Close() {
  // Undoes the Keep made in Open, before the file is closed.
  if (onSignal_ != nullptr) onSignal_->Forget();
  if (file_ != nullptr) (void)std::fclose(file_);
  file_ = nullptr;
}

// Opens for appending and sets size_ and endsInLine_ from what is already there. On failure file_
// stays null, so the next Append tries again.
MessageCode JournalLog::Open() {
  if (path_.empty()) return code::kPathNotFound;
  if (const MessageCode made = MakeDirectories(fs::path(path_).parent_path())) return made;
  std::error_code error;
  // Must be learned before fopen creates the file: only a new log gets owner-only permissions
  // below.
  const bool existed = fs::exists(path_, error);
  size_ = existed ? fs::file_size(path_, error) : 0;
  // A failed file_size returns the largest value, which would make the next Append rotate at once.
  if (error) size_ = 0;
  endsInLine_ = true;
  if (size_ > 0) {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(-1, std::ios::end);
    // Starts as a newline so that a file that cannot be read counts as properly ended; otherwise
    // the last byte decides whether Write must first finish a broken line.
    char last = '\n';
    endsInLine_ = !in.get(last) || last == '\n';
  }
  // "a": every write goes to the end whoever else appends; "e": not inherited by commands run.
  errno = 0;
  file_ = std::fopen(path_.c_str(), "ae");
  if (file_ == nullptr) return CodeOfErrno(errno);
  // Unbuffered: the lines gathered here go to the file in one write.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (!existed) {
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, error);
  }
  if (onSignal_ != nullptr) (void)onSignal_->Keep(path_, *waiting_);
  return code::kOk;
}

// The order matters: gathered lines go to the old file, in which size_ has counted them, then the
// file is closed, renamed and a fresh one opened, which sets size_ anew.
MessageCode JournalLog::Rotate() {
  if (const MessageCode written = Flush()) return written;
  Close();
  std::error_code error;
  fs::rename(path_, RotatedJournalPath(path_), error);
  // A log that cannot be rotated keeps growing rather than losing the line.
  if (error) rotateAt_ = static_cast<std::uintmax_t>(-1);
  return Open();
}

MessageCode JournalLog::Write(const char* bytes, std::size_t size) {
  // A line cut short before (a full disk) ends first, so that these read.
  if (!endsInLine_) {
    if (std::fwrite("\n", 1, 1, file_) != 1) {
      std::clearerr(file_);
      return CodeOfErrno(errno);
    }
    ++size_;
    endsInLine_ = true;
  }
  errno = 0;
  const std::size_t written = std::fwrite(bytes, 1, size, file_);
  if (written == size) return code::kOk;
  // Saved before clearerr, which might change errno. Clearing the stream's error state lets a
  // later write be judged by itself.
  const int error = errno;
  std::clearerr(file_);
  // The lines not written are not counted in the size.
  size_ -= size - written;
  endsInLine_ = written == 0 || bytes[written - 1] == '\n';
  return CodeOfErrno(error);
}

// Writes all gathered lines at once; with nothing gathered or no open file it succeeds without
// doing anything.
MessageCode JournalLog::Flush() {
  GatheredLines& waiting = *waiting_;
  const std::size_t length = waiting.length.load(std::memory_order_relaxed);
  if (length == 0 || file_ == nullptr) return code::kOk;
  // Held so that a signal handler neither writes these lines again after
  // the write nor misses them before it.
  if (onSignal_ != nullptr) onSignal_->Hold();
  const MessageCode fault = Write(waiting.bytes, length);
  // The buffer is emptied after one attempt whether or not it succeeded, so the lines are not
  // written twice; a failure is reported through the return value. This comes before Release so
  // that the helper finds no written lines still counted.
  waiting.length.store(0, std::memory_order_release);
  if (onSignal_ != nullptr) onSignal_->Release();
  return fault;
}

MessageCode JournalLog::Append(const Journal& journal, const JournalEntry& entry) {
  if (file_ == nullptr) {
    if (const MessageCode opened = Open()) return opened;
  }
  // Tested before the new line is added, so a file may pass the limit by one line: with a limit of
  // 1000 and a size of 990, a line of 300 still goes in and the next call rotates.
  if (size_ >= rotateAt_) {
    if (const MessageCode rotated = Rotate()) return rotated;
  }
  std::string line =
      LineOf(journal, entry, TextOf(now_, SecondsNow()), TextOf(started_, journal.startedAt));
  line += '\n';
  GatheredLines& waiting = *waiting_;
  std::size_t length = waiting.length.load(std::memory_order_relaxed);
  if (length + line.size() > GatheredLines::kBytes) {
    if (const MessageCode written = Flush()) return written;
    // The line now begins a new gathering, which also restarts firstWaiting_ below.
    length = 0;
  }
  // Counted before any write, because Write subtracts what it could not put out.
  size_ += line.size();
  // A line longer than the whole buffer (names of many bytes) goes by itself.
  if (line.size() > GatheredLines::kBytes) return Write(line.data(), line.size());
  const auto now = std::chrono::steady_clock::now();
  // The waiting time runs from the oldest gathered line, on a clock that does not jump when the
  // system time is set.
  if (length == 0) firstWaiting_ = now;
  std::memcpy(waiting.bytes + length, line.data(), line.size());
  // Counted only once it is whole, for a signal handler that reads the length.
  waiting.length.store(length + line.size(), std::memory_order_release);
  // The age is looked at only when a line arrives; there is no timer, so the last lines of a run
  // wait for Flush or the destructor. With writeEvery_ at zero each line is written at once.
  if (now - firstWaiting_ >= writeEvery_) return Flush();
  return code::kOk;
}

MessageCode AppendToJournal(const std::string& path, const Journal& journal,
                            const JournalEntry& entry) {
  JournalLog log(path);
  if (const MessageCode fault = log.Append(journal, entry)) return fault;
  // Flushed here to return the failure, which the destructor would discard.
  return log.Flush();
}

namespace {

// The lines of one file, last first, onto `records` until it holds `limit`.
void ReadNewestFirst(const std::string& path, std::size_t limit,
                     std::vector<JournalRecord>& records) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  // The test comes before the decrement takes effect in the body, so three lines are visited as 2,
  // 1, 0 and an empty file not at all, without the unsigned index wrapping inside the loop.
  for (std::size_t i = lines.size(); i-- > 0 && records.size() < limit;) {
    if (lines[i].empty()) continue;
    // An unreadable line still yields a record, with its file and its line number counted from 1,
    // and uses up one place of the limit.
    JournalRecord record = ParseJournalLine(lines[i]);
    record.file = path;
    record.line = i + 1;
    records.push_back(std::move(record));
  }
}

}  // namespace

std::vector<JournalRecord> ReadJournal(const std::string& path, std::size_t limit) {
  std::vector<JournalRecord> records;
  if (path.empty()) return records;
  ReadNewestFirst(path, limit, records);
  // The rotated file holds the older lines, so it comes second and fills only what is left: with a
  // limit of 100 and 70 records from the current file, it adds at most 30.
  ReadNewestFirst(RotatedJournalPath(path), limit, records);
  return records;
}

}  // namespace sidewise
