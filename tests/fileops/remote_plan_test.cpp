// Plans whose steps touch a side on another host, run by the one executor
// through a private sshd on this machine: copies both ways through rsync,
// replaces, deletes to the host's trash and for good, renames, a move across
// hosts, undo, hostile names, a stop half way and a dropped connection.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileops/execute_plan.h"
#include "fileops/plan_transfer.h"
#include "fileops/plan_undo.h"
#include "platform/posix/gio_trash.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/remote_files.h"
#include "platform/posix/remote_trash.h"
#include "platform/remote_path.h"
#include "platform/side_routing.h"
#include "tests/fakes/temp_tree.h"
#include "tests/support/private_sshd.h"

namespace sidewise::testing {
namespace {

// Each name breaks a different way of passing paths: a space splits words, a quote ends quoting, a
// newline ends a line in a list, bytes that aren't UTF-8 upset text conversion, "-rf" reads as an
// option, and the last runs a command if a shell expands it.
const std::vector<std::string> kHostileNames = {
    "two words", "it's", "say \"hi\"", "new\nline", "\xff\xfe latin", "-rf", "$(touch pwned)"};

// A file that can't be opened gives an empty string and no error, so a comparison with non-empty
// text also shows that the file exists.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses lstat, so a symbolic link is described itself and not the file it points to. A failure is
// recorded against the test but doesn't end it; the caller then gets a zeroed struct.
struct stat StatusOf(const std::string& path) {
  struct stat info{};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

class RemotePlanTest : public ::testing::Test {
 protected:
  // The skip returns from SetUp and keeps the test body from running. The server is a member, so
  // it was already constructed and knows by now whether it has a reason to skip.
  void SetUp() override {
    if (!sshd_.Skipped().empty()) GTEST_SKIP() << sshd_.Skipped();
    local_ = tree_.Dir("local");
    far_ = tree_.Dir("far");
  }
  // "localhost:" before a path: the same file, reached through the host.
  static std::string Far(const std::string& path) { return "localhost:" + path; }

  // Builds a step with the identities that its source and target have at this moment. The files
  // must therefore be in their listed state before the call, and a change meant to count as later
  // must come after it. Identifying a far path asks the host, so tests that count commands read
  // the counter only once their steps are built.
  Step StepOf(StepKind kind, const std::string& source, const std::string& target) {
    Step step;
    step.kind = kind;
    // The "localhost:" prefix is 10 characters long, so substr(10) leaves the plain path:
    // "localhost:/t/far/a" becomes "/t/far/a", and the name is "a".
    step.name = std::filesystem::path(IsRemotePath(source) ? source.substr(10) : source)
                    .filename()
                    .string();
    step.source = source;
    step.target = target;
    EXPECT_EQ(files_.IdentifyName(source, step.sourceFound), code::kOk);
    // Deletes and directory removals pass an empty target, and targetFound then keeps its default.
    // A target that doesn't exist yet must still identify with kOk, since plain copies name one.
    if (!target.empty()) {
      EXPECT_EQ(files_.IdentifyName(target, step.targetFound), code::kOk);
    }
    return step;
  }

  // The keeper of the program: the trash of the path's host.
  Keeper TrashKeeper() {
    // The callbacks capture this fixture, so a keeper must not be used after the test that made
    // it.
    Keeper keeper;
    keeper.keep = [this](const std::string& path, std::string& keptAt, std::string& keptInfo) {
      TrashedFile where;
      const MessageCode moved = trash_.MoveToTrash(path, where);
      // Both places are handed over whatever the result was; the returned code alone says whether
      // the move succeeded.
      keptAt = where.file;
      keptInfo = where.info;
      return moved;
    };
    keeper.keepMany = [this](const std::vector<std::string>& paths,
                             std::vector<MessageCode>& results, std::vector<std::string>& keptAt,
                             std::vector<std::string>& keptInfo) {
      std::vector<TrashedFile> wheres;
      trash_.MoveManyToTrash(paths, results, wheres);
      // The output lists are emptied first and then filled in step with each other, so index i in
      // both describes the same trashed file.
      keptAt.clear();
      keptInfo.clear();
      for (const TrashedFile& where : wheres) {
        keptAt.push_back(where.file);
        keptInfo.push_back(where.info);
      }
    };
    keeper.restore = [this](const std::string& keptAt, const std::string& path) {
      // Only the file's place comes back here, so the place of its info file is derived from it:
      // "/t/files/new" gives "/t/info/new.trashinfo". "/files/" is 7 characters long, hence the +
      // 7. The search runs from the end so that a parent directory also called "files" isn't taken
      // for the trash's own. A "localhost:" prefix stays in front of both paths, which lets the
      // routing pick the same host again.
      const std::string::size_type files = keptAt.rfind("/files/");
      return trash_.Restore(
          TrashedFile{keptAt, keptAt.substr(0, files) + "/info/" + keptAt.substr(files + 7) +
                                  ".trashinfo"},
          path);
    };
    return keeper;
  }

  // With the default keeper there is nowhere to keep a file, so deleted and replaced files are
  // gone for good. The default watch is empty and never stops the run.
  Journal Run(const Plan& plan, const Keeper& keeper = {}, const TransferWatch& watch = {}) {
    return ExecutePlan(files_, plan, keeper, watch);
  }

  // The order of these members matters: each initialiser below uses members declared above it,
  // from the server through the shell and the files to the trash. Members are destroyed in
  // reverse, so the server goes last.
  PrivateSshd sshd_;
  TempTree tree_;
  std::string local_;
  std::string far_;
  RemoteShell shell_{RemoteShellWords(sshd_.Rsh())};
  PosixFiles localFiles_;
  RemoteFiles remoteFiles_{shell_};
  RoutingFiles files_{localFiles_, remoteFiles_};
  GioTrash localTrash_{localFiles_};
  RemoteTrash remoteTrash_{remoteFiles_};
  RoutingTrash trash_{localTrash_, remoteTrash_};
};

// Both directories are on this machine in either direction, and the prefix alone decides which
// side counts as the host. The results can therefore be read through plain local paths.
TEST_F(RemotePlanTest, CopiesBothWaysKeepBytesTheDateToTheNanosecondBitsAndLinks) {
  struct Way {
    const char* name;
    bool toHost;
  };
  for (const Way way : {Way{"to the host", true}, Way{"from the host", false}}) {
    SCOPED_TRACE(way.name);
    const std::string from = tree_.Dir(std::string(way.name) + "/from");
    const std::string to = tree_.Dir(std::string(way.name) + "/to");
    const std::string plain = tree_.File(std::string(way.name) + "/from/plain", "some bytes");
    const std::string setId = tree_.File(std::string(way.name) + "/from/set id", "run me");
    // These bits are unlike the usual defaults for a new file, so a copy that ignored the source's
    // mode would show up.
    ASSERT_EQ(chmod(plain.c_str(), 0754), 0);
    ASSERT_EQ(chmod(setId.c_str(), 04755), 0);
    // The nanosecond part is not zero, so a date cut to whole seconds on the way would fail the
    // check below.
    const timespec times[2] = {{1'600'000'000, 123'456'789}, {1'600'000'000, 123'456'789}};
    ASSERT_EQ(utimensat(AT_FDCWD, plain.c_str(), times, 0), 0);
    ASSERT_EQ(symlink("plain", (from + "/link").c_str()), 0);
    const auto source = [&](const std::string& name) {
      return way.toHost ? from + "/" + name : Far(from + "/" + name);
    };
    const auto target = [&](const std::string& name) {
      return way.toHost ? Far(to + "/" + name) : to + "/" + name;
    };
    Plan plan;
    plan.operation = "copy";
    plan.datesAsSources = true;
    plan.steps = {StepOf(StepKind::kCopyFile, source("plain"), target("plain")),
                  StepOf(StepKind::kCopyFile, source("set id"), target("set id")),
                  StepOf(StepKind::kCopyLink, source("link"), target("link"))};
    const timespec old[2] = {{1'400'000'000, 7}, {1'400'000'000, 7}};
    // Creating the files and the link changed the directory's own date, so it is set after them,
    // and before the run that carries it over.
    ASSERT_EQ(utimensat(AT_FDCWD, from.c_str(), old, 0), 0);
    // Read after the steps are built, because StepOf has already put its own questions to the host
    // through this shell.
    const std::size_t before = shell_.CommandsRun();
    const Journal journal = Run(plan);
    for (const JournalEntry& entry : journal.entries) {
      EXPECT_EQ(entry.result, StepResult::kDone) << entry.step.name << " " << entry.fault;
    }
    EXPECT_EQ(Read(to + "/plain"), "some bytes");
    const struct stat copied = StatusOf(to + "/plain");
    EXPECT_EQ(copied.st_mtim.tv_sec, 1'600'000'000);
    EXPECT_EQ(copied.st_mtim.tv_nsec, 123'456'789);
    EXPECT_EQ(copied.st_mode & 07777, 0754u);
    // The set-user-ID bit is not carried over: 04755 at the source arrives as 0755.
    EXPECT_EQ(StatusOf(to + "/set id").st_mode & 07777, 0755u);
    // The link arrives as a link with its text unchanged. It is relative, so at the target it
    // points to the copied "plain".
    EXPECT_EQ(std::filesystem::read_symlink(to + "/link"), "plain");
    // What each step left, for undo's check.
    EXPECT_EQ(journal.entries[0].left.inode, copied.st_ino);
    // "some bytes" is 10 bytes long.
    EXPECT_EQ(journal.entries[0].bytes, 10);
    // The directory that took the copies reads as its source does.
    EXPECT_EQ(StatusOf(to).st_mtim.tv_sec, 1'400'000'000);
    EXPECT_EQ(StatusOf(to).st_mtim.tv_nsec, 7);
    // One rsync run; to the host, a question before for the targets, one after
    // and the directory's date; from it, the source directory's date.
    EXPECT_EQ(shell_.CommandsRun() - before, way.toHost ? 4u : 2u);
  }
}

// The identities are asked for in one call through the fixture's own shell, while the plan runs
// through a second shell that logs its commands. Counting the rsync servers in that log then
// covers the run alone.
TEST_F(RemotePlanTest, ManyFilesWithHostileNamesGoInOneRsyncRunEachWay) {
  std::vector<std::string> names = kHostileNames;
  for (int i = 0; i < 40; ++i) names.push_back("file " + std::to_string(i));
  for (const bool toHost : {true, false}) {
    SCOPED_TRACE(toHost ? "to the host" : "from the host");
    const std::string from = tree_.Dir(toHost ? "up/from" : "down/from");
    const std::string to = tree_.Dir(toHost ? "up/to" : "down/to");
    Plan plan;
    plan.operation = "copy";
    std::vector<std::string> sources;
    for (const std::string& name : names) {
      tree_.File((toHost ? "up/from/" : "down/from/") + name, "bytes of " + name);
      // The kind stays at Step's default, which has to be a file copy for the checks below to
      // hold.
      Step step;
      step.name = name;
      step.source = toHost ? from + "/" + name : Far(from + "/" + name);
      step.target = toHost ? Far(to + "/" + name) : to + "/" + name;
      sources.push_back(step.source);
      plan.steps.push_back(step);
    }
    std::vector<FileIdentity> found;
    ASSERT_EQ(files_.IdentifyMany(sources, found), code::kOk);
    // The answers come back in the order of the sources, so index at belongs to the same step in
    // both lists.
    for (std::size_t at = 0; at < found.size(); ++at) plan.steps[at].sourceFound = found[at];
    RemoteShell logged(RemoteShellWords(sshd_.LoggingRsh()));
    RemoteFiles remote(logged);
    RoutingFiles files(localFiles_, remote);
    // Both passes of the loop use the same log, so without this the second would also count the
    // first one's rsync. Removing a log that doesn't exist yet is no error.
    std::filesystem::remove(sshd_.CommandLog());
    // The progress goes only forward, and ends at the whole.
    std::vector<TransferProgress> told;
    const Journal journal = ExecutePlan(files, plan, Keeper{}, [&told](const TransferProgress& now) {
      told.push_back(now);
      // Returning true lets the transfer go on; false would ask it to stop.
      return true;
    });
    // Must end the test when it fails, since told.back() below is undefined on an empty list.
    ASSERT_FALSE(told.empty());
    for (std::size_t at = 1; at < told.size(); ++at) {
      EXPECT_GE(told[at].bytesDone, told[at - 1].bytesDone);
      EXPECT_GE(told[at].entriesDone, told[at - 1].entriesDone);
      EXPECT_LE(told[at].bytesDone, told[at].bytesTotal);
    }
    EXPECT_EQ(told.back().bytesDone, told.back().bytesTotal);
    // Here that is 47 entries: the 7 hostile names and the 40 numbered ones.
    EXPECT_EQ(told.back().entriesDone, names.size());
    for (std::size_t at = 0; at < names.size(); ++at) {
      EXPECT_EQ(journal.entries[at].result, StepResult::kDone) << names[at];
      EXPECT_EQ(Read(to + "/" + names[at]), "bytes of " + names[at]) << names[at];
    }
    std::size_t rsyncs = 0;
    for (const std::string& line : sshd_.LoggedCommands()) {
      // rsync starts its other half on the host with "--server", so one such line stands for one
      // run, however many files went through it.
      if (line.find("rsync --server") != std::string::npos) ++rsyncs;
    }
    EXPECT_EQ(rsyncs, 1u);
    EXPECT_FALSE(std::filesystem::exists(tree_.Path("pwned")));
  }
}

// The counter is read around the planning and again after the run, so the survey and the execution
// each get a limit of their own.
TEST_F(RemotePlanTest, TheSurveyAndTheRunOfManyFilesAskTheHostAFewTimesNotOncePerFile) {
  std::vector<std::string> sources;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "f" + std::to_string(i);
    tree_.File("local/" + name, "new " + name);
    tree_.File("local/sub/" + name, "new sub " + name);
    sources.push_back(name);
    // A quarter of the targets are taken, in the directory and below it.
    if (i % 4 == 0) {
      // Taken when i is 0, 4, 8, 12 or 16: five names in each of the two directories, so the plan
      // mixes replaces with plain copies.
      tree_.File("far/" + name, "old");
      tree_.File("far/sub/" + name, "old");
    }
  }
  // The directory is named once, and the planner has to find the 20 files below it by itself.
  sources.push_back("sub");
  TransferEnds ends;
  ends.fromDirectory = local_ + "/";
  ends.toDirectory = Far(far_ + "/");
  const std::size_t before = shell_.CommandsRun();
  const Plan plan = PlanTransfer(files_, ends, sources, DateTolerance{});
  ASSERT_EQ(plan.refused, code::kOk);
  const std::size_t surveyed = shell_.CommandsRun() - before;
  const Journal journal = Run(plan);
  // The total so far minus the survey's share leaves the commands of the run.
  const std::size_t ran = shell_.CommandsRun() - before - surveyed;
  for (const JournalEntry& entry : journal.entries) {
    EXPECT_EQ(entry.result, StepResult::kDone) << entry.step.name << " " << entry.fault;
  }
  // f4 was taken (4 % 4 is 0) and f19 was free (19 % 4 is 3), so these two reads cover a replace
  // below the directory and a new copy beside it.
  EXPECT_EQ(Read(far_ + "/sub/f4"), "new sub f4");
  EXPECT_EQ(Read(far_ + "/f19"), "new f19");
  // 40 files: a question for each would be 40 commands at least.
  EXPECT_LT(surveyed, 12u);
  EXPECT_LT(ran, 8u);
}

TEST_F(RemotePlanTest, ATreeCopiedToTheHostGetsItsDirectoriesInOneCommandWithTheirBitsAndDates) {
  const std::vector<std::string> directories = {"tree", "tree/a", "tree/a/b", "tree/a/b/c",
                                                "tree/d", "tree/d/it's e"};
  for (const std::string& directory : directories) {
    // Each directory gets a file of its own. Its arrival changes the directory's date on the host,
    // so the date check below passes only if the dates are set after the files are in.
    tree_.File("local/" + directory + "/file", "in " + directory);
  }
  // Deepest first, so that no later entry dates a directory anew.
  for (auto at = directories.rbegin(); at != directories.rend(); ++at) {
    const std::string path = local_ + "/" + *at;
    ASSERT_EQ(chmod(path.c_str(), 0750), 0);
    const timespec times[2] = {{1'500'000'000, 5}, {1'500'000'000, 5}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  TransferEnds ends;
  ends.fromDirectory = local_ + "/";
  ends.toDirectory = Far(far_ + "/");
  const Plan plan = PlanTransfer(files_, ends, {"tree"}, DateTolerance{});
  ASSERT_EQ(plan.refused, code::kOk);
  const std::size_t before = shell_.CommandsRun();
  const Journal journal = Run(plan);
  for (const JournalEntry& entry : journal.entries) {
    EXPECT_EQ(entry.result, StepResult::kDone) << entry.step.name << " " << entry.fault;
  }
  for (const std::string& directory : directories) {
    SCOPED_TRACE(directory);
    EXPECT_EQ(Read(far_ + "/" + directory + "/file"), "in " + directory);
    const struct stat made = StatusOf(far_ + "/" + directory);
    EXPECT_EQ(made.st_mode & 0777, 0750u);
    // The odd 5 nanoseconds show that the exact date was carried over and not rounded to the
    // second.
    EXPECT_EQ(made.st_mtim.tv_sec, 1'500'000'000);
    EXPECT_EQ(made.st_mtim.tv_nsec, 5);
  }
  // The directories made, the check, one rsync, the look after it, the bits and dates.
  EXPECT_LE(shell_.CommandsRun() - before, 5u);
}

// Each row gets its own source and target directories, so what one leaves behind can't affect the
// next. The flags that are off by default mark the rows that depart from a plain replace.
TEST_F(RemotePlanTest, AReplaceKeepsTheOldTargetInTheHostsTrashOrDropsItAndRefusesAChangedOne) {
  struct Case {
    const char* name;
    bool keep;
    bool changedSinceListed;
    bool freeWhenListed = false;  // a copy to a name taken since
    bool readOnly = false;        // a target without its owner's write bit
  };
  for (const Case row : {Case{"to the trash", true, false}, Case{"for good", false, false},
                         Case{"changed since listed", true, true},
                         Case{"changed since listed, for good", false, true},
                         Case{"taken since listed", false, true, true},
                         Case{"read-only", true, false, false, true}}) {
    SCOPED_TRACE(row.name);
    const std::string source = tree_.File(std::string("replace/") + row.name + "/new", "new bytes");
    const std::string there = tree_.Dir(std::string("replace/") + row.name + "/there");
    const std::string target = there + "/new";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // StepOf identifies the target.
    if (!row.freeWhenListed) std::ofstream(target) << "old";
    if (row.readOnly) {
      // The directory itself stays writable, so a rename over the file would succeed there. The
      // refusal has to come from looking at the file's own write bit.
      ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    }
    Plan plan;
    plan.operation = "copy";
    plan.steps = {StepOf(row.freeWhenListed ? StepKind::kCopyFile : StepKind::kReplaceFile,
                         source, Far(target))};
    // Has to follow StepOf, which recorded the target as it was. "written since" is 13 bytes
    // against 3 for "old", so the size differs even if both writes get the same date. In the
    // "taken since listed" row this write creates the target.
    if (row.changedSinceListed) std::ofstream(target) << "written since";
    const Journal journal = Run(plan, row.keep ? TrashKeeper() : Keeper{});
    const JournalEntry& entry = journal.entries[0];
    // A refused replace must leave the target in place with its old bytes and put nothing in the
    // trash, even though a keeper was given.
    if (row.readOnly) {
      EXPECT_EQ(entry.fault, code::kAccessDenied);
      EXPECT_EQ(Read(target), "old");
      EXPECT_TRUE(entry.keptAt.empty());
      continue;
    }
    if (row.changedSinceListed) {
      EXPECT_EQ(entry.result, StepResult::kFailed);
      EXPECT_EQ(entry.fault, code::kChangedSinceListed);
      // The later writer's bytes must survive with a keeper and without one: the check comes
      // before the target is touched.
      EXPECT_EQ(Read(target), "written since");
      continue;
    }
    EXPECT_EQ(entry.result, StepResult::kDone) << entry.fault;
    EXPECT_EQ(Read(target), "new bytes");
    if (row.keep) {
      // rfind with position 0 matches only at the very start, so this asks whether the place
      // begins with the prefix. It ends the test on failure because the substr(10) calls below
      // rely on the prefix being there.
      ASSERT_EQ(entry.keptAt.rfind("localhost:", 0), 0u) << entry.keptAt;
      EXPECT_EQ(Read(entry.keptAt.substr(10)), "old");
      EXPECT_TRUE(std::filesystem::exists(entry.keptInfo.substr(10))) << entry.keptInfo;
      EXPECT_NE(entry.keptAt.find("/remote-data/Trash/files/"), std::string::npos) << entry.keptAt;
    } else {
      EXPECT_TRUE(entry.keptAt.empty());
    }
  }
}

TEST_F(RemotePlanTest, DeletesRenamesAndDirectoriesRunOnTheHostAndUndoTakesThemBack) {
  const std::string kept = tree_.File("far/kept", "to the trash");
  const std::string gone = tree_.File("far/gone", "for good");
  const std::string renamed = tree_.File("far/it's old", "renamed");
  tree_.Dir("far/empty");
  Plan plan;
  plan.operation = "delete";
  // All three kinds go in one plan, so the undo further down has to reverse them from a single
  // journal.
  plan.steps = {StepOf(StepKind::kDeleteFile, Far(kept), ""),
                StepOf(StepKind::kRename, Far(renamed), Far(far_ + "/it's new")),
                StepOf(StepKind::kRemoveDirectory, Far(far_ + "/empty"), "")};
  Journal journal = Run(plan, TrashKeeper());
  for (const JournalEntry& entry : journal.entries) {
    EXPECT_EQ(entry.result, StepResult::kDone) << entry.step.name << " " << entry.fault;
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
  EXPECT_EQ(Read(far_ + "/it's new"), "renamed");
  EXPECT_FALSE(std::filesystem::exists(far_ + "/empty"));
  // Undo can bring the file back only from the place noted here, so there is no point in going on
  // without it.
  ASSERT_FALSE(journal.entries[0].keptAt.empty());

  // For good: no keeper.
  Plan forGood;
  forGood.operation = "delete";
  forGood.steps = {StepOf(StepKind::kDeleteFile, Far(gone), "")};
  // Runs as a plan of its own, so its entry is not in the journal that is undone below and "gone"
  // stays gone.
  EXPECT_EQ(Run(forGood).entries[0].result, StepResult::kDone);
  EXPECT_FALSE(std::filesystem::exists(gone));

  // The inverse brings the file back from the trash, renames "it's new" back to its old name and
  // makes the empty directory again.
  const Journal undone = Run(PlanUndo(journal), TrashKeeper());
  for (const JournalEntry& entry : undone.entries) {
    EXPECT_EQ(entry.result, StepResult::kDone) << entry.step.name << " " << entry.fault;
  }
  EXPECT_EQ(Read(kept), "to the trash");
  EXPECT_EQ(Read(renamed), "renamed");
  EXPECT_TRUE(std::filesystem::is_directory(far_ + "/empty"));
}

TEST_F(RemotePlanTest, ManyDeletesOnTheHostGoTogetherToItsTrashOrForGood) {
  for (const bool toTrash : {true, false}) {
    SCOPED_TRACE(toTrash ? "to the trash" : "for good");
    const std::string part = toTrash ? "trash" : "good";
    std::vector<std::string> names = kHostileNames;
    for (int i = 0; i < 20; ++i) names.push_back("file " + std::to_string(i));
    Plan plan;
    plan.operation = "delete";
    for (const std::string& name : names) {
      tree_.File(part + "/" + name, "bytes of " + name);
      Step step;
      step.kind = StepKind::kDeleteFile;
      step.name = name;
      step.source = Far(tree_.Path(part + "/" + name));
      plan.steps.push_back(step);
    }
    std::vector<std::string> sources;
    for (const Step& step : plan.steps) sources.push_back(step.source);
    std::vector<FileIdentity> found;
    // Identified in one call before the later write to "file 3", so that step carries an outdated
    // identity into the run.
    ASSERT_EQ(files_.IdentifyMany(sources, found), code::kOk);
    for (std::size_t at = 0; at < found.size(); ++at) plan.steps[at].sourceFound = found[at];
    // One changed since it was listed stays.
    std::ofstream(tree_.Path(part + "/file 3")) << "written since";
    const std::size_t before = shell_.CommandsRun();
    const Journal journal = Run(plan, toTrash ? TrashKeeper() : Keeper{});
    // The check, then the trash or the delete: a command each for all of them.
    EXPECT_LE(shell_.CommandsRun() - before, 2u);
    for (const JournalEntry& entry : journal.entries) {
      SCOPED_TRACE(entry.step.name);
      if (entry.step.name == "file 3") {
        // One refused file must not hold back the others, which were checked in the same command.
        EXPECT_EQ(entry.fault, code::kChangedSinceListed);
        EXPECT_TRUE(std::filesystem::exists(entry.step.source.substr(10)));
        continue;
      }
      EXPECT_EQ(entry.result, StepResult::kDone) << entry.fault;
      EXPECT_FALSE(std::filesystem::exists(entry.step.source.substr(10)));
      if (toTrash) {
        // Reading each kept file and comparing it with its own name shows that the places came
        // back in the order of the steps, even after a name with a newline in it.
        EXPECT_EQ(Read(entry.keptAt.substr(10)), "bytes of " + entry.step.name);
      } else {
        EXPECT_TRUE(entry.keptAt.empty());
      }
    }
    // Without a trash nothing was kept, so there is nothing for undo to restore.
    if (!toTrash) continue;
    const Journal undone = Run(PlanUndo(journal), TrashKeeper());
    for (const JournalEntry& entry : undone.entries) {
      EXPECT_EQ(entry.result, StepResult::kDone) << entry.step.name << " " << entry.fault;
    }
    // The newline name has to survive the way back as well, where its place in the trash is read
    // from the journal.
    EXPECT_EQ(Read(tree_.Path(part + "/new\nline")), "bytes of new\nline");
  }
}

// A rename can't cross hosts, so the file is copied and its source is removed afterwards. Undo
// does the same in the other direction, again as a single step.
TEST_F(RemotePlanTest, AMoveAcrossHostsRemovesTheSourceOnceItArrivedAndUndoBringsItBack) {
  const std::string source = tree_.File("local/moved", "moving");
  Plan plan;
  plan.operation = "move";
  plan.steps = {StepOf(StepKind::kMove, source, Far(far_ + "/moved"))};
  const Journal journal = Run(plan, TrashKeeper());
  ASSERT_EQ(journal.entries[0].result, StepResult::kDone) << journal.entries[0].fault;
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(Read(far_ + "/moved"), "moving");

  const Journal undone = Run(PlanUndo(journal), TrashKeeper());
  // Ends the test on any other count, since entries[0] is read next.
  ASSERT_EQ(undone.entries.size(), 1u);
  EXPECT_EQ(undone.entries[0].result, StepResult::kDone) << undone.entries[0].fault;
  EXPECT_EQ(Read(source), "moving");
  EXPECT_FALSE(std::filesystem::exists(far_ + "/moved"));
}

TEST_F(RemotePlanTest, AMoveBetweenTwoSidesOfOneHostIsARenameThereAndACopyIsRefused) {
  const std::string moved = tree_.File("far/moved", "moving");
  const std::string copied = tree_.File("far/copied", "staying");
  const std::string other = tree_.Dir("other");
  Plan plan;
  plan.operation = "move";
  // Both steps have far paths at both ends. The host can rename the first by itself, but the copy
  // is refused with kBetweenTwoHosts, and that refusal doesn't undo or prevent the move.
  plan.steps = {StepOf(StepKind::kMove, Far(moved), Far(other + "/moved")),
                StepOf(StepKind::kCopyFile, Far(copied), Far(other + "/copied"))};
  const Journal journal = Run(plan, TrashKeeper());
  EXPECT_EQ(journal.entries[0].result, StepResult::kDone) << journal.entries[0].fault;
  // A rename keeps the inode while a copy would get a new one. The journal has to carry the number
  // the file now has, as undo checks against it.
  EXPECT_EQ(journal.entries[0].left.inode, StatusOf(other + "/moved").st_ino);
  EXPECT_FALSE(std::filesystem::exists(moved));
  EXPECT_EQ(journal.entries[1].fault, code::kBetweenTwoHosts);
  EXPECT_FALSE(std::filesystem::exists(other + "/copied"));

  const Journal undone = Run(PlanUndo(journal), TrashKeeper());
  // The refused copy left nothing behind, so the inverse plan holds only the move.
  ASSERT_EQ(undone.entries.size(), 1u);
  EXPECT_EQ(undone.entries[0].result, StepResult::kDone) << undone.entries[0].fault;
  EXPECT_EQ(Read(moved), "moving");
}

TEST_F(RemotePlanTest, UndoOfACopyToTheHostTakesTheCopyAwayOnlyWhileItIsTheCopy) {
  const std::string a = tree_.File("local/a", "a");
  const std::string b = tree_.File("local/b", "b");
  Plan plan;
  plan.operation = "copy";
  plan.steps = {StepOf(StepKind::kCopyFile, a, Far(far_ + "/a")),
                StepOf(StepKind::kCopyFile, b, Far(far_ + "/b"))};
  const Journal journal = Run(plan, TrashKeeper());
  ASSERT_EQ(journal.entries[1].result, StepResult::kDone);
  // Written after the journal noted what the copy left, so the file at the target is no longer the
  // one the journal describes.
  std::ofstream(far_ + "/b") << "changed there";
  const Journal undone = Run(PlanUndo(journal), TrashKeeper());
  ASSERT_EQ(undone.entries.size(), 2u);
  // The inverse plan goes newest first: b, then a.
  EXPECT_EQ(undone.entries[0].fault, code::kChangedSinceListed);
  EXPECT_EQ(undone.entries[1].result, StepResult::kDone);
  EXPECT_FALSE(std::filesystem::exists(far_ + "/a"));
  EXPECT_EQ(Read(far_ + "/b"), "changed there");
  // Taking the undo back does the copy again, and its journal says it redoes.
  EXPECT_FALSE(undone.redoes);
  // Undoing the undo reverses only what the undo really did, which here is the removal of "a".
  const Journal redone = Run(PlanUndo(undone), TrashKeeper());
  EXPECT_TRUE(redone.redoes);
  EXPECT_EQ(Read(far_ + "/a"), "a");
}

// The journal is held against the disk in both directions: an entry marked done must have its
// file, and a file that is there must have an entry marked done.
TEST_F(RemotePlanTest, AStopOrADroppedConnectionLeavesAJournalOfExactlyWhatArrived) {
  struct Case {
    const char* name;
    bool dropped;
    bool toHost;
  };
  // The connection dropped last: the fixture's server takes no more commands after it.
  for (const Case row : {Case{"stopped, to the host", false, true},
                         Case{"stopped, from the host", false, false},
                         Case{"dropped connection", true, true}}) {
    SCOPED_TRACE(row.name);
    const bool dropped = row.dropped;
    const std::string part = row.name;
    const std::string to = tree_.Dir(part + "/to");
    Plan plan;
    plan.operation = "copy";
    // 4 << 20 is 4 MiB, so the twelve files come to 48 MiB. That leaves plenty still to send when
    // the first one has arrived and the watch asks to stop.
    const std::string big(4 << 20, 'x');
    for (int i = 0; i < 12; ++i) {
      const std::string name = "big " + std::to_string(i);
      const std::string source = tree_.File(part + "/from/" + name, big);
      plan.steps.push_back(row.toHost
                               ? StepOf(StepKind::kCopyFile, source, Far(to + "/" + name))
                               : StepOf(StepKind::kCopyFile, Far(source), to + "/" + name));
    }
    // Comes after the loop, because StepOf needs the connection to identify the far targets.
    if (dropped) sshd_.EndMasters();
    // Stopped once the first file arrived (or at the first look, had none yet).
    const TransferWatch watch = [](const TransferProgress& progress) {
      // True while no entry is finished, so the transfer goes on; the first finished entry turns
      // it false and stops the run. How many files arrive before the stop takes effect is not
      // fixed, so the checks below count them.
      return progress.entriesDone == 0;
    };
    const Journal journal = Run(plan, {}, dropped ? TransferWatch{} : watch);
    std::size_t arrived = 0;
    for (const JournalEntry& entry : journal.entries) {
      const std::string target =
          row.toHost ? entry.step.target.substr(10) : entry.step.target;
      const bool there = std::filesystem::exists(target);
      EXPECT_EQ(entry.result == StepResult::kDone, there) << entry.step.name;
      if (there) {
        ++arrived;
        // A file cut off half way must never appear under its final name, so whatever is there has
        // to be whole.
        EXPECT_EQ(std::filesystem::file_size(target), big.size());
      }
    }
    // No temporary file stays behind.
    std::size_t listed = 0;
    // The iterator also returns names that begin with a dot, so a hidden partial file would make
    // listed larger than arrived.
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(to)) ++listed;
    EXPECT_EQ(listed, arrived);
    if (dropped) {
      // The connection was ended before the run, so nothing can have arrived, and the first entry
      // has to name the lost connection as its fault.
      EXPECT_EQ(arrived, 0u);
      EXPECT_EQ(journal.entries[0].fault, code::kConnectionLost);
    } else {
      EXPECT_TRUE(journal.stopped);
    }
  }
}

}  // namespace
}  // namespace sidewise::testing
