#pragma once
// The journal: what the program did to the disk, one JSON object a line in
// $XDG_STATE_HOME/sidewise/journal.jsonl, appended after each step; rotated
// into journal.1.jsonl once it passes a size; read back newest first.
//
// A name is the bytes on disk. Every text field holds valid UTF-8: the bytes
// themselves when they are valid UTF-8, else each byte that does not begin a
// valid UTF-8 sequence replaced by U+FFFD, and beside it a field of the same
// name with "_bytes" after it holding every byte of the name in lower-case hex.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dirmodel/journal_record.h"
#include "dirmodel/plan.h"
#include "platform/lines_on_signal.h"
#include "platform/message_code.h"

namespace sidewise {

// A journal that has reached this size before a line is added is rotated first.
inline constexpr std::uintmax_t kJournalRotateBytes = 16 * 1024 * 1024;

// The journal's place: $XDG_STATE_HOME/sidewise/journal.jsonl, or
// HOME/.local/state/sidewise/journal.jsonl when the variable is unset, empty
// or not an absolute path; empty when neither gives an absolute path.
[[nodiscard]] std::string DefaultJournalPath(const char* xdgStateHome, const std::string& home);

// The former journal beside it: "journal.jsonl" becomes "journal.1.jsonl".
[[nodiscard]] std::string RotatedJournalPath(const std::string& path);

// The moment as ISO 8601 local time with the offset of the process's time
// zone: "2027-01-31T14:05:09+01:00".
[[nodiscard]] std::string LocalIsoTime(std::int64_t secondsSinceEpoch);

// One line of the journal, without its line end: the entry's step, what it
// did, written at `now` (seconds since the epoch) in a command begun at the
// journal's start.
[[nodiscard]] std::string JournalLine(const Journal& journal, const JournalEntry& entry,
                                      std::int64_t now);

// A line read back; one that does not parse, or lacks the time, the step or
// its result, is a record that is not readable.
[[nodiscard]] JournalRecord ParseJournalLine(std::string_view line);

// How long a line may wait in the journal's buffer before it is written.
inline constexpr std::chrono::milliseconds kJournalWriteEvery{100};

// The journal open for appending, kept open across the steps of a run. Lines
// are gathered and written together: when the buffer is full, when the first
// line waiting has waited `writeEvery`, on `Flush`, and at the end. A signal
// that ends the program writes the lines waiting through `onSignal` (none:
// they are lost), so that a process ended between steps leaves every step
// done in whole lines, each once. Nothing is forced to the disk.
class JournalLog {
 public:
  explicit JournalLog(std::string path, std::uintmax_t rotateAt = kJournalRotateBytes,
                      LinesOnSignal* onSignal = nullptr,
                      std::chrono::milliseconds writeEvery = kJournalWriteEvery);
  ~JournalLog();
  JournalLog(const JournalLog&) = delete;
  JournalLog& operator=(const JournalLog&) = delete;

  // Adds the entry's line, the time now; makes the directory (owner-only)
  // when it is missing, and rotates first when the log has reached its size.
  // Returns 0 or the fault, of this line or of lines written with it (the
  // log that cannot be written says so each call).
  [[nodiscard]] MessageCode Append(const Journal& journal, const JournalEntry& entry);

  // Writes the lines waiting; 0 or the fault. The lines of a fault are dropped.
  [[nodiscard]] MessageCode Flush();

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  [[nodiscard]] MessageCode Open();
  [[nodiscard]] MessageCode Rotate();
  [[nodiscard]] MessageCode Write(const char* bytes, std::size_t size);
  void Close();

  // A second's local time as the lines give it, kept for the lines that
  // follow in the same second: a batch writes thousands of them.
  struct TimeText {
    bool known = false;
    std::int64_t second = 0;
    std::string text;
  };
  static const std::string& TextOf(TimeText& kept, std::int64_t second);

  std::string path_;
  std::uintmax_t rotateAt_;
  LinesOnSignal* onSignal_;
  std::chrono::milliseconds writeEvery_;
  std::unique_ptr<GatheredLines> waiting_ = std::make_unique<GatheredLines>();
  std::chrono::steady_clock::time_point firstWaiting_;  // when the first line waiting came
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;  // of the open file with the lines waiting, as this process wrote it
  bool endsInLine_ = true;   // false: the file ends inside a line (a write cut short)
  TimeText now_;             // of the last line's "time"
  TimeText started_;         // of the last line's "started"
};

// Appends one entry, opening and closing the journal around it.
[[nodiscard]] MessageCode AppendToJournal(const std::string& path, const Journal& journal,
                                          const JournalEntry& entry);

// The last `limit` lines of the journal and of the rotated one before it,
// newest first; a journal that does not exist gives none.
[[nodiscard]] std::vector<JournalRecord> ReadJournal(const std::string& path, std::size_t limit);

}  // namespace sidewise
