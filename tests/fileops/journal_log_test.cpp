// The journal on a real disk: every kind of step and result read back as it
// was written, names of any bytes, the rotation past its size, the place by
// the XDG rule, a state directory the user may not write, and lines that do
// not parse.

#include "fileops/journal_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/fakes/child_process.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Journal CopyJournal() {
  Journal journal;
  journal.operation = "copy";
  journal.startedAt = 1'790'000'000;
  return journal;
}

JournalEntry EntryOf(StepKind kind, StepResult result, const std::string& name = "css/site.css") {
  JournalEntry entry;
  entry.step.kind = kind;
  entry.step.side = Side::kRight;
  entry.step.name = name;
  entry.step.source = "/home/u/b/" + name;
  entry.step.target = kind == StepKind::kDeleteFile ? "" : "/home/u/a/" + name;
  entry.result = result;
  entry.bytes = result == StepResult::kDone ? 4'294'967'301 : 0;
  entry.fault = result == StepResult::kFailed ? code::kDiskFull : code::kOk;
  if (kind == StepKind::kReplaceFile || kind == StepKind::kDeleteFile) {
    entry.keptAt = "/home/u/.local/share/Trash/files/site.css";
    entry.keptInfo = "/home/u/.local/share/Trash/info/site.css.trashinfo";
  }
  entry.left.exists = kind != StepKind::kDeleteFile;
  entry.left.device = 0xFFFF'FFFF'FFFF'FF01ULL;
  entry.left.inode = 1234567;
  entry.left.size = 4096;
  entry.left.lastWrite = {1'790'000'123, 999'999'999};
  return entry;
}

void ExpectRecordOf(const JournalRecord& record, const Journal& journal,
                    const JournalEntry& entry) {
  EXPECT_TRUE(record.readable);
  EXPECT_EQ(record.started, LocalIsoTime(journal.startedAt));
  EXPECT_EQ(record.operation, journal.operation);
  EXPECT_EQ(record.kind, entry.step.kind);
  EXPECT_EQ(record.side, entry.step.side);
  EXPECT_EQ(record.name, entry.step.name);
  EXPECT_EQ(record.source, entry.step.source);
  EXPECT_EQ(record.target, entry.step.target);
  EXPECT_EQ(record.result, entry.result);
  EXPECT_EQ(record.bytes, entry.bytes);
  EXPECT_EQ(record.fault, entry.fault);
  EXPECT_EQ(record.keptAt, entry.keptAt);
  EXPECT_EQ(record.keptInfo, entry.keptInfo);
  EXPECT_EQ(record.left.exists, entry.left.exists);
  EXPECT_EQ(record.left.device, entry.left.device);
  EXPECT_EQ(record.left.inode, entry.left.inode);
  EXPECT_EQ(record.left.size, entry.left.size);
  EXPECT_EQ(record.left.lastWrite, entry.left.lastWrite);
}

constexpr StepKind kKinds[] = {
    StepKind::kMakeDirectory,   StepKind::kCopyFile, StepKind::kCopyLink,
    StepKind::kReplaceFile,     StepKind::kMove,     StepKind::kDeleteFile,
    StepKind::kRemoveDirectory, StepKind::kRename,   StepKind::kSkip};
constexpr StepResult kResults[] = {StepResult::kDone, StepResult::kSkipped, StepResult::kFailed,
                                   StepResult::kNotReached};

TEST(JournalPath, FollowsTheXdgRule) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/var/state", "/home/u", "/var/state/sidewise/journal.jsonl"},
      {nullptr, "/home/u", "/home/u/.local/state/sidewise/journal.jsonl"},
      {"", "/home/u", "/home/u/.local/state/sidewise/journal.jsonl"},
      {"relative/state", "/home/u", "/home/u/.local/state/sidewise/journal.jsonl"},
      {"/var/state", "", "/var/state/sidewise/journal.jsonl"},
      {nullptr, "", ""},
      {"", "not/absolute", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg == nullptr ? "(unset)" : c.xdg) + " / " + c.home);
    EXPECT_EQ(DefaultJournalPath(c.xdg, c.home), c.path);
  }
  EXPECT_EQ(RotatedJournalPath("/s/sidewise/journal.jsonl"), "/s/sidewise/journal.1.jsonl");
}

TEST(JournalTime, IsLocalIso8601WithTheZonesOffset) {
  const char* before = std::getenv("TZ");
  const std::string saved = before == nullptr ? "" : before;
  struct Case {
    const char* zone;
    std::int64_t moment;
    const char* text;
  };
  const Case cases[] = {
      {"UTC0", 0, "1970-01-01T00:00:00+00:00"},
      {"IST-5:30", 0, "1970-01-01T05:30:00+05:30"},
      {"EST5", 1'790'000'000, "2026-09-21T09:13:20-05:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(LocalIsoTime(c.moment), c.text);
  }
  if (before == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", saved.c_str(), 1);
  }
  tzset();
}

TEST(JournalLine, EveryKindAndResultReadsBackAsWritten) {
  const Journal journal = CopyJournal();
  for (const StepKind kind : kKinds) {
    for (const StepResult result : kResults) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + "/" +
                   std::to_string(static_cast<int>(result)));
      const JournalEntry entry = EntryOf(kind, result);
      const std::string line = JournalLine(journal, entry, 1'790'000'200);
      EXPECT_EQ(line.find('\n'), std::string::npos);
      const JournalRecord record = ParseJournalLine(line);
      ExpectRecordOf(record, journal, entry);
      EXPECT_EQ(record.time, LocalIsoTime(1'790'000'200));
    }
  }
}

// Names are bytes: each comes back exact, and the line stays valid UTF-8
// JSON with a readable text beside the exact bytes.
TEST(JournalLine, NamesOfAnyBytesComeBackExact) {
  struct Case {
    const char* title;
    std::string name;
    bool exactField;  // "name_bytes" is written
    std::string readable;
  };
  const Case cases[] = {
      {"tab and newline", "a\tb\nc.txt", false, "a\tb\nc.txt"},
      {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC.txt", false, "caf\xC3\xA9 \xE2\x82\xAC.txt"},
      {"Latin-1 bytes", "caf\xE9\xFF.txt", true, "caf\xEF\xBF\xBD\xEF\xBF\xBD.txt"},
      {"overlong slash",
       "a\xC0\xAF"
       "b",
       true,
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},
      {"surrogate", "\xED\xA0\x80", true, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut sequence at the end", "x\xE2\x82", true, "x\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"all of them", "\t\n\xFF\x01\"\\", true, "\t\n\xEF\xBF\xBD\x01\"\\"},
  };
  const Journal journal = CopyJournal();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const JournalEntry entry = EntryOf(StepKind::kRename, StepResult::kDone, c.name);
    const std::string line = JournalLine(journal, entry, 0);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto object = nlohmann::json::parse(line);  // strict: throws on invalid UTF-8
    EXPECT_EQ(object.at("name").get<std::string>(), c.readable);
    EXPECT_EQ(object.contains("name_bytes"), c.exactField);
    EXPECT_EQ(object.contains("source_bytes"), c.exactField);
    ExpectRecordOf(ParseJournalLine(line), journal, entry);
  }
}

TEST(JournalLog, AppendsLinesThatReadBackNewestFirstInAnOwnerOnlyDirectory) {
  const TempTree tree;
  const std::string path = tree.Path("state/sidewise/journal.jsonl");
  const Journal journal = CopyJournal();
  std::vector<JournalEntry> entries;
  {
    JournalLog log(path);
    for (const StepKind kind : kKinds) {
      entries.push_back(EntryOf(kind, StepResult::kDone, "f" + std::to_string(entries.size())));
      ASSERT_EQ(log.Append(journal, entries.back()), code::kOk);
    }
  }
  // A later run appends to the same file.
  entries.push_back(EntryOf(StepKind::kCopyFile, StepResult::kFailed, "later"));
  ASSERT_EQ(AppendToJournal(path, journal, entries.back()), code::kOk);

  EXPECT_EQ(LinesOf(path).size(), entries.size());
  const std::vector<JournalRecord> records = ReadJournal(path, 1000);
  ASSERT_EQ(records.size(), entries.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectRecordOf(records[i], journal, entries[entries.size() - 1 - i]);
    EXPECT_EQ(records[i].line, entries.size() - i);
  }
  EXPECT_EQ(ReadJournal(path, 3).size(), 3U);
  EXPECT_EQ(ReadJournal(path, 3).front().name, "later");
  for (const std::string directory : {"state", "state/sidewise"}) {
    EXPECT_EQ(fs::status(tree.Path(directory)).permissions(), fs::perms::owner_all) << directory;
  }
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(JournalLog, EachLineOfOneLogGivesTheStartOfItsOwnRun) {
  const TempTree tree;
  const std::string path = tree.Path("journal.jsonl");
  // Runs one after another through one log, and back to the first.
  const std::int64_t starts[] = {1'790'000'000, 1'790'000'000, 1'700'000'000, 1'790'000'001,
                                 1'790'000'000};
  const auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  {
    JournalLog log(path);
    for (const std::int64_t start : starts) {
      Journal journal = CopyJournal();
      journal.startedAt = start;
      ASSERT_EQ(log.Append(journal, EntryOf(StepKind::kCopyFile, StepResult::kDone)), code::kOk);
    }
  }
  const auto after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::vector<JournalRecord> records = ReadJournal(path, 10);
  ASSERT_EQ(records.size(), std::size(starts));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].started, LocalIsoTime(starts[std::size(starts) - 1 - i]));
    bool timeOfTheRun = false;
    for (auto second = before; second <= after; ++second) {
      timeOfTheRun = timeOfTheRun || records[i].time == LocalIsoTime(second);
    }
    EXPECT_TRUE(timeOfTheRun) << records[i].time;
  }
}

TEST(JournalLog, AMissingJournalReadsAsNoSteps) {
  const TempTree tree;
  EXPECT_TRUE(ReadJournal(tree.Path("none/journal.jsonl"), 100).empty());
  EXPECT_TRUE(ReadJournal("", 100).empty());
}

// Past its size the log becomes journal.1.jsonl, replacing the former one,
// and a new log begins: two files at most, every line of both read back in order.
TEST(JournalLog, RotatesPastItsSizeKeepingTwoFiles) {
  const TempTree tree;
  const std::string path = tree.Path("journal.jsonl");
  const std::string rotated = tree.Path("journal.1.jsonl");
  tree.File("journal.1.jsonl", "the former rotated log\n");
  const Journal journal = CopyJournal();
  const std::size_t lineBytes =
      JournalLine(journal, EntryOf(StepKind::kMove, StepResult::kDone, "n00"), 0).size() + 1;
  const std::uintmax_t limit = 3 * lineBytes;  // three lines reach it
  {
    JournalLog log(path, limit);
    for (int i = 0; i < 5; ++i) {
      const std::string name = "n0" + std::to_string(i);
      ASSERT_EQ(log.Append(journal, EntryOf(StepKind::kMove, StepResult::kDone, name)), code::kOk);
    }
  }
  // Lines 0-2 reached the size; the fourth rotated them away.
  EXPECT_EQ(LinesOf(rotated).size(), 3U);
  EXPECT_EQ(LinesOf(path).size(), 2U);
  {
    // A new run finds the log at its size after one more line and rotates before the next.
    JournalLog log(path, limit);
    ASSERT_EQ(log.Append(journal, EntryOf(StepKind::kMove, StepResult::kDone, "n05")), code::kOk);
    ASSERT_EQ(log.Append(journal, EntryOf(StepKind::kMove, StepResult::kDone, "n06")), code::kOk);
  }
  EXPECT_EQ(LinesOf(rotated).size(), 3U);
  EXPECT_EQ(LinesOf(path).size(), 1U);
  std::vector<std::string> names;
  for (const JournalRecord& record : ReadJournal(path, 100)) names.push_back(record.name);
  EXPECT_EQ(names, (std::vector<std::string>{"n06", "n05", "n04", "n03"}));
  EXPECT_EQ(ReadAll(rotated).find("former"), std::string::npos);
}

// A line cut short (a full disk) shows as unreadable, with its number; a
// line appended after it still reads. Lines that are not the journal's do not crash.
TEST(JournalLog, LinesThatDoNotParseReadAsUnreadable) {
  const TempTree tree;
  const Journal journal = CopyJournal();
  const std::string good = JournalLine(journal, EntryOf(StepKind::kCopyFile, StepResult::kDone), 0);
  const std::string path = tree.File(
      "journal.jsonl", good + "\n" + "not json\n" + "[1,2]\n" + std::string(100000, '[') + "\n" +
                           R"({"time":"t","step":"fly","result":"done"})" + "\n" +
                           R"({"time":"t","step":"move","result":"done","bytes":"many"})" + "\n" +
                           R"({"time":"t","step":"move","result":"done","name_bytes":"zz"})" +
                           "\n" + good.substr(0, good.size() / 2));
  ASSERT_EQ(AppendToJournal(path, journal, EntryOf(StepKind::kMove, StepResult::kDone, "after")),
            code::kOk);
  const std::vector<JournalRecord> records = ReadJournal(path, 100);
  ASSERT_EQ(records.size(), 9U);
  EXPECT_TRUE(records[0].readable);
  EXPECT_EQ(records[0].name, "after");
  EXPECT_EQ(records[0].line, 9U);
  for (std::size_t i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(records[i].readable);
    EXPECT_EQ(records[i].line, 9 - i);
    EXPECT_EQ(records[i].file, path);
  }
  EXPECT_TRUE(records[8].readable);
}

// A state directory the user may not write: the fault comes back, and the
// journal there and the files beside it are as they were.
TEST(JournalLog, AStateDirectoryThatCannotBeWrittenGivesTheFaultAndLosesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "runs as root to become another user";
  const TempTree tree;
  const Journal journal = CopyJournal();
  const std::string line = JournalLine(journal, EntryOf(StepKind::kCopyFile, StepResult::kDone), 0);
  const std::string existing = tree.File("state/sidewise/journal.jsonl", line + "\n");
  ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
  const ChildReport report = RunInChild([&] {
    if (!BecomeNobody()) return std::string("SKIP cannot become nobody");
    std::string text;
    const JournalEntry entry = EntryOf(StepKind::kMove, StepResult::kDone);
    text += "existing " + std::to_string(AppendToJournal(existing, journal, entry)) + "\n";
    JournalLog log(tree.Path("state/new/journal.jsonl"));
    text += "missing " + std::to_string(log.Append(journal, entry)) + "\n";
    text += "again " + std::to_string(log.Append(journal, entry)) + "\n";
    return text;
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.text;
  const std::string denied = std::to_string(code::kAccessDenied);
  EXPECT_EQ(report.text, "existing " + denied + "\nmissing " + denied + "\nagain " + denied + "\n");
  EXPECT_EQ(ReadAll(existing), line + "\n");
  EXPECT_FALSE(fs::exists(tree.Path("state/new")));
  EXPECT_FALSE(fs::exists(tree.Path("state/sidewise/journal.1.jsonl")));
}

// Stands in for the signal handler: what it would write at each moment the
// log hands it the lines, and the file's size when the signals were held
// (none for an empty path).
class SeenBySignal final : public LinesOnSignal {
 public:
  explicit SeenBySignal(std::string path) : path_(std::move(path)) {}
  bool Keep(const std::string& path, GatheredLines& lines) override {
    keptPath = path;
    lines_ = &lines;
    return true;
  }
  void Forget() override { lines_ = nullptr; }
  void Hold() override {
    EXPECT_FALSE(held);
    held = true;
    heldWith.push_back(Waiting());
    std::error_code error;
    if (!path_.empty()) fileSizeAtHold.push_back(fs::file_size(path_, error));
  }
  void Release() override {
    EXPECT_TRUE(held);
    held = false;
    EXPECT_EQ(Waiting(), "") << "a line the handler would write again";
  }
  // The bytes a handler would write now.
  [[nodiscard]] std::string Waiting() const {
    if (lines_ == nullptr) return {};
    return std::string(lines_->bytes, lines_->length.load());
  }

  std::string keptPath;
  bool held = false;
  std::vector<std::string> heldWith;
  std::vector<std::uintmax_t> fileSizeAtHold;

 private:
  std::string path_;
  GatheredLines* lines_ = nullptr;
};

constexpr std::chrono::hours kNeverByTime{24};

// The lines wait in the buffer, each whole for the handler from the moment
// it counts, and go to the file together on Flush, between held signals.
TEST(JournalBuffer, LinesWaitWholeForTheHandlerAndGoTogetherBetweenHeldSignals) {
  const TempTree tree;
  const std::string path = tree.Path("state/journal.jsonl");
  const Journal journal = CopyJournal();
  SeenBySignal signal(path);
  {
    JournalLog log(path, kJournalRotateBytes, &signal, kNeverByTime);
    for (int i = 0; i < 3; ++i) {
      const JournalEntry entry = EntryOf(StepKind::kCopyFile, StepResult::kDone, "f" + std::to_string(i));
      ASSERT_EQ(log.Append(journal, entry), code::kOk);
      EXPECT_EQ(signal.keptPath, path);
      const std::string waiting = signal.Waiting();
      EXPECT_EQ(std::count(waiting.begin(), waiting.end(), '\n'), i + 1);
      EXPECT_TRUE(waiting.ends_with("}\n"));
    }
    EXPECT_EQ(ReadAll(path), "");
    const std::string waiting = signal.Waiting();
    ASSERT_EQ(log.Flush(), code::kOk);
    EXPECT_EQ(ReadAll(path), waiting);
    EXPECT_EQ(signal.Waiting(), "");
    EXPECT_EQ(signal.fileSizeAtHold, std::vector<std::uintmax_t>{0});
    EXPECT_EQ(log.Flush(), code::kOk);  // nothing waits: nothing written, nothing held
    EXPECT_EQ(signal.heldWith.size(), 1U);
    ASSERT_EQ(log.Append(journal, EntryOf(StepKind::kMove, StepResult::kDone, "last")), code::kOk);
  }
  // The end writes what waits, and the handler has nothing left.
  const std::vector<JournalRecord> records = ReadJournal(path, 100);
  ASSERT_EQ(records.size(), 4U);
  EXPECT_EQ(records.front().name, "last");
  EXPECT_EQ(signal.Waiting(), "");
  EXPECT_FALSE(signal.held);
}

// A full buffer goes to the file before the next line, a line longer than the
// whole buffer goes by itself after the lines before it, and with no wait
// each line is written as it comes: every line once, whole, in order.
TEST(JournalBuffer, AFullBufferOrALongLineIsWrittenInOrderEachLineOnce) {
  const TempTree tree;
  const Journal journal = CopyJournal();
  struct Case {
    const char* name;
    std::chrono::milliseconds writeEvery;
    std::size_t longAt;  // the step whose source is longer than the buffer
  };
  for (const Case& c : {Case{"gathered", kNeverByTime, 250}, Case{"no wait", std::chrono::milliseconds(0), 3}}) {
    SCOPED_TRACE(c.name);
    const std::string path = tree.Path(std::string(c.name) + "/journal.jsonl");
    SeenBySignal signal(path);
    std::vector<std::string> names;
    bool writtenBeforeTheEnd = false;
    {
      JournalLog log(path, kJournalRotateBytes, &signal, c.writeEvery);
      for (std::size_t i = 0; i < 400; ++i) {
        names.push_back("n" + std::to_string(i));
        JournalEntry entry = EntryOf(StepKind::kCopyFile, StepResult::kDone, names.back());
        if (i == c.longAt) entry.step.source = std::string(GatheredLines::kBytes + 10, 's');
        ASSERT_EQ(log.Append(journal, entry), code::kOk);
        const std::string waiting = signal.Waiting();
        EXPECT_TRUE(waiting.empty() || waiting.ends_with("}\n")) << i;
        std::error_code error;
        if (fs::file_size(path, error) > 0 && !error && i < c.longAt) writtenBeforeTheEnd = true;
      }
    }
    EXPECT_TRUE(writtenBeforeTheEnd);
    std::vector<std::string> read;
    for (const std::string& line : LinesOf(path)) {
      const JournalRecord record = ParseJournalLine(line);
      EXPECT_TRUE(record.readable) << line.substr(0, 80);
      read.push_back(record.name);
    }
    EXPECT_EQ(read, names);
  }
}

// A disk that is full gives its fault when the lines are written, once for
// those lines, which are not kept to be written twice.
TEST(JournalBuffer, AFullDiskGivesItsFaultWhenTheLinesAreWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const Journal journal = CopyJournal();
  SeenBySignal signal("");  // /dev/full reads as endless zeros
  JournalLog log("/dev/full", kJournalRotateBytes, &signal, kNeverByTime);
  ASSERT_EQ(log.Append(journal, EntryOf(StepKind::kCopyFile, StepResult::kDone)), code::kOk);
  EXPECT_EQ(log.Flush(), code::kDiskFull);
  EXPECT_EQ(signal.Waiting(), "");
  EXPECT_EQ(log.Flush(), code::kOk);
  EXPECT_EQ(AppendToJournal("/dev/full", journal, EntryOf(StepKind::kMove, StepResult::kDone)),
            code::kDiskFull);
}

}  // namespace
}  // namespace sidewise::testing
