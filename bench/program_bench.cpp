// What the user waits for: the real program in a pseudo-terminal at 80 x 25,
// a key sent, the clock stopped when the screen (or the disk) shows the
// result, beside a reference command run in the same round. One warm-up
// round, then at least 5 recorded, the order of the two alternating by round;
// one table at the end with the median per-round ratio, its min and max, and
// the medians of both times.
//
//   C on one large file (Safety off) until the target is whole, then sync,
//     against cp -p and sync; the copy's contents are checked after the clock.
//   M of that file to another file system, then sync, against mv and sync.
//   A over pairs of small files in many directories (in the tree view) and
//     over pairs of 1 MiB files, against diff -rq.
//   The start-up on two flat directories to the first frame, the title's
//     second included, against find | sort of both (bench/run_figures.h).
//   C on 10,000 marked files of 4 KiB (Safety off) until the summary line
//     shows, then sync, against cp -p of them and sync; the same C against
//     the same C with the journal not written (what the journal costs), and
//     against the program of an earlier commit (SIDEWISE_BENCH_BEFORE);
//     D of them to the trash against gio trash of them.
//   On 2 x N flat entries: V on and V off against PgDn without V; Down, PgDn,
//     N and End with V on against the same key without V; T to the tree view
//     and back, in time and in CPU, against a two-thread getdents64 and
//     fstatat walk of both directories (bench/tree_walk.h).
//
// Environment:
//   SIDEWISE_BENCH_SIZE   quick (default, about a minute) or full (1 GiB,
//                         2 x 1,000,000 entries; run it by hand)
//   SIDEWISE_BENCH_DIR    where the trees are made (default /tmp)
//   SIDEWISE_BENCH_OTHER  another file system for M (default /dev/shm)
//   SIDEWISE_BENCH_ROUNDS recorded rounds (default and least 5)
//   SIDEWISE_BENCH_ONLY   some of copy,move,batch,compare,start-up,view (default all)
//   SIDEWISE_BENCH_BEFORE the binary of an earlier commit, for the batch's C
// Exits 1 when a measure failed; one skipped for want of room says so.

#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/paired_rounds.h"
#include "bench/program_in_terminal.h"
#include "bench/program_trees.h"
#include "bench/run_figures.h"
#include "bench/side_by_side.h"
#include "bench/tree_walk.h"

namespace {

using namespace sidewise::bench;
namespace fs = std::filesystem;

constexpr long kTmpfsMagic = 0x01021994;

struct Settings {
  std::string directory = "/tmp";
  std::string other = "/dev/shm";
  int rounds = 5;
  std::string only;
  std::string before;  // an earlier commit's binary; empty: not measured
  int batchFiles = 10000;
  std::uint64_t copyMebibytes = 64;
  int smallPairs = 1500;
  int smallDirectories = 150;
  int largePairs = 100;
  int startUpEntries = 50000;
  int viewEntries = 50000;
};

std::string Env(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

Settings ReadSettings() {
  Settings settings;
  const std::string size = Env("SIDEWISE_BENCH_SIZE", "quick");
  settings.before = Env("SIDEWISE_BENCH_BEFORE", "");
  if (size == "full") {
    settings.copyMebibytes = 1024;
    settings.smallPairs = 15000;
    settings.smallDirectories = 1500;
    settings.largePairs = 2000;
    settings.startUpEntries = 300000;
    settings.viewEntries = 1000000;
  } else if (size != "quick") {
    throw std::runtime_error("SIDEWISE_BENCH_SIZE is quick or full, not " + size);
  }
  settings.directory = Env("SIDEWISE_BENCH_DIR", settings.directory);
  settings.other = Env("SIDEWISE_BENCH_OTHER", settings.other);
  settings.rounds = std::max(5, std::atoi(Env("SIDEWISE_BENCH_ROUNDS", "5").c_str()));
  settings.only = Env("SIDEWISE_BENCH_ONLY", "");
  return settings;
}

bool Wanted(const Settings& settings, const std::string& group) {
  return settings.only.empty() || ("," + settings.only + ",").find("," + group + ",") !=
                                      std::string::npos;
}

std::string Thousands(long value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

long long FileSize(const std::string& path) {
  struct stat status{};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

// The first frame: the help label and the first list row.
bool ShowsLists(const ProgramInTerminal& program) {
  return program.Text(31, 4, 17) == "Press F1 For Help" && program.Text(1, 6, 1) != " ";
}

// The program on two directories, its first frame shown, the bar on the
// third list row (the first entry after "." and ".."), Safety off.
void BarOnFirstFile(ProgramInTerminal& program) {
  program.SinceStart([&] { return ShowsLists(program); }, "the first frame");
  program.ShowBarOnFirstEntry();
}

// The measures of a group, added to the table at once so that a failure can
// name them (a deque keeps them where they are).
std::vector<Measure*> Add(std::deque<Measure>& table, std::vector<Measure> measures) {
  const std::size_t first = table.size();
  for (Measure& measure : measures) table.push_back(std::move(measure));
  std::vector<Measure*> added;
  for (std::size_t i = first; i < table.size(); ++i) added.push_back(&table[i]);
  return added;
}

void Copy(const Settings& settings, std::deque<Measure>& table) {
  const std::uint64_t mebibytes = settings.copyMebibytes;
  const std::vector<Measure*> measures = Add(
      table, {{"C, one file of " + Thousands(static_cast<long>(mebibytes)) + " MiB, then sync",
               "cp -p, then sync"}});
  const std::string room = NoRoom(settings.directory, 2 * mebibytes * kMebibyte, 10);
  if (!room.empty()) {
    measures[0]->note = room;
    return;
  }
  const TreeRoot root(settings.directory);
  const std::string left = root.Dir("left");
  const std::string source = left + "/big.bin";
  const std::string right = root.Dir("right");
  const std::string target = right + "/big.bin";
  std::printf("C: one file of %llu MiB in %s\n", static_cast<unsigned long long>(mebibytes),
              source.c_str());
  std::fflush(stdout);
  MakeLargeFile(source, mebibytes);
  const auto bytes = static_cast<long long>(mebibytes * kMebibyte);
  const RoundSide ours = [&] {
    fs::remove(target);
    ::sync();
    ProgramInTerminal program({left, right});
    BarOnFirstFile(program);
    const double seconds = program.Timed(
        [](PtyTerm& term) { term.Char('C'); },
        [&] { return program.Text(42, 8, 7) == "big.bin" && FileSize(target) == bytes; },
        "the copy", [] { ::sync(); });
    if (std::system(("cmp -s " + Quoted(source) + " " + Quoted(target)).c_str()) != 0) {
      throw std::runtime_error("the copy differs from its source");
    }
    return std::vector<double>{seconds};
  };
  const RoundSide reference = [&] {
    fs::remove(target);
    return std::vector<double>{
        RunShell("cp -p " + Quoted(source) + " " + Quoted(target) + " && sync")};
  };
  RunRounds(settings.rounds, ours, reference, measures);
}

// The MiB of memory that the kernel could still give.
std::uint64_t AvailableMebibytes() {
  std::ifstream info("/proc/meminfo");
  std::string word;
  while (info >> word) {
    if (word == "MemAvailable:") {
      std::uint64_t kib = 0;
      info >> kib;
      return kib / 1024;
    }
  }
  return 0;
}

void Move(const Settings& settings, std::deque<Measure>& table) {
  std::uint64_t mebibytes = settings.copyMebibytes;
  // A file system in memory takes no more than a quarter of what is free.
  struct statfs kind{};
  if (::statfs(settings.other.c_str(), &kind) == 0 && kind.f_type == kTmpfsMagic) {
    mebibytes = std::min(mebibytes, AvailableMebibytes() / 4 / 64 * 64);
  }
  const std::vector<Measure*> measures =
      Add(table, {{"M, one file of " + Thousands(static_cast<long>(mebibytes)) +
                       " MiB to " + settings.other + ", then sync",
                   "mv, then sync"}});
  struct stat here{};
  struct stat there{};
  if (::stat(settings.directory.c_str(), &here) != 0 ||
      ::stat(settings.other.c_str(), &there) != 0 || here.st_dev == there.st_dev) {
    measures[0]->note = "skipped: " + settings.other + " is no other file system";
    return;
  }
  std::string room = mebibytes == 0 ? "skipped: too little memory for " + settings.other : "";
  if (room.empty()) room = NoRoom(settings.directory, mebibytes * kMebibyte, 10);
  if (room.empty()) room = NoRoom(settings.other, mebibytes * kMebibyte, 10);
  if (!room.empty()) {
    measures[0]->note = room;
    return;
  }
  const TreeRoot root(settings.directory);
  const TreeRoot away(settings.other);
  const std::string left = root.Dir("left");
  const std::string right = away.Dir("right");
  const std::string source = left + "/big.bin";
  const std::string target = right + "/big.bin";
  const std::string back = "mv " + Quoted(target) + " " + Quoted(source);
  std::printf("M: one file of %llu MiB from %s to %s\n",
              static_cast<unsigned long long>(mebibytes), left.c_str(), right.c_str());
  std::fflush(stdout);
  MakeLargeFile(source, mebibytes);
  const auto bytes = static_cast<long long>(mebibytes * kMebibyte);
  const RoundSide ours = [&] {
    ::sync();
    double seconds = 0;
    {
      ProgramInTerminal program({left, right});
      BarOnFirstFile(program);
      seconds = program.Timed(
          [](PtyTerm& term) { term.Char('M'); },
          [&] {
            return program.Text(42, 8, 7) == "big.bin" && FileSize(target) == bytes &&
                   !fs::exists(source);
          },
          "the move", [] { ::sync(); });
    }
    RunShell(back);
    return std::vector<double>{seconds};
  };
  const RoundSide reference = [&] {
    const double seconds = RunShell("mv " + Quoted(source) + " " + Quoted(target) + " && sync");
    RunShell(back);
    return std::vector<double>{seconds};
  };
  RunRounds(settings.rounds, ours, reference, measures);
}


// The batch's trees: the files on the left, the right empty, a home of its own
// whose trash both the program and gio use, and a state directory for the journal.
struct BatchTrees {
  explicit BatchTrees(const std::string& directory) : root(directory) {}
  TreeRoot root;
  std::string left = root.Dir("left");
  std::string right = root.Dir("right");
  std::string home = root.Dir("home");
  std::string state = root.Dir("state");
  mutable int dataHomes = 0;

  void MakeFiles(int count) const {
    const std::string block(4096, 'x');
    for (int i = 0; i < count; ++i) {
      std::ofstream(left + "/f" + std::to_string(100000 + i)) << block;
    }
  }
  // Emptied and written out, so that no measure's sync pays for it.
  void EmptyRight() const {
    fs::remove_all(right);
    fs::create_directories(right);
    ::sync();
  }
  // A data home of its own for each delete, so that its trash starts empty
  // without ten thousand files deleted just before it (ext4 then spends the
  // delete's time looking past their inodes).
  [[nodiscard]] std::string FreshDataHome() const {
    return home + "/data-" + std::to_string(++dataHomes);
  }
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> Env(
      bool journal, const std::string& dataHome = {}) const {
    return {{"HOME", home},
            {"XDG_DATA_HOME", dataHome.empty() ? home + "/.local/share" : dataHome},
            // A state directory below a file: the journal cannot be written.
            {"XDG_STATE_HOME", journal ? state : left + "/f100000/none"}};
  }
};

// The program on the batch's trees, every file marked ("+" marks each that the
// other side lacks), then the key, until the summary line says `done`.
double MarkedRun(const BatchTrees& trees, const std::string& binary, bool journal, char32_t key,
                 const char* done, const std::string& dataHome = {}) {
  ProgramInTerminal program({trees.left, trees.right}, binary, trees.Env(journal, dataHome));
  BarOnFirstFile(program);
  program.Timed([](PtyTerm& term) { term.Char('+'); },
                [&] { return program.Text(1, 22, 80).find("marked") != std::string::npos; },
                "the marks");
  return program.Timed([key](PtyTerm& term) { term.Char(key); },
                       [&] { return program.Text(1, 22, 80).find(done) != std::string::npos; },
                       "the summary line", [] { ::sync(); });
}

void Batch(const Settings& settings, std::deque<Measure>& table) {
  const std::string files = Thousands(settings.batchFiles);
  const std::vector<Measure*> measures = Add(
      table, {{"C on " + files + " marked files of 4 KiB, then sync", "cp -p of them, then sync"},
              {"the same C, the journal written", "the same C, no journal"},
              {"the same C", "the same C by " + (settings.before.empty() ? std::string("an earlier binary")
                                                                         : settings.before)},
              {"D of them to the trash", "gio trash of them"}});
  if (settings.before.empty()) measures[2]->note = "skipped: SIDEWISE_BENCH_BEFORE not set";
  const auto count = static_cast<std::uint64_t>(settings.batchFiles);
  const std::string room = NoRoom(settings.directory, 3 * count * 8192, 3 * count);
  if (!room.empty()) {
    for (Measure* measure : measures) measure->note = room;
    return;
  }
  const BatchTrees trees(settings.directory);
  std::printf("batch: %s files of 4 KiB in %s\n", files.c_str(), trees.left.c_str());
  std::fflush(stdout);
  trees.MakeFiles(settings.batchFiles);
  ::sync();
  const auto env = [&](const std::string& dataHome) {
    return "HOME=" + Quoted(trees.home) + " XDG_DATA_HOME=" + Quoted(dataHome) + " ";
  };
  const auto copy = [&](const std::string& binary, bool journal) {
    const double seconds = MarkedRun(trees, binary, journal, U'C', "copied");
    trees.EmptyRight();
    return seconds;
  };
  // Made again and written out before the next measure, whose sync would
  // otherwise write these files out too.
  const auto remade = [&] {
    trees.MakeFiles(settings.batchFiles);
    ::sync();
  };
  const RoundSide ours = [&] {
    const double copied = copy({}, true);
    const double deleted = MarkedRun(trees, {}, true, U'D', "deleted", trees.FreshDataHome());
    remade();
    return std::vector<double>{copied, copied, copied, deleted};
  };
  const RoundSide reference = [&] {
    const double cp = RunShell("cp -pR " + Quoted(trees.left) + "/. " + Quoted(trees.right) +
                               " && sync");
    trees.EmptyRight();
    const double unlogged = copy({}, false);
    const double before = settings.before.empty() ? 0 : copy(settings.before, false);
    const std::string dataHome = trees.FreshDataHome();
    const double trashed =
        RunShell("cd " + Quoted(trees.left) + " && " + env(dataHome) + "find . -type f -print0 | " +
                 env(dataHome) + "xargs -0 gio trash && sync");
    remade();
    return std::vector<double>{cp, unlogged, before, trashed};
  };
  RunRounds(settings.rounds, ours, reference, measures);
}

// A over every pair of two trees, in the tree view, against diff -rq.
void CompareAll(const Settings& settings, Measure& measure, const std::string& left,
                const std::string& right) {
  std::string said;
  const RoundSide ours = [&] {
    ProgramInTerminal program({"--tree", left, right});
    program.SinceStart([&] { return program.Text(31, 4, 17) == "Press F1 For Help"; },
                       "the first frame");
    program.ShowBarWithSafetyOff();
    const double seconds = program.Timed([](PtyTerm& term) { term.Char('A'); },
                                         [&] { return program.Text(1, 22, 9) == "Compared "; },
                                         "the comparison's summary");
    if (said.empty()) {
      said = program.Text(1, 22, 50);
      std::printf("  %s\n", said.c_str());
    }
    return std::vector<double>{seconds};
  };
  const RoundSide reference = [&] {
    return std::vector<double>{
        RunShell("diff -rq " + Quoted(left) + " " + Quoted(right) + " >/dev/null; [ $? -le 1 ]")};
  };
  RunRounds(settings.rounds, ours, reference, {&measure});
}

void Compare(const Settings& settings, std::deque<Measure>& table) {
  const std::vector<Measure*> measures =
      Add(table, {{"A, " + Thousands(settings.smallPairs) + " pairs of 2-20 KiB in " +
                       Thousands(settings.smallDirectories) + " dirs",
                   "diff -rq"},
                  {"A, " + Thousands(settings.largePairs) + " pairs of 1 MiB", "diff -rq"}});
  {
    const auto files = static_cast<std::uint64_t>(settings.smallPairs + settings.smallDirectories);
    const std::string room = NoRoom(settings.directory, 2 * files * 16 * 1024, 2 * files);
    if (!room.empty()) {
      measures[0]->note = room;
    } else {
      const TreeRoot root(settings.directory);
      const std::string left = root.Dir("left");
      const std::string right = root.Dir("right");
      std::printf("A: 2 x %d files of 2-20 KiB below %s\n", settings.smallPairs, left.c_str());
      std::fflush(stdout);
      MakeSmallFileTrees(left, right, settings.smallPairs, settings.smallDirectories);
      CompareAll(settings, *measures[0], left, right);
    }
  }
  const auto pairs = static_cast<std::uint64_t>(settings.largePairs);
  const std::string room = NoRoom(settings.directory, 2 * pairs * kMebibyte, 2 * pairs);
  if (!room.empty()) {
    measures[1]->note = room;
    return;
  }
  const TreeRoot root(settings.directory);
  const std::string left = root.Dir("left");
  const std::string right = root.Dir("right");
  std::printf("A: 2 x %d files of 1 MiB in %s\n", settings.largePairs, left.c_str());
  std::fflush(stdout);
  MakeLargePairs(left, right, settings.largePairs);
  CompareAll(settings, *measures[1], left, right);
}

void StartUp(const Settings& settings, Measure& measure, const std::string& left,
             const std::string& right) {
  const RoundSide ours = [&] {
    ProgramInTerminal program({left, right});
    return std::vector<double>{program.SinceStart(
        [&] { return ShowsLists(program) && program.Text(1, 6, 2) == ". "; }, "the first frame")};
  };
  const RoundSide reference = [&] {
    return std::vector<double>{RunShell(FindSortCommand(left, right))};
  };
  RunRounds(settings.rounds, ours, reference, {&measure});
}

// V and the keys while it is on, then T, on one program that stays.
void Views(const Settings& settings, const std::vector<Measure*>& measures,
           const std::string& left, const std::string& right) {
  ProgramInTerminal program({left, right});
  program.SinceStart([&] { return ShowsLists(program); }, "the first frame");
  program.Timed([](PtyTerm& term) { term.FunctionKey(5); },
                [&] { return program.Term().CellAttr(1, 6) == kBarAttribute; }, "the bar");
  const auto key = [&](VTermKey name) {
    return program.TimedChange([name](PtyTerm& term) { term.Key(name); }, "the key's result");
  };
  const auto letter = [&](char ch, const std::function<bool()>& shown, const char* what) {
    return program.Timed([ch](PtyTerm& term) { term.Char(static_cast<char32_t>(ch)); }, shown,
                         what);
  };
  // From the first page: each key changes the screen, and Home comes back.
  const auto keys = [&] {
    const double down = key(VTERM_KEY_DOWN);
    const double pageDown = key(VTERM_KEY_PAGEDOWN);
    const double next = program.TimedChange([](PtyTerm& term) { term.Char('N'); }, "N");
    const double end = key(VTERM_KEY_END);
    key(VTERM_KEY_HOME);
    return std::vector<double>{down, pageDown, next, end};
  };
  const RoundSide withV = [&] {
    const double on = letter(
        'V', [&] { return program.Term().Text(4).find(" differ") != std::string::npos; }, "V on");
    const std::vector<double> times = keys();
    const double off = letter(
        'V', [&] { return program.Text(31, 4, 17) == "Press F1 For Help"; }, "V off");
    return std::vector<double>{on, off, times[0], times[1], times[2], times[3]};
  };
  const RoundSide withoutV = [&] {
    const std::vector<double> times = keys();
    return std::vector<double>{times[1], times[1], times[0], times[1], times[2], times[3]};
  };
  RunRounds(settings.rounds, withV, withoutV,
            {measures[0], measures[1], measures[2], measures[3], measures[4], measures[5]});

  // The left side's count tells the views apart: the tree view lists no "."
  // nor "..", and stays wherever the bar was.
  long files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(left)) ++files;
  const auto counted = [&](long count) {
    return program.Text(1, 23, 40).find(" " + std::to_string(count) + " FILES FOUND") !=
           std::string::npos;
  };
  const pid_t pid = program.Term().Pid();
  const RoundSide tree = [&] {
    const double cpu = ProcessCpuSeconds(pid);
    const double on = letter('T', [&] { return counted(files); }, "the tree view");
    const double used = ProcessCpuSeconds(pid) - cpu;
    const double off = letter('T', [&] { return counted(files + 2); }, "the directories again");
    return std::vector<double>{on, off, used};
  };
  const RoundSide walk = [&] {
    const WalkFigures figures = WalkBoth(left, right);
    return std::vector<double>{figures.seconds, figures.seconds, figures.cpuSeconds};
  };
  RunRounds(settings.rounds, tree, walk, {measures[6], measures[7], measures[8]});
}

void Flat(const Settings& settings, std::deque<Measure>& table) {
  const bool startUp = Wanted(settings, "start-up");
  const bool views = Wanted(settings, "view");
  std::vector<int> sizes{settings.startUpEntries};
  if (settings.viewEntries != settings.startUpEntries) sizes.push_back(settings.viewEntries);
  for (const int entries : sizes) {
    const bool withViews = views && entries == settings.viewEntries;
    if (!startUp && !withViews) continue;
    const std::string size = "2 x " + Thousands(entries);
    std::vector<Measure> wanted;
    if (startUp) wanted.push_back({"start-up, " + size + ", to the first frame", "find | sort"});
    if (withViews) {
      const std::string without = "same key without V";
      for (const Measure& measure : std::vector<Measure>{
               {"V on, " + size, "PgDn without V"},
               {"V off, " + size, "PgDn without V"},
               {"Down with V on, " + size, without},
               {"PgDn with V on, " + size, without},
               {"N with V on, " + size, without},
               {"End with V on, " + size, without},
               {"T to the tree view, " + size, "2-thread getdents+fstatat"},
               {"T back to the directories, " + size, "2-thread getdents+fstatat"},
               {"T to the tree view, CPU s, " + size, "2-thread getdents+fstatat, CPU"}}) {
        wanted.push_back(measure);
      }
    }
    const std::vector<Measure*> measures = Add(table, wanted);
    const auto files = static_cast<std::uint64_t>(entries) * 2;
    const std::string room = NoRoom(settings.directory, files * 128, files);
    if (!room.empty()) {
      for (Measure* measure : measures) measure->note = room;
      continue;
    }
    const TreeRoot root(settings.directory);
    const std::string left = root.Dir("left");
    const std::string right = root.Dir("right");
    std::printf("start-up and views: %s flat entries in %s\n", size.c_str(), left.c_str());
    std::fflush(stdout);
    MakeFlatSides(left, right, entries);
    if (startUp) StartUp(settings, *measures[0], left, right);
    if (withViews) {
      Views(settings, std::vector<Measure*>(measures.end() - 9, measures.end()), left, right);
    }
  }
}

}  // namespace

int main() {
  try {
    const Settings settings = ReadSettings();
    std::printf("program_bench: the real program at 80 x 25, %d rounds after one warm-up, in %s\n",
                settings.rounds, settings.directory.c_str());
    std::deque<Measure> table;
    bool failed = false;
    const auto group = [&](const char* name, bool wanted,
                           void (*run)(const Settings&, std::deque<Measure>&)) {
      if (!wanted) return;
      const Clock::time_point start = Clock::now();
      const std::size_t first = table.size();
      try {
        run(settings, table);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "program_bench: %s: %s\n", name, error.what());
        const std::string text = error.what();
        for (std::size_t i = first; i < table.size(); ++i) {
          const bool done = table[i].ours.size() == static_cast<std::size_t>(settings.rounds);
          if (table[i].note.empty() && !done) {
            table[i].note = "failed: " + text.substr(0, text.find('\n'));
          }
        }
        failed = true;
      }
      std::printf("== %s: %.0f s\n", name, Seconds(start));
      std::fflush(stdout);
    };
    group("copy", Wanted(settings, "copy"), Copy);
    group("move", Wanted(settings, "move"), Move);
    group("batch", Wanted(settings, "batch"), Batch);
    group("compare", Wanted(settings, "compare"), Compare);
    group("start-up and views", Wanted(settings, "start-up") || Wanted(settings, "view"), Flat);
    PrintTable(table);
    return failed ? 1 : 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "program_bench: %s\n", error.what());
    return 1;
  }
}
