/*
 * Compares listings and name operations made over ssh with what local access gives for the same
 * tree, using a private ssh server on this machine. The fixture fills a temporary tree; a test
 * then builds a RemoteShell from the server's command words, RemoteFiles on that shell and, where
 * both sides matter, RoutingFiles, which picks the side by the "localhost:" prefix. Helpers
 * flatten what comes back into maps from name to text, so two listings compare in one check
 * whatever their order. The parser of the listing is also fed by hand, without a server.
 */
#include "platform/posix/remote_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "dirmodel/read_tree.h"
#include "platform/find_listing.h"
#include "platform/side_routing.h"
#include "tests/fakes/temp_tree.h"
#include "tests/support/private_sshd.h"

namespace sidewise::testing {
namespace {

// Names a listing must bring back exact: spaces, quotes, a newline, a tab,
// bytes that are no UTF-8, a leading "-" and a leading ".".
const std::vector<std::string> kHostileNames = {
    "two words", "it's", "say \"hi\"", "new\nline", "tab\there", "\xff\xfe latin",
    "-rf", ".hidden", "$(touch pwned)", "plain.txt"};

// A tree with every kind the listing tells apart.
// It is made in "top" of the temporary tree, so that its ".." is no directory
// that the connection's own files change.
void FillTree(const TempTree& tree) {
  // Each file holds its own name, so its size is the byte length of that name: 3 for "-rf".
  for (const std::string& name : kHostileNames) tree.File("top/" + name, name + name);
  tree.File("top/sub/deeper/file", "12345");
  tree.File("top/sub/-x y", "");
  // The link texts are relative and resolve from top: one leads to a file, one to a directory, one
  // to nothing. A failed ASSERT leaves only this function, but since SetUp calls it, googletest
  // then skips the test body.
  ASSERT_EQ(symlink("plain.txt", tree.Path("top/link to file").c_str()), 0);
  ASSERT_EQ(symlink("sub", tree.Path("top/link to dir").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", tree.Path("top/dangling").c_str()), 0);
  tree.File("top/read only", "r");
  ASSERT_EQ(chmod(tree.Path("top/read only").c_str(), 0444), 0);
  // A time with its nanoseconds, to the last digit.
  const timespec times[2] = {{1'600'000'000, 123'456'789}, {1'600'000'000, 123'456'789}};
  ASSERT_EQ(utimensat(AT_FDCWD, tree.Path("top/plain.txt").c_str(), times, 0), 0);
}

// The name is left out because it is the key of the maps. "yes:" before the link text keeps a link
// with an empty text apart from "no".
std::string Describe(const FoundEntry& e) {
  return "size=" + std::to_string(e.size) + " time=" + std::to_string(e.stamp) + "." +
         std::to_string(e.nanoseconds) + " attr=" + std::to_string(e.attr) +
         " inode=" + std::to_string(e.inode) + " device=" + std::to_string(e.device) +
         " link=" + (e.link ? "yes:" + e.linkText : std::string("no"));
}

// FindFirst already fills the first entry, hence the do loop. The code is that of FindFirst alone;
// whatever ends the later steps is not reported.
std::map<std::string, std::string> Searched(Files& files, const std::string& pattern,
                                            MessageCode& code) {
  std::map<std::string, std::string> entries;
  FoundEntry found;
  std::unique_ptr<DirectorySearch> search;
  code = files.FindFirst(pattern, attr::kAll, found, search);
  if (code != code::kOk) return entries;
  do {
    entries[found.name] = Describe(found);
  } while (search->Next(found) == code::kOk);
  return entries;
}

// Copies each slot, counted from 1, back into a FoundEntry, so that a tree is described in the
// same form as a search. A link without a kept text makes at() throw, which fails the test.
std::map<std::string, std::string> TreeRead(Files& files, const std::string& pattern,
                                            MessageCode& code) {
  DirList list;
  list.path = pattern;
  std::atomic<std::size_t> entries{0};
  const ReadResult result = ReadTree(files, list, entries);
  code = result.code;
  std::map<std::string, std::string> read;
  for (Slot s = 1; s <= result.count; ++s) {
    FoundEntry e;
    const DirEntry& entry = list[s];
    e.size = entry.size;
    e.stamp = entry.stamp;
    e.nanoseconds = entry.nanoseconds;
    e.attr = entry.attr;
    e.inode = entry.inode;
    e.device = entry.device;
    e.link = entry.link;
    if (entry.link) e.linkText = list.linkTexts.at(std::string(entry.name));
    read[std::string(entry.name)] = Describe(e);
  }
  return read;
}

class RemoteFilesTest : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here, so without a server neither the tree is filled nor a test body
  // run.
  void SetUp() override {
    if (!sshd_.Skipped().empty()) GTEST_SKIP() << sshd_.Skipped();
    FillTree(tree_);
  }

  PrivateSshd sshd_;
  TempTree tree_;
  PosixFiles local_;
};

TEST_F(RemoteFilesTest, ADirectoryAndATreeListAsTheLocalReadingListsThem) {
  RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
  RemoteFiles remote(shell);
  RoutingFiles files(local_, remote);
  MessageCode localCode = 1;
  MessageCode remoteCode = 1;
  const std::string top = tree_.Path("top");
  const auto localDirectory = Searched(local_, top + "/*.*", localCode);
  const auto remoteDirectory = Searched(files, "localhost:" + top + "/*.*", remoteCode);
  EXPECT_EQ(localCode, code::kOk);
  EXPECT_EQ(remoteCode, code::kOk);
  EXPECT_EQ(remoteDirectory, localDirectory);
  // Two empty maps would be equal too, so the local listing must be seen to hold real entries.
  EXPECT_TRUE(localDirectory.contains("..") && localDirectory.contains("new\nline"));

  // Taken after the directory search, so that the difference below counts only the tree reading
  // and the question for free bytes.
  const std::size_t before = shell.CommandsRun();
  const auto localTree = TreeRead(local_, top + "/*.*", localCode);
  const auto remoteTree = TreeRead(files, "localhost:" + top + "/*.*", remoteCode);
  EXPECT_EQ(remoteCode, code::kOk);
  EXPECT_EQ(remoteTree, localTree);
  EXPECT_TRUE(localTree.contains("sub/deeper/file"));
  // The whole tree is one command on the host, not one for each directory,
  // and it tells the bytes free as well.
  EXPECT_GT(files.FreeBytes("localhost:" + top + "/"), 0);
  EXPECT_EQ(shell.CommandsRun() - before, 1u);
}

TEST_F(RemoteFilesTest, FaultsOfTheHostHaveTheirOwnMessages) {
  RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
  RemoteFiles remote(shell);
  MessageCode code = 0;
  (void)Searched(remote, "nofind:" + tree_.Path() + "/*.*", code);
  EXPECT_EQ(code, code::kHostNeedsGnuFind);
  (void)Searched(remote, "localhost:" + tree_.Path() + "/missing/*.*", code);
  EXPECT_EQ(code, code::kPathNotFound);
  (void)Searched(remote, "unknown-host.invalid:/x/*.*", code);
  // The top-level domain "invalid" is reserved and never resolves, so this needs no real host that
  // is down.
  EXPECT_EQ(code, code::kCannotConnect);
  EXPECT_GT(remote.FreeBytes("localhost:" + tree_.Path() + "/"), 0);

  (void)Searched(remote, "localhost:" + tree_.Path() + "/*.*", code);
  // The listing must succeed first: only a connection that once stood can be lost, and the same
  // request is repeated after the masters end.
  ASSERT_EQ(code, code::kOk);
  sshd_.EndMasters();
  (void)Searched(remote, "localhost:" + tree_.Path() + "/*.*", code);
  EXPECT_EQ(code, code::kConnectionLost);
}

TEST_F(RemoteFilesTest, OpeningAFileIsRefusedAndARemoteNameIsNeverMadeHere) {
  RemoteShell shell(RemoteShellWords(sshd_.Rsh()));
  RemoteFiles remote(shell);
  RoutingFiles files(local_, remote);
  // "host:/x" is a valid local relative name: it must never be made here.
  const std::string cwd = std::filesystem::current_path();
  // A remote name taken for a local one would now create "localhost:" inside the tree, where it is
  // looked for below. The directory belongs to the whole process, so the checks up to its
  // restoring are EXPECTs, which do not leave the test early.
  std::filesystem::current_path(tree_.Path());
  const std::string path = "localhost:" + tree_.Path() + "/made";
  std::unique_ptr<OpenFile> file;
  std::string made;
  EXPECT_EQ(files.CreateNew(path, file), code::kNotOnRemoteSide);
  EXPECT_EQ(files.OpenForReading("localhost:" + tree_.Path() + "/top/plain.txt", file),
            code::kNotOnRemoteSide);
  EXPECT_EQ(files.CreateTemporary("localhost:" + tree_.Path() + "/", made, file),
            code::kNotOnRemoteSide);
  // The steps on names run on the host (here the same machine), never on a local name.
  EXPECT_EQ(files.MakeDirectory(path), code::kOk);
  EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("made")));
  EXPECT_EQ(files.DeleteFile("localhost:" + tree_.Path() + "/plain.txt"), code::kFileNotFound);
  // The source is local and the target remote, so the rename is refused although both lie on one
  // disk here; the source must still exist at the end.
  EXPECT_EQ(files.RenameNoReplace(tree_.Path() + "/top/plain.txt", path), code::kNotSameDevice);
  // Both names reach the same root on this machine, yet paths of different sides never count as
  // one directory.
  EXPECT_FALSE(files.SameDirectory("localhost:/", "/"));
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("localhost:")));
  EXPECT_TRUE(std::filesystem::exists(tree_.Path("top/plain.txt")));
}

// A listing cut anywhere (one byte at a time) reads as one given whole.
TEST(FindListing, RecordsCutAnywhereReadAsWholeOnes) {
  // Three records of nine fields, each field ended by a NUL, since a name may hold a newline but
  // no NUL. An empty field is a lone NUL and still counts.
  std::string bytes;
  for (const char* field : {"f", "f", "12", "1600000000.1234567890", "644", "5", "7", "",
                            "/d/new\nline", "l", "d", "3", "-5.5000000000", "777", "5", "8",
                            "sub", "/d/.link", "d", "d", "0", "1.0", "555", "5", "9", "",
                            "/d/sub"}) {
    bytes.append(field);
    bytes.push_back('\0');
  }
  FindListing listing("/d/");
  std::vector<std::string> read;
  for (const char byte : bytes) {
    ASSERT_TRUE(listing.Feed(std::string_view(&byte, 1), [&](const FoundEntry& e) {
      read.push_back(e.name + " " + Describe(e));
      return true;
    }));
  }
  EXPECT_TRUE(listing.Whole());
  // The tenth digit of the fraction is dropped: 1234567890 becomes 123456789 nanoseconds. The link
  // has 16 for its directory target and 2 for its leading dot, 18 in all; mode 555 without a write
  // bit gives 16 + 1 = 17.
  EXPECT_EQ(read, (std::vector<std::string>{
                      "new\nline size=12 time=1600000000.123456789 attr=32 inode=7 device=5 link=no",
                      ".link size=3 time=-5.500000000 attr=18 inode=8 device=5 link=yes:sub",
                      "sub size=0 time=1.0 attr=17 inode=9 device=5 link=no"}));
  FindListing garbled("/d/");
  // Three filled and six empty fields make one full record. The callback returns true, so the
  // refusal can come only from the bytes.
  EXPECT_FALSE(garbled.Feed(std::string("x\0y\0z\0", 6) + std::string(6, '\0'),
                            [](const FoundEntry&) { return true; }));
  EXPECT_TRUE(garbled.Garbled());
}

}  // namespace
}  // namespace sidewise::testing
