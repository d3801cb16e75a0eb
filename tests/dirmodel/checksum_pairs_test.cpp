// Pairs with a side on another host, compared by checksums made where the
// files are, against the byte-for-byte comparison of the same trees read
// locally.

#include "dirmodel/checksum_pairs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dirmodel/compare_pairs.h"
#include "dirmodel/orders.h"
#include "dirmodel/read_tree.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/remote_files.h"
#include "platform/side_routing.h"
#include "tests/fakes/temp_tree.h"
#include "tests/support/private_sshd.h"

namespace sidewise {
namespace {

using testing::PrivateSshd;
using testing::TempTree;

// A tree read whole, sorted and linked by name.
DirList ReadWhole(Files& files, const std::string& path) {
  DirList list;
  list.path = path;
  std::atomic<std::size_t> entries{0};
  const ReadResult read = ReadTree(files, list, entries);
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_EQ(read.code, code::kOk) << path;
  SortEntries(list, 1, read.count, SortKey::kName);
  LinkInOrder(list, read.count);
  list.count = read.count;
  return list;
}

// Puts the side and the failure code into the text, so that comparing two maps of these strings
// also compares why a pair could not be read. A pair with no kept result becomes "unknown" rather
// than dropping out.
std::string Verdict(const ContentsResult* result) {
  if (result == nullptr) return "unknown";
  switch (result->verdict) {
    case ContentsVerdict::kSame: return "same";
    case ContentsVerdict::kDiffer: return "differ";
    case ContentsVerdict::kUnreadable:
      return std::string(result->unreadable == Side::kLeft ? "left" : "right") + " unreadable " +
             std::to_string(result->failure);
    case ContentsVerdict::kStopped: return "stopped";
  }
  return "?";
}

// The verdict kept for each pair of two files, by name.
std::map<std::string, std::string> Verdicts(const DirList& left, const DirList& right,
                                            const PairComparisons& results) {
  std::map<std::string, std::string> verdicts;
  // Asked with empty results on purpose: PairsToCompare leaves out pairs already judged, so
  // passing `results` would hide just the verdicts wanted here.
  for (const auto& [l, r] : PairsToCompare(left, right, PairComparisons{})) {
    verdicts[std::string(left[l].name)] = Verdict(results.Find(left, right, l, r));
  }
  return verdicts;
}

// Both trees lie on the local disk, and the private server reaches the same files as "localhost:".
// That lets one tree be read locally for the expected verdicts and remotely for the tested ones.
class ChecksumPairsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sshd_.Skipped().empty()) GTEST_SKIP() << sshd_.Skipped();
    // Names with a newline, blanks and quotes have to survive the trip through a remote command
    // line and its output. The 40 small files give the stop test enough batches to be cut short.
    for (const char* side : {"left/", "right/"}) {
      tree_.File(std::string(side) + "same.txt", "same contents");
      tree_.File(std::string(side) + "new\nline 'q'", "alike");
      tree_.File(std::string(side) + "sub/deeper/same", "deep");
      tree_.File(std::string(side) + "gone", "12345");
      for (int i = 0; i < 40; ++i) {
        tree_.File(std::string(side) + "many/file " + std::to_string(i), std::to_string(i));
      }
    }
    // The differing files have equal lengths, so that their sizes cannot settle the verdict and
    // the contents must be looked at.
    tree_.File("left/differ.txt", "aaaa");
    tree_.File("right/differ.txt", "aaab");
    tree_.File("left/sub/deeper/differ", "first");
    tree_.File("right/sub/deeper/differ", "fir5t");
    ASSERT_EQ(symlink("same.txt", tree_.Path("left/link").c_str()), 0);
    ASSERT_EQ(symlink("same.txt", tree_.Path("right/link").c_str()), 0);
    // The link texts name no file in the tree, so a comparison that followed the links would find
    // nothing to read. Only the texts can tell these two apart.
    ASSERT_EQ(symlink("aaaa", tree_.Path("left/link2").c_str()), 0);
    ASSERT_EQ(symlink("aaab", tree_.Path("right/link2").c_str()), 0);
  }

  // Lists both sides, the right one as `right` names it, then takes "gone"
  // away on the right (where the host has it).
  void ReadSides(Files& files, const std::string& left, const std::string& right) {
    left_ = ReadWhole(files, left);
    right_ = ReadWhole(files, right);
    // Only after both lists are read: they must still hold "gone" so that it forms a pair whose
    // right file then fails to open. A test that calls this again has to put the file back first.
    std::filesystem::remove(tree_.Path("right/gone"));
  }

  PrivateSshd sshd_;
  TempTree tree_;
  PosixFiles local_;
  DirList left_;
  DirList right_;
};

TEST_F(ChecksumPairsTest, EveryPairGetsTheVerdictOfTheLocalComparisonWithOneCommandASide) {
  ReadSides(local_, tree_.Path("left") + "/*.*", tree_.Path("right") + "/*.*");
  PairComparisons localResults;
  const PairsOutcome localOutcome = CompareAllPairs(local_, left_, right_, localResults);
  const std::map<std::string, std::string> expected = Verdicts(left_, right_, localResults);
  // Spot checks on the reference itself, so that a local run that went wrong cannot pass by
  // agreeing with an equally wrong remote run.
  ASSERT_EQ(expected.at("differ.txt"), "differ");
  ASSERT_EQ(expected.at("link2"), "differ");
  ASSERT_EQ(expected.at("gone"), "right unreadable " + std::to_string(code::kFileNotFound));
  tree_.File("right/gone", "12345");

  const struct {
    const char* name;
    bool leftRemote;
    std::size_t commands;
  } kCases[] = {{"local left, remote right", false, 1}, {"both remote", true, 2}};
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
    RemoteFiles remote(shell);
    RoutingFiles files(local_, remote);
    // The host in front of the path is what sends a side to the remote files; a bare path stays
    // local.
    const std::string host = "localhost:";
    ReadSides(files, (row.leftRemote ? host : "") + tree_.Path("left") + "/*.*",
              host + tree_.Path("right") + "/*.*");
    PairComparisons results;
    // Counted from after the listing, since reading a remote tree runs commands of its own.
    const std::size_t before = shell.CommandsRun();
    std::vector<PairsProgress> heard;
    const PairsOutcome outcome = CompareAllPairs(
        files, left_, right_, results, {[&](const PairsProgress& p) { heard.push_back(p); }, {}});
    // One command of digests for each remote side, however many files.
    EXPECT_EQ(shell.CommandsRun() - before, row.commands);
    EXPECT_EQ(Verdicts(left_, right_, results), expected);
    EXPECT_EQ(outcome.counts, localOutcome.counts);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.failure, code::kOk);
    ASSERT_FALSE(heard.empty());
    // The last progress report has to carry the final counts, or a display fed by it would end
    // short of the total.
    EXPECT_EQ(heard.back(), outcome.counts);
    tree_.File("right/gone", "12345");
  }
}

TEST_F(ChecksumPairsTest, OnePairIsJudgedByItsChecksumsAndLinksByTheirTexts) {
  RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
  RemoteFiles remote(shell);
  RoutingFiles files(local_, remote);
  ReadSides(files, tree_.Path("left") + "/*.*", "localhost:" + tree_.Path("right") + "/*.*");
  ContentsComparer comparer(files);
  PairComparisons results;
  std::map<std::string, ContentsResult> got;
  // The pairs are picked while `results` is still empty; ComparePair then adds each verdict to it,
  // which the size check at the end confirms.
  for (const auto& [l, r] : PairsToCompare(left_, right_, results)) {
    const std::string name(left_[l].name);
    if (name == "same.txt" || name == "differ.txt" || name == "gone" || name == "link2") {
      got[name] = ComparePair(comparer, left_, right_, l, r, results);
    }
  }
  // Checked first, because operator[] on the map below would quietly create a default result for a
  // missing name.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got["same.txt"].verdict, ContentsVerdict::kSame);
  EXPECT_TRUE(got["same.txt"].byChecksum);
  EXPECT_EQ(got["differ.txt"].verdict, ContentsVerdict::kDiffer);
  EXPECT_TRUE(got["differ.txt"].byChecksum);
  // Digests tell that files differ but not where, so the position stays 0 although "aaaa" and
  // "aaab" part at the last byte. The links with the same two texts do give a place, counted from
  // 1: 4.
  EXPECT_EQ(got["differ.txt"].differAt, 0);
  EXPECT_EQ(Verdict(&got["gone"]), "right unreadable " + std::to_string(code::kFileNotFound));
  // Two links by the texts the lists hold, with no command on the host.
  EXPECT_EQ(got["link2"].verdict, ContentsVerdict::kDiffer);
  EXPECT_FALSE(got["link2"].byChecksum);
  EXPECT_EQ(got["link2"].differAt, 4);
  EXPECT_EQ(results.Size(), 4u);
}

TEST_F(ChecksumPairsTest, AStopKeepsThePairsDoneAndAHostWithoutSha256sumIsTold) {
  RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
  // A command for every few files, so that the stop comes between commands.
  RemoteFiles remote(shell, 150);
  RoutingFiles files(local_, remote);
  ReadSides(files, tree_.Path("left") + "/*.*", "localhost:" + tree_.Path("right") + "/*.*");
  std::vector<std::string> rightPaths;
  // Rebuilds the list of right-hand paths to learn how many commands a full run would need with
  // the same limit of 150.
  for (const auto& [l, r] : PairsToCompare(left_, right_, PairComparisons{})) {
    rightPaths.push_back(tree_.Path("right/") + std::string(right_[r].name));
  }
  const std::size_t batches = ChecksumBatches(rightPaths, 150).size();
  ASSERT_GT(batches, 10u);
  PairComparisons results;
  const std::size_t before = shell.CommandsRun();
  // The stop is answered yes from the first time it is asked, so fewer commands than batches may
  // run.
  const PairsOutcome outcome = CompareAllPairs(files, left_, right_, results, {{}, [] { return true; }});
  EXPECT_TRUE(outcome.stopped);
  EXPECT_LT(shell.CommandsRun() - before, batches);
  EXPECT_EQ(static_cast<std::int64_t>(results.Size()), outcome.counts.pairsDone);
  // What was kept is right: a later run takes only the pairs left.
  RemoteFiles wholeBatches(shell);
  RoutingFiles rested(local_, wholeBatches);
  // The same results go in again, so the pairs kept before the stop are not compared twice and the
  // new total is smaller by exactly that number.
  const PairsOutcome rest = CompareAllPairs(rested, left_, right_, results);
  EXPECT_EQ(rest.counts.pairsTotal, outcome.counts.pairsTotal - outcome.counts.pairsDone);
  // Three over both runs, however the stop split them: "differ.txt", "sub/deeper/differ" and
  // "link2". "gone" counts as unreadable, not as differing.
  EXPECT_EQ(rest.counts.differ + outcome.counts.differ, 3);

  // The host "nofind" has no sha256sum that takes -z: every pair it holds is
  // unreadable, and the run says why.
  DirList onNoSum = right_;
  onNoSum.path = "nofind:" + tree_.Path("right") + "/*.*";
  PairComparisons none;
  const PairsOutcome failed = CompareAllPairs(files, left_, onNoSum, none);
  EXPECT_EQ(failed.failure, code::kHostNeedsSha256sum);
  EXPECT_EQ(failed.counts.unreadable + 2, failed.counts.pairsTotal);  // but the two links
}

}  // namespace
}  // namespace sidewise
