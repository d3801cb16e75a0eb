// Copying and moving whole trees and many entries through the survey and the
// run, on real disks: what arrives (kinds, bits, dates to the nanosecond),
// what is skipped, what a full disk, a stop and a changed source leave.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fileops/execute_plan.h"
#include "fileops/journal_summary.h"
#include "fileops/plan_transfer.h"
#include "fileops/plan_undo.h"
#include "tests/fileops/sides_fixture.h"

namespace sidewise::testing {
namespace {

namespace fs = std::filesystem;

// Every entry below a directory, one line each by its relative name: kind,
// bits, size and date to the nanosecond, the contents' hash or the link's
// text. A directory's size and a link's date are left out (neither is copied).
std::string TreeSnapshot(const std::string& directory) {
  std::vector<std::string> lines;
  // A missing directory gives a fixed text instead of an exception from the iterator, so a tree
  // that never arrived still compares, and differs from every tree that holds something.
  if (!fs::exists(directory)) return "(none)\n";
  // The iterator lists a link to a directory but does not go down into it, so what a link points
  // to never appears as if it were part of the tree.
  for (const auto& item : fs::recursive_directory_iterator(directory)) {
    const std::string path = item.path().string();
    struct stat info{};
    // lstat describes the link itself; stat would fail on a dangling link, and the entry would
    // then drop out of the snapshot unseen.
    if (lstat(path.c_str(), &info) != 0) continue;
    std::ostringstream line;
    // The whole st_mode is printed, type bits included, so a link that arrived as a plain file
    // shows as a difference. std::oct stays set on the stream, hence the std::dec before the sizes
    // and dates.
    line << fs::relative(item.path(), directory).string() << " mode=" << std::oct << info.st_mode
         << std::dec;
    // Contents are read for regular files alone: opening a FIFO for reading would wait for a
    // writer and hang the test.
    if (S_ISREG(info.st_mode)) {
      line << " size=" << info.st_size << " hash=" << std::hash<std::string>{}(ReadFile(path));
    }
    if (S_ISLNK(info.st_mode)) {
      line << " link=" << fs::read_symlink(item.path()).string();
    } else {
      line << " time=" << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
    }
    lines.push_back(line.str());
  }
  // Directory iteration has no fixed order, so the lines are sorted before two trees can be
  // compared as text.
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// True when no temporary entry of a copy is left anywhere below the directory.
bool NoTemporaryLeft(const std::string& directory) {
  for (const auto& item : fs::recursive_directory_iterator(directory)) {
    if (item.path().filename().string().rfind(".sidewise-", 0) == 0) return false;
  }
  return true;
}

void MakeDirectory(const std::string& path, mode_t mode, FileTime time) {
  // Missing parents are made as well, with default bits. The chmod is needed because the umask
  // cuts the bits at creation. The date holds only until an entry is added to the directory, so
  // callers that fill it afterwards must set the date again.
  fs::create_directories(path);
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
  SetTime(path, time);
}

// Two directories, "from" and "to", of a temporary tree (or "to" elsewhere).
struct Trees {
  // With a base given, std::in_place builds the second TempTree inside the optional, and "to" lies
  // there; otherwise both directories share the one tree.
  explicit Trees(const std::string& toBase = "")
      : other(toBase.empty() ? std::nullopt : std::optional<TempTree>(std::in_place, toBase)) {
    fs::create_directories(from);
    fs::create_directories(to);
  }
  // Plans from the left side to the right and runs nothing, so a test can look at the plan or
  // change the disk before Execute.
  Plan Survey(const std::vector<std::string>& names, bool move = false) {
    return PlanTransfer(files, TransferEnds{Side::kLeft, from, to, move}, names, DateTolerance{});
  }
  TransferSummary Execute(Plan plan, ReplaceChoice choice, const TransferWatch& watch = {}) {
    // The plan came in by value, so the choice marks this copy and the caller's plan stays as
    // surveyed. The choice has to be made before ExecutePlan, whose journal is then summed up
    // against the same plan.
    ChooseReplaces(plan, choice);
    return SummaryOfTransfer(plan, ExecutePlan(files, plan, Keeper{}, watch));
  }
  TransferSummary Run(const std::vector<std::string>& names, bool move,
                      ReplaceChoice choice = ReplaceChoice::kAll, const TransferWatch& watch = {}) {
    const Plan plan = Survey(names, move);
    // A refused plan is reported but does not end the test here, since a fatal assertion cannot be
    // used in a function that returns a value.
    EXPECT_EQ(plan.refused, code::kOk);
    return Execute(plan, choice, watch);
  }

  // The order of these members matters: the initializers of from and to read tree and other, which
  // must therefore be declared, and so constructed, first.
  TempTree tree;
  std::optional<TempTree> other;
  std::string from = tree.Path("from") + "/";
  std::string to = (other ? other->Path("to") : tree.Path("to")) + "/";
  PosixFiles files;
};

// Both dates have nanoseconds other than zero, so a copy that kept whole seconds only would be
// noticed.
constexpr FileTime kDirTime{1111111111, 222222222};
constexpr FileTime kInnerTime{1222222222, 333333333};

TEST(TreeTransfer, ACopyKeepsKindsBitsAndDatesCopiesLinksAsLinksAndSkipsSpecialFiles) {
  Trees t;
  const std::string site = t.from + "site";
  MakeDirectory(site + "/css", 0750, kInnerTime);
  MakeDirectory(site + "/empty", 0700, kInnerTime);
  WriteFile(site + "/index.html", "<html>", kOldTime, 0644);
  WriteFile(site + "/readonly.txt", "keep me", kNewTime, 0444);
  WriteFile(site + "/css/a.css", Pattern(70000), kOldTime, 0600);
  ASSERT_EQ(symlink("index.html", (site + "/home").c_str()), 0);
  // The target of this link does not exist, so a copy that followed links instead of copying them
  // would fail here.
  ASSERT_EQ(symlink("/nowhere/at/all", (site + "/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo((site + "/pipe").c_str(), 0644), 0);
  // Writing a.css, the links and the other entries has moved the directories' dates, so they are
  // set last. "empty" took no entry after it was made and keeps the date it got there.
  SetTime(site + "/css", kInnerTime);
  SetTime(site, kDirTime);

  const Plan plan = t.Survey({"site"});
  const PlanTotals totals = TotalsOf(plan);
  // The three are site itself, css and empty.
  EXPECT_EQ(totals.directories, 3u);
  EXPECT_EQ(totals.files, 5u);  // three files and two links
  EXPECT_EQ(totals.specials, 1u);
  // "<html>" has 6 bytes and "keep me" 7; the links add nothing to the total.
  EXPECT_EQ(totals.bytes, 6 + 7 + 70000);
  const TransferSummary summary = t.Execute(plan, ReplaceChoice::kAll);

  // Three directories and five files and links make the eight; the FIFO is the one entry skipped,
  // and it is counted as a special as well.
  EXPECT_EQ(summary.done, 8u);
  EXPECT_EQ(summary.skipped, 1u);
  EXPECT_EQ(summary.specials, 1u);
  EXPECT_EQ(summary.failed, 0u);
  EXPECT_EQ(summary.firstFault, code::kOk);
  // The source's own snapshot, less the FIFO's line, is what must have arrived. pipeLine starts at
  // that line, so the position of its first line end, plus one, is the length to erase.
  std::string expected = TreeSnapshot(site);
  const std::string pipeLine = expected.substr(expected.find("pipe "));
  expected.erase(expected.find("pipe "), pipeLine.find('\n') + 1);
  EXPECT_EQ(TreeSnapshot(t.to + "site"), expected);
  // TreeSnapshot lists what lies below site but not site itself, so the top directory's date needs
  // a check of its own.
  EXPECT_EQ(TimeOf(t.to + "site"), kDirTime);
  EXPECT_TRUE(NoTemporaryLeft(t.to));
}

TEST(TreeTransfer, AnExistingTargetDirectoryIsMergedIntoAndEachChoiceReplacesItsTargets) {
  struct Case {
    ReplaceChoice choice;
    std::vector<std::string> replaced;  // of older, newer, equal
  };
  const std::vector<Case> cases{
      {ReplaceChoice::kAll, {"older", "newer", "equal"}},
      {ReplaceChoice::kOlder, {"older"}},
      {ReplaceChoice::kNone, {}},
  };
  for (const Case& c : cases) {
    Trees t;
    fs::create_directories(t.from + "d");
    fs::create_directories(t.to + "d");
    const FileTime later{kOldTime.seconds + 100, 5};
    const FileTime earlier{kOldTime.seconds - 100, 7};
    for (const char* name : {"older", "newer", "equal", "fresh"}) {
      WriteFile(t.from + "d/" + name, std::string("source ") + name, kOldTime);
    }
    WriteFile(t.to + "d/older", "old target", earlier);
    WriteFile(t.to + "d/newer", "new target", later);
    // This target has the source's second but other nanoseconds, 999 against 123456789. Under the
    // default DateTolerance it has to count as equal: kOlder leaves it alone, and it is not among
    // the newer ones.
    WriteFile(t.to + "d/equal", "equal target", FileTime{kOldTime.seconds, 999});
    WriteFile(t.to + "d/own", "only on the target", later);
    const FileTime sourceDate{kOldTime.seconds - 50, 11};
    // Set after the files are written, since each new file in the directory moves its date.
    SetTime(t.from + "d", sourceDate);
    chmod((t.to + "d").c_str(), 0750);

    const Plan plan = t.Survey({"d"});
    // Only the three taken file names count as existing; the directory d, which is there on both
    // sides, does not.
    EXPECT_EQ(TotalsOf(plan).existing, 3u);
    EXPECT_EQ(TotalsOf(plan).newer, 1u);
    const TransferSummary summary = t.Execute(plan, c.choice);
    // kAll skips none, kOlder skips two ("newer" and "equal") and kNone all three. Of those
    // skipped, one is newer than its source whenever anything is skipped at all.
    EXPECT_EQ(summary.skipped, 3 - c.replaced.size());
    EXPECT_EQ(summary.skippedNewer, c.choice == ReplaceChoice::kAll ? 0u : 1u);
    for (const char* name : {"older", "newer", "equal"}) {
      SCOPED_TRACE(name);
      const bool replaced =
          std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end();
      const std::string target = t.to + "d/" + name;
      if (replaced) {
        EXPECT_EQ(ReadFile(target), std::string("source ") + name);
        EXPECT_EQ(TimeOf(target), kOldTime);
      } else {
        // Each old text holds the word "target" and no source text does, so finding it shows that
        // the old contents stayed.
        EXPECT_NE(ReadFile(target).find("target"), std::string::npos);
        EXPECT_NE(TimeOf(target), kOldTime);
      }
    }
    EXPECT_EQ(ReadFile(t.to + "d/fresh"), "source fresh");
    EXPECT_EQ(TimeOf(t.to + "d/fresh"), kOldTime);
    EXPECT_EQ(ReadFile(t.to + "d/own"), "only on the target");
    // The directory merged into reads as brought in step, as `cp -a` leaves
    // it: its source's date, its own bits.
    EXPECT_EQ(TimeOf(t.to + "d"), sourceDate);
    struct stat info{};
    ASSERT_EQ(stat((t.to + "d").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
  }
}

// Files copied one by one into directories that are there leave those
// directories as a copy of the whole tree would: with their sources' dates,
// so that a tree brought in step reads as alike. Not after a failure.
TEST(TreeTransfer, TheDirectoriesThatTookTheCopiesTakeTheirSourcesDates) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a copy fails" : "all copied");
    Trees t;
    fs::create_directories(t.from + "d");
    fs::create_directories(t.to + "d");
    WriteFile(t.from + "d/f1", "one", kOldTime);
    WriteFile(t.from + "top", "top", kOldTime);
    WriteFile(t.to + "d/own", "only on the target", kOldTime);
    const FileTime sourceD{kDirTime.seconds, 5};
    const FileTime sourceSide{kInnerTime.seconds, 6};
    SetTime(t.from + "d", sourceD);
    SetTime(t.from, sourceSide);
    std::vector<std::string> names{"d/f1", "top"};
    if (fails) {
      // A directory stands where a file should go, so this one entry fails while the other two are
      // still copied.
      fs::create_directories(t.to + "blocked");
      WriteFile(t.from + "blocked", "a file onto a directory", kOldTime);
      names.emplace_back("blocked");
    }
    const TransferSummary summary = t.Run(names, false);
    EXPECT_EQ(summary.failed, fails ? 1u : 0u);
    EXPECT_EQ(ReadFile(t.to + "d/f1"), "one");
    // One line serves both rounds: the dates must match when all was copied and must not when a
    // copy failed. The failed entry lies beside d, not in it, and d still does not get its
    // source's date.
    EXPECT_EQ(TimeOf(t.to + "d") == sourceD, !fails);
    EXPECT_EQ(TimeOf(t.to) == sourceSide, !fails);
  }
}

// The steps of a plan, one line each: what the survey found and judged.
std::string PlanText(const Plan& plan) {
  std::ostringstream text;
  // The steps are not sorted, so their order is compared too. Flags are printed side by side:
  // "source=100" is an entry that exists and is neither a directory nor a link, and "newer=10" a
  // target newer than its source.
  for (const Step& step : plan.steps) {
    text << static_cast<int>(step.kind) << ' ' << step.name << " origin=" << step.origin
         << " fault=" << step.fault << " source=" << step.sourceFound.exists
         << step.sourceFound.directory << step.sourceFound.symbolicLink << ' '
         << step.sourceFound.inode << ' ' << step.sourceFound.size << " target="
         << step.targetFound.exists << step.targetFound.directory << ' '
         << step.targetFound.inode << " newer=" << step.targetNewer << step.targetOlder
         << " way=" << step.onTheWay << '\n';
  }
  return text.str();
}

// The file services read by one thread at a time.
struct OneReader : PosixFiles {
  // Everything else is inherited, so the two surveys differ only in how many reads may go on at
  // once.
  std::size_t ConcurrentReads() override { return 1; }
};

TEST(TreeTransfer, ASurveyOfManySourcesAskedByThreadsPlansAsOneThreadDoes) {
  Trees t;
  // More sources than are asked ahead at once, of every kind a survey tells
  // apart: files free and taken (older and newer), directories with contents,
  // links, a FIFO, a name that is gone, and tree rows below a directory.
  std::vector<std::string> names;
  // The first divisor that fits decides the kind: i = 0 is a directory also present on the target,
  // 97 a directory with a free name, 89 a link, 83 a FIFO, and 79 is never made. Of the plain
  // files every fifth has a taken name: 5 meets a target 100 seconds older, 10 a newer one.
  for (int i = 0; i < 4700; ++i) {
    const std::string name = "n" + std::to_string(10000 + i);
    names.push_back(name);
    if (i % 97 == 0) {
      fs::create_directories(t.from + name + "/inner");
      WriteFile(t.from + name + "/inner/f", "below", kOldTime);
      if (i % 2 == 0) fs::create_directories(t.to + name);
    } else if (i % 89 == 0) {
      ASSERT_EQ(symlink("n10001", (t.from + name).c_str()), 0);
    } else if (i % 83 == 0) {
      ASSERT_EQ(mkfifo((t.from + name).c_str(), 0644), 0);
    } else if (i % 79 != 0) {  // else gone
      WriteFile(t.from + name, "x", kOldTime);
      if (i % 5 == 0) WriteFile(t.to + name, "taken", i % 10 == 0 ? kNewTime : FileTime{kOldTime.seconds - 100, 0});
    }
  }
  // Only the file's path goes into the names, not "tree", so the survey meets a row below a
  // directory that is not itself asked for.
  fs::create_directories(t.from + "tree/a");
  WriteFile(t.from + "tree/a/b.txt", "row", kOldTime);
  names.push_back("tree/a/b.txt");

  OneReader oneByOne;
  const TransferEnds ends{Side::kLeft, t.from, t.to, false};
  // Neither plan is run, so both surveys look at the same disk and even the inode numbers must
  // agree.
  const Plan byThreads = PlanTransfer(t.files, ends, names, DateTolerance{});
  const Plan inTurn = PlanTransfer(oneByOne, ends, names, DateTolerance{});
  EXPECT_EQ(byThreads.refused, code::kOk);
  EXPECT_EQ(PlanText(byThreads), PlanText(inTurn));
  // The directories bring their contents as further steps, so the plan has to be longer than the
  // list of names.
  EXPECT_GT(byThreads.steps.size(), names.size());
}

TEST(TreeTransfer, ADirectoryIsNeverCopiedIntoItselfOrBelowItself) {
  struct Case {
    const char* title;
    const char* from;  // the side directories below the tree
    const char* to;
    const char* name;
    MessageCode refused;
  };
  // In the first case site/old would land at site/old/old, inside itself. The link case leads to
  // the same place by another path, so comparing the path texts would not find it. In the fourth,
  // site/old/sub would land at site/sub, outside itself, and is allowed.
  const std::vector<Case> cases{
      {"the inner directory onto its own side", "site", "site/old", "old", code::kIntoItself},
      {"below it", "site", "site/old/deep", "old", code::kIntoItself},
      {"the other side reached by a link", "site", "link-to-old", "old", code::kIntoItself},
      {"the outer side's entry from the inner side", "site/old", "site", "sub", code::kOk},
      {"dot dot", "site/old", "site", "..", code::kCannotCopyDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempTree tree;
    tree.File("site/old/sub/file.txt", "x");
    tree.Dir("site/old/deep");
    fs::create_directory_symlink(tree.Path("site/old"), tree.Path("link-to-old"));
    // Taken over the whole tree with its dates, so the comparison below shows that a refused
    // survey made, changed and touched nothing.
    const std::string before = TreeSnapshot(tree.Path());
    PosixFiles files;
    const Plan plan = PlanTransfer(
        files, TransferEnds{Side::kLeft, tree.Path(c.from) + "/", tree.Path(c.to) + "/", false},
        {c.name}, DateTolerance{});
    EXPECT_EQ(plan.refused, c.refused);
    if (c.refused != code::kOk) {
      EXPECT_EQ(plan.refusedName, c.name);
      EXPECT_EQ(TreeSnapshot(tree.Path()), before);
    }
  }
}

TEST(TreeTransfer, AStopGivesUpTheFileInProgressAndLeavesItsTargetAsItWas) {
  Trees t;
  fs::create_directories(t.from + "tree");
  WriteFile(t.from + "tree/a.txt", "first", kOldTime);
  // 12 MiB, large enough for progress to be reported while the file is only partly copied.
  WriteFile(t.from + "tree/b.bin", Pattern(12 << 20), kOldTime);
  WriteFile(t.from + "tree/c.txt", "third", kOldTime);
  fs::create_directories(t.to + "tree");
  WriteFile(t.to + "tree/b.bin", "old target", kNewTime);

  int asked = 0;
  const TransferSummary summary =
      t.Run({"tree"}, false, ReplaceChoice::kAll, [&](const TransferProgress& progress) {
        ++asked;
        // Esc while the large file is half copied.
        return !(progress.name == "tree/b.bin" && progress.bytesDone > 5);
      });
  EXPECT_TRUE(summary.stopped);
  EXPECT_EQ(ReadFile(t.to + "tree/a.txt"), "first");
  EXPECT_EQ(ReadFile(t.to + "tree/b.bin"), "old target");
  EXPECT_EQ(TimeOf(t.to + "tree/b.bin"), kNewTime);
  EXPECT_FALSE(fs::exists(t.to + "tree/c.txt"));
  EXPECT_TRUE(NoTemporaryLeft(t.to));
  // A stop is no failure: the tree, of which a.txt did arrive, is reported as not reached.
  EXPECT_EQ(summary.failed, 0u);
  EXPECT_EQ(summary.sources, std::vector<SourceResult>{SourceResult::kNotReached});
  EXPECT_GT(asked, 3);
}

TEST(TreeTransfer, AMoveToAnotherFileSystemKeepsASourceThatChangedDuringTheRun) {
  if (!fs::exists("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  Trees t("/dev/shm");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    WriteFile(t.from + name, std::string("source ") + name, kOldTime);
  }
  const TransferSummary summary = t.Run(
      {"a.txt", "b.txt", "c.txt"}, true, ReplaceChoice::kAll, [&](const TransferProgress& p) {
        // The survey has already seen c.txt with 12 bytes and the old date; it now gets 17 bytes
        // and a newer one before its turn comes. The callback may come more than once for b.txt,
        // and each rewrite leaves the same contents and date.
        if (p.name == "b.txt") WriteFile(t.from + "c.txt", "changed meanwhile", kNewTime);
        return true;
      });
  EXPECT_FALSE(fs::exists(t.from + "a.txt"));
  EXPECT_FALSE(fs::exists(t.from + "b.txt"));
  EXPECT_EQ(ReadFile(t.to + "a.txt"), "source a.txt");
  EXPECT_EQ(ReadFile(t.from + "c.txt"), "changed meanwhile");
  EXPECT_EQ(summary.done, 2u);
  EXPECT_EQ(summary.failed, 1u);
  EXPECT_EQ(summary.firstFault, code::kSourceChanged);
  EXPECT_EQ(summary.firstFaultName, "c.txt");
  // One result for each name asked for, in the order of the names.
  EXPECT_EQ(summary.sources, (std::vector<SourceResult>{SourceResult::kDone, SourceResult::kDone,
                                                        SourceResult::kFailed}));
}

// A file cut short while a run copies it fails alone; a move keeps it.
TEST(TreeTransfer, AFileThatChangesWhileItIsCopiedFailsAndAMoveKeepsIt) {
  if (!fs::exists("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    Trees t("/dev/shm");
    WriteFile(t.from + "b.bin", Pattern(12 << 20), kOldTime);
    WriteFile(t.from + "c.txt", "third", kOldTime);
    bool cut = false;
    const TransferSummary summary =
        t.Run({"b.bin", "c.txt"}, move, ReplaceChoice::kAll, [&](const TransferProgress& p) {
          // Waiting for the first bytes puts the change inside the copy, after the survey and the
          // start of the file. The flag keeps later calls from cutting it again.
          if (p.name == "b.bin" && p.bytesDone > 0 && !cut) {
            fs::resize_file(t.from + "b.bin", 1000);
            cut = true;
          }
          return true;
        });
    // Without this check the test could pass although the file was never cut during the copy.
    EXPECT_TRUE(cut);
    EXPECT_FALSE(fs::exists(t.to + "b.bin"));
    EXPECT_EQ(fs::file_size(t.from + "b.bin"), 1000u);
    EXPECT_EQ(ReadFile(t.to + "c.txt"), "third");
    // c.txt comes after the failed file and shows that the run goes on; its source goes only in a
    // move.
    EXPECT_EQ(fs::exists(t.from + "c.txt"), !move);
    EXPECT_TRUE(NoTemporaryLeft(t.to));
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.firstFault, code::kSourceChangedDuringCopy);
    EXPECT_EQ(summary.firstFaultName, "b.bin");
    EXPECT_EQ(summary.sources,
              (std::vector<SourceResult>{SourceResult::kFailed, SourceResult::kDone}));
  }
}

TEST(TreeTransfer, AnUnprivilegedUserCopiesOntoNewAndTakenNamesAlike) {
  if (geteuid() != 0) GTEST_SKIP() << "runs as root to become another user";
  Trees t;
  // The other user must be able to pass through the tree's root and to write into "to", whatever
  // bits the directories were made with.
  for (const std::string& directory : {t.tree.Path(), t.from, t.to}) {
    ASSERT_EQ(chmod(directory.c_str(), 0777), 0);
  }
  WriteFile(t.from + "new.txt", "to a new name", kOldTime, 0644);
  WriteFile(t.from + "taken.txt", "onto a taken name", kNewTime, 0644);
  WriteFile(t.to + "taken.txt", "old", kOldTime, 0666);
  ASSERT_EQ(chown((t.to + "taken.txt").c_str(), 65534, 65534), 0);
  // The change of user stays in the child, so the parent remains root for the checks below. The
  // child answers in text: "ok", a reason beginning with SKIP, or a line for each thing that is
  // wrong.
  const ChildReport report = RunInChild([&] {
    if (!BecomeNobody()) return std::string("SKIP cannot become nobody");
    const TransferSummary summary = t.Run({"new.txt", "taken.txt"}, false);
    std::string text;
    if (summary.done != 2) text += "done " + std::to_string(summary.done) + "\n";
    if (summary.firstFault != code::kOk) text += "fault " + std::to_string(summary.firstFault) + "\n";
    return text.empty() ? std::string("ok") : text;
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "ok");
  EXPECT_EQ(ReadFile(t.to + "new.txt"), "to a new name");
  EXPECT_EQ(TimeOf(t.to + "new.txt"), kOldTime);
  EXPECT_EQ(ReadFile(t.to + "taken.txt"), "onto a taken name");
  EXPECT_TRUE(NoTemporaryLeft(t.to));
}

// A user who may not remove the sources moves nothing: the directory made
// on the other side is not counted moved when its source could not go.
TEST(TreeTransfer, AMoveWhoseSourcesCannotBeRemovedCountsNothingMoved) {
  if (geteuid() != 0) GTEST_SKIP() << "runs as root to become another user";
  Trees t;
  // t.from is left out on purpose: it still belongs to root, so the other user may read the
  // sources but not remove them.
  for (const std::string& directory : {t.tree.Path(), t.to}) {
    ASSERT_EQ(chmod(directory.c_str(), 0777), 0);
  }
  fs::create_directories(t.from + "sub");
  WriteFile(t.from + "sub/f.txt", "stays", kOldTime, 0644);
  const ChildReport report = RunInChild([&] {
    if (!BecomeNobody()) return std::string("SKIP cannot become nobody");
    const TransferSummary summary = t.Run({"sub"}, true);
    return "done " + std::to_string(summary.done) + ", failed " + std::to_string(summary.failed) +
           ", fault " + std::to_string(summary.firstFault) + ", source " +
           std::to_string(static_cast<int>(summary.sources[0]));
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.text;
  // The two failures are sub and the file in it.
  EXPECT_EQ(report.text, "done 0, failed 2, fault " + std::to_string(code::kAccessDenied) +
                             ", source " + std::to_string(static_cast<int>(SourceResult::kFailed)));
  EXPECT_EQ(ReadFile(t.from + "sub/f.txt"), "stays");
}

TEST(TreeTransfer, AMoveThatFillsTheOtherFileSystemKeepsEverySourceThatDidNotArrive) {
  const ChildReport report = RunInChild([] {
    Trees t;
    if (std::string why = EnterPrivateMounts(); !why.empty()) return "SKIP " + why;
    // With pages of 4 KiB, a file of about 20000 bytes takes five pages, or 20480 bytes. Three of
    // them fit into 64 KiB and a fourth does not, so the disk fills part of the way through the
    // six.
    if (mount("tmpfs", t.to.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return std::string("SKIP mount tmpfs: ") + std::strerror(errno);
    }
    fs::create_directories(t.from + "big/inner");
    std::vector<std::string> names;
    for (int k = 0; k < 6; ++k) {
      // Odd numbers go into inner and even ones into big, so both levels hold files when the space
      // runs out.
      const std::string name = (k % 2 ? "big/inner/f" : "big/f") + std::to_string(k);
      // Each file is one byte longer than the one before, so the expected contents can be made
      // again from k alone.
      WriteFile(t.from + name, Pattern(20000 + static_cast<std::size_t>(k)), kOldTime);
      names.push_back(name);
    }
    const TransferSummary summary = t.Run({"big"}, true);
    std::string text;
    std::size_t missing = 0;
    std::size_t arrived = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::string data = Pattern(20000 + k);
      const bool there = fs::exists(t.to + names[k]);
      const bool kept = fs::exists(t.from + names[k]);
      if (there && (ReadFile(t.to + names[k]) != data || TimeOf(t.to + names[k]) != kOldTime)) {
        text += "half-made " + names[k] + "\n";
      }
      // After a move each file must be in exactly one place: in both, the source was not removed;
      // in neither, the data is lost.
      if (there == kept) text += "both or neither: " + names[k] + "\n";
      if (kept && ReadFile(t.from + names[k]) != data) text += "source changed " + names[k] + "\n";
      arrived += there ? 1 : 0;
      missing += there ? 0 : 1;
    }
    // The test says something only if some files arrived and others did not.
    if (arrived == 0 || missing == 0) text += "no fault half way\n";
    // Only the files that did not arrive may count as failed; a directory that stays because of
    // them must not be added.
    if (summary.failed != missing) text += "failed " + std::to_string(summary.failed) + "\n";
    if (summary.firstFault != code::kDiskFull) text += "fault " + std::to_string(summary.firstFault) + "\n";
    if (!NoTemporaryLeft(t.to)) text += "temporary left\n";
    if (!fs::exists(t.from + "big")) text += "source directory removed\n";
    return text.empty() ? std::string("ok") : text;
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "ok");
}

// A copy that fills the target's file system half way: the journal says of
// each file whether it arrived, and undo removes exactly those.
TEST(TreeTransfer, AFullDiskHalfWayIsJournalledExactlyAndUndoTakesBackOnlyWhatArrived) {
  const ChildReport report = RunInChild([] {
    Trees t;
    if (std::string why = EnterPrivateMounts(); !why.empty()) return "SKIP " + why;
    if (mount("tmpfs", t.to.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return std::string("SKIP mount tmpfs: ") + std::strerror(errno);
    }
    std::vector<std::string> names;
    for (int k = 0; k < 6; ++k) {
      names.push_back("f" + std::to_string(k));
      WriteFile(t.from + names.back(), Pattern(20000 + static_cast<std::size_t>(k)), kOldTime);
    }
    const Plan plan = t.Survey(names);
    // No ReplaceChoice is made, as every target name is free. ExecutePlan is called directly
    // because the journal itself, not its summary, is checked and then undone.
    const Journal journal = ExecutePlan(t.files, plan, Keeper{}, {});
    std::string text;
    std::size_t arrived = 0;
    for (const JournalEntry& entry : journal.entries) {
      const bool there = fs::exists(entry.step.target);
      const bool done = entry.result == StepResult::kDone;
      // The journal is held against the disk in both directions: a file marked done must be there,
      // and one not done must have left nothing under its name.
      if (there != done) text += "journal wrong about " + entry.step.name + "\n";
      if (!done && entry.fault != code::kDiskFull) text += "fault of " + entry.step.name + "\n";
      arrived += done ? 1 : 0;
    }
    if (arrived == 0 || arrived == names.size()) text += "no fault half way\n";
    // The undo is a plan built from the journal alone and run by the same ExecutePlan, so its own
    // journal tells how many removals were done.
    const Journal undone = ExecutePlan(t.files, PlanUndo(journal), Keeper{}, {});
    std::size_t removed = 0;
    for (const JournalEntry& entry : undone.entries) removed += entry.result == StepResult::kDone;
    // The undo must take back as many files as arrived, with no removal counted for a file that
    // never did.
    if (removed != arrived) text += "undo removed " + std::to_string(removed) + "\n";
    for (const std::string& name : names) {
      if (fs::exists(t.to + name)) text += "left after undo: " + name + "\n";
      // Undoing a copy removes the targets only; all six sources must still be there, whether
      // their copies arrived or not.
      if (!fs::exists(t.from + name)) text += "source gone: " + name + "\n";
    }
    return text.empty() ? std::string("ok") : text;
  });
  ASSERT_TRUE(report.finished);
  if (report.text.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.text;
  EXPECT_EQ(report.text, "ok");
}

}  // namespace
}  // namespace sidewise::testing
