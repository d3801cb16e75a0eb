/*
 * Checks SHA-256 checksums of many files at a time, from pure text handling up to commands run
 * over a real ssh connection. The first tests cover splitting a list of paths into shell commands,
 * reading the records that come back and turning complaints into message codes. The fixture then
 * reaches one set of files both directly and through localhost, so the local sums serve as the
 * expected remote ones. Its tests are skipped when the private sshd reports a reason, and the last
 * one cuts the connection only after the steps that need it.
 */
#include "platform/posix/remote_checksums.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "platform/posix/remote_files.h"
#include "platform/side_routing.h"
#include "tests/fakes/temp_tree.h"
#include "tests/support/private_sshd.h"

namespace sidewise::testing {
namespace {

// The SHA-256 digests of no bytes and of the three bytes "abc" are written out, so the results are
// held against fixed values and not only against each other.
constexpr const char* kEmptyDigest =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr const char* kAbcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Names that must come back exact: spaces, quotes, a newline, a backslash,
// bytes that are no UTF-8, a leading "-" and what a shell would run.
const std::vector<std::string> kHostileNames = {
    "two words", "it's", "say \"hi\"", "new\nline", "back\\slash", "\xff\xfe latin",
    "-rf", "$(touch pwned)", "star *"};

std::string Describe(const FileChecksum& sum) {
  // Tested first, because failure and digest have a meaning only once the entry is done.
  if (!sum.done) return "undone";
  return sum.failure != code::kOk ? "failure " + std::to_string(sum.failure) : sum.digest;
}

std::vector<std::string> Described(const std::vector<FileChecksum>& sums) {
  std::vector<std::string> described;
  for (const FileChecksum& sum : sums) described.push_back(Describe(sum));
  return described;
}

TEST(ChecksumBatches, ALongListIsSplitUnderTheLimitWithEveryNameOnceInOrder) {
  std::vector<std::string> paths;
  for (int round = 0; round < 20; ++round) {
    for (const std::string& name : kHostileNames) paths.push_back("/d/" + name);
  }
  // At 503 characters this path cannot fit the limit of 300, so it must get a command to itself
  // instead of being dropped or cut.
  paths.push_back("/d/" + std::string(500, 'x'));  // longer than the limit alone
  paths.push_back("/d/last");
  constexpr std::size_t kLimit = 300;
  const std::vector<ChecksumBatch> batches = ChecksumBatches(paths, kLimit);
  ASSERT_GT(batches.size(), 5u);
  std::size_t next = 0;
  for (const ChecksumBatch& batch : batches) {
    SCOPED_TRACE(batch.first);
    // Batches must join without gap or overlap: each starts at the sum of the counts before it.
    EXPECT_EQ(batch.first, next);
    ASSERT_GT(batch.count, 0u);
    // The limit binds only batches of several names, since a single long path may exceed it.
    if (batch.count > 1) {
      EXPECT_LE(batch.command.size(), kLimit);
    }
    // Each name once, as the shell is given it.
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
      EXPECT_NE(batch.command.find(" " + QuotedForShell(paths[i])), std::string::npos);
    }
    next += batch.count;
  }
  EXPECT_EQ(next, paths.size());
  EXPECT_EQ(ChecksumBatches({}, kLimit).size(), 0u);
  // Under the default limit the same 182 paths fit into one command.
  EXPECT_EQ(ChecksumBatches(paths, kChecksumCommandBytes).size(), 1u);
}

TEST(ChecksumRecords, RecordsCutAnywhereReadAsWholeOnesAndOthersAreRefused) {
  // A record is 64 hex digits, a space, a space or an asterisk, the name and a NUL. The NUL is
  // added as a char because inside a literal it would end the string.
  const std::string bytes = std::string(kAbcDigest) + "  new\nline\\ \xff" + '\0' +
                            kEmptyDigest + " *-rf" + '\0';
  ChecksumRecords records;
  std::vector<std::string> read;
  // Feeding single bytes puts a cut at every possible place, including inside the digest and
  // between the separators.
  for (const char byte : bytes) {
    ASSERT_TRUE(records.Feed(std::string_view(&byte, 1), [&](std::string_view digest,
                                                             std::string_view name) {
      read.push_back(std::string(digest.substr(0, 6)) + " " + std::string(name));
    }));
  }
  // After the closing NUL no partial record may be left over.
  EXPECT_TRUE(records.Whole());
  EXPECT_EQ(read, (std::vector<std::string>{"ba7816 new\nline\\ \xff", "e3b0c4 -rf"}));

  // Three ways to be no record: a digest that is too short, 64 characters that are not hex digits,
  // and a name without separators after the digest.
  for (const std::string& garbled :
       {std::string("ba7816bf  short") + '\0', std::string(64, 'G') + "  name" + '\0',
        std::string(kAbcDigest) + "name" + '\0'}) {
    SCOPED_TRACE(garbled);
    ChecksumRecords other;
    EXPECT_FALSE(other.Feed(garbled, [](std::string_view, std::string_view) {}));
  }
}

TEST(ChecksumRecords, EachComplaintHasItsCode) {
  // The reason at the end of the line decides the code, whether or not the name is quoted. A
  // directory counts as access denied, the same code the local side gives below.
  const struct {
    const char* line;
    MessageCode code;
  } kCases[] = {
      {"sha256sum: '/d/two words': No such file or directory", code::kFileNotFound},
      {"sha256sum: /d/x: Permission denied", code::kAccessDenied},
      {"sha256sum: /d/sub: Is a directory", code::kAccessDenied},
      {"sha256sum: /d/x: Input/output error", code::kReadError},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(CodeOfChecksumComplaint(row.line), row.code);
  }
}

class ChecksumsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sshd_.Skipped().empty()) GTEST_SKIP() << sshd_.Skipped();
    // Each file holds its own name twice, so the contents differ and a digest given to the wrong
    // path shows up.
    for (const std::string& name : kHostileNames) paths_.push_back(tree_.File(name, name + name));
    paths_.push_back(tree_.File("abc", "abc"));
    paths_.push_back(tree_.File("empty", ""));
    // Only the path is made, not the file. The order of these four after the hostile names
    // matters, because the tests find them by index.
    paths_.push_back(tree_.Path("gone"));
    paths_.push_back(tree_.Dir("a directory"));
    for (const std::string& path : paths_) remotePaths_.push_back("localhost:" + path);
  }

  PrivateSshd sshd_;
  TempTree tree_;
  PosixFiles local_;
  std::vector<std::string> paths_;
  std::vector<std::string> remotePaths_;
};

TEST_F(ChecksumsTest, LocalAndRemoteDigestsAreTheKnownOnesWithOneCommandABatch) {
  std::vector<FileChecksum> localSums;
  // The call as a whole succeeds although two paths fail; their failures stand in their own
  // entries.
  ASSERT_EQ(local_.Checksums(paths_, localSums, {}), code::kOk);
  const std::vector<std::string> local = Described(localSums);
  ASSERT_EQ(local.size(), paths_.size());
  // With nine hostile names this is 9, so 10 is the empty file, 11 the missing one and 12 the
  // directory.
  const std::size_t abc = kHostileNames.size();
  EXPECT_EQ(local[abc], kAbcDigest);
  EXPECT_EQ(local[abc + 1], kEmptyDigest);
  EXPECT_EQ(local[abc + 2], "failure " + std::to_string(code::kFileNotFound));
  EXPECT_EQ(local[abc + 3], "failure " + std::to_string(code::kAccessDenied));

  RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
  constexpr std::size_t kLimit = 400;  // a few names a command
  RemoteFiles remote(shell, kLimit);
  RoutingFiles files(local_, remote);
  ASSERT_TRUE(shell.Connect("localhost", false).empty());
  // Counted from the paths without their host prefix, as the host's own command names them.
  const std::size_t batches = ChecksumBatches(paths_, kLimit).size();
  ASSERT_GT(batches, 1u);
  // Read after connecting, so that only the commands of the checksum call are counted.
  const std::size_t before = shell.CommandsRun();
  std::vector<FileChecksum> remoteSums;
  std::vector<std::size_t> heard;
  ASSERT_EQ(files.Checksums(remotePaths_, remoteSums,
                            {[&](std::size_t index) { heard.push_back(index); }, nullptr}),
            code::kOk);
  EXPECT_EQ(Described(remoteSums), local);
  EXPECT_EQ(shell.CommandsRun() - before, batches);
  // Progress is reported for failed paths too, not only for those with a digest.
  EXPECT_EQ(heard.size(), paths_.size());

  // Local and remote paths in one call: each digest in the place of its path.
  std::vector<FileChecksum> mixed;
  // The local path sits between two remote ones, so results merely appended side by side would
  // come out in the wrong order.
  ASSERT_EQ(files.Checksums({remotePaths_[abc], paths_[abc + 1], remotePaths_[abc + 2]}, mixed, {}),
            code::kOk);
  EXPECT_EQ(Described(mixed),
            (std::vector<std::string>{kAbcDigest, kEmptyDigest,
                                      "failure " + std::to_string(code::kFileNotFound)}));
  EXPECT_TRUE(files.ComparesByChecksums(remotePaths_[0]));
  EXPECT_FALSE(files.ComparesByChecksums(paths_[0]));
}

TEST_F(ChecksumsTest, AMissingSha256sumAStopAndALostConnectionAreTold) {
  RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
  RemoteFiles remote(shell, 200);
  std::vector<FileChecksum> sums;
  std::vector<std::string> onNoSum;
  for (const std::string& path : paths_) onNoSum.push_back("nofind:" + path);
  EXPECT_EQ(remote.Checksums(onNoSum, sums, {}), code::kHostNeedsSha256sum);
  // Even when the call fails, the result has one entry for each path, and none of them claims a
  // digest.
  EXPECT_EQ(Described(sums), std::vector<std::string>(paths_.size(), "undone"));

  // A stop asked once the first digest is in: no further command starts.
  const std::size_t before = shell.CommandsRun();
  bool stop = false;
  // The progress callback sets the flag and the stop callback reads it. A stop is no error: the
  // call returns kOk, and the caller recognises it by the undone entries.
  EXPECT_EQ(remote.Checksums(remotePaths_, sums,
                             {[&](std::size_t) { stop = true; }, [&] { return stop; }}),
            code::kOk);
  EXPECT_EQ(shell.CommandsRun() - before, 1u);
  std::vector<FileChecksum> localSums;
  ASSERT_EQ(local_.Checksums(paths_, localSums, {}), code::kOk);
  EXPECT_EQ(Describe(sums.front()), Describe(localSums.front()));
  EXPECT_EQ(Describe(sums.back()), "undone");

  // A stop asked while the host is still hashing a large file (1 GiB, sparse)
  // ends its command there.
  const std::string large = tree_.File("large");
  // Growing the file with truncate writes no data, so it takes almost no disk space but still has
  // to be hashed in full.
  ASSERT_EQ(truncate(large.c_str(), std::int64_t{1} << 30), 0);
  int asked = 0;
  // The first question is answered no and the second yes, so the stop does not come at the very
  // first chance.
  EXPECT_EQ(remote.Checksums({"localhost:" + large}, sums, {nullptr, [&] { return ++asked > 1; }}),
            code::kOk);
  EXPECT_EQ(Describe(sums.front()), "undone");

  // The steps above need the connection, so it is ended only here.
  sshd_.EndMasters();
  EXPECT_EQ(remote.Checksums(remotePaths_, sums, {}), code::kConnectionLost);
  EXPECT_EQ(Describe(sums.front()), "undone");
  // Names under .invalid are reserved and never resolve. A host that was never reached gets a
  // different code from a connection that broke.
  EXPECT_EQ(remote.Checksums({"unknown-host.invalid:/x"}, sums, {}), code::kCannotConnect);
}

}  // namespace
}  // namespace sidewise::testing
