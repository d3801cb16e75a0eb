/*
 * Runs the directory reading against real directories made in a temporary tree and compares the
 * result with how each entry was made, and in places with what lstat or Lookup says of it. Most
 * tests fill a DirList through ReadDirectory, with the search pattern set as the list's path
 * beforehand. The others drive a search by hand: FindFirst gives the first entry along with the
 * search object, and Next gives one more per call until its code is no longer kOk. Entries of a
 * list sit in slots from 1 to result.count, in no order the tests rely on, so they are looked up
 * by name.
 */
#include "dirmodel/read_directory.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "platform/posix/posix_files.h"
#include "tests/fakes/child_process.h"
#include "tests/fakes/list_builder.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

using testing::TempTree;
namespace fs = std::filesystem;

// Sets the last-write time of a path (not following a link) to a local time;
// returns it in seconds since the epoch.
std::int64_t SetLocalTime(const std::string& path, int year, int month, int day, int hour,
                          int minute, int second) {
  const std::int64_t seconds = testing::Stamp(year, month, day, hour, minute, second);
  // utimensat takes the access time first and the last-write time second; UTIME_OMIT leaves the
  // access time as it is. The nanoseconds are 0, so the returned whole seconds are the exact time
  // set.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<std::time_t>(seconds), 0}};
  EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  return seconds;
}

// Gathers a whole search into a map by name. The code of FindFirst goes out through first, so a
// caller can tell why the map is empty; after any code but kOk the search object is not touched. A
// name that comes twice is reported here, since the map alone would hide it.
std::map<std::string, FoundEntry> ReadAll(Files& files, const std::string& pattern,
                                          std::uint8_t mask, MessageCode& first) {
  std::map<std::string, FoundEntry> found;
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  first = files.FindFirst(pattern, mask, entry, search);
  if (first != code::kOk) return found;
  // FindFirst has already filled entry, so it is stored before Next is called; asking Next first
  // would lose one entry.
  do {
    EXPECT_EQ(found.count(entry.name), 0u) << "listed twice: " << entry.name;
    found[entry.name] = entry;
  } while (search->Next(entry) == code::kOk);
  return found;
}

TEST(ReadDirectory, ListsEveryKindOfEntryWithItsHostData) {
  TempTree tree;
  const std::string dir = tree.Dir("side");
  tree.File("side/plain.txt", "abc");
  tree.File("side/.hidden", "h");
  tree.Dir("side/sub");
  tree.Dir("side/.git");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
  fs::create_directory_symlink(dir + "/sub", dir + "/to-sub");
  // The target is never created: the link itself can be listed, but what it points to has no kind.
  fs::create_symlink(dir + "/gone", dir + "/dangling");
  const std::string big = tree.File("side/sparse");
  // 5 * 2^30 + 7 is 5368709127 bytes, more than 32 bits hold; a size cut to 32 bits would come out
  // as 1073741831.
  fs::resize_file(big, (std::uintmax_t{5} << 30) + 7);
  const std::string readOnly = tree.File("side/read-only", "r");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  const std::int64_t old = SetLocalTime(tree.File("side/old"), 1975, 6, 1, 12, 0, 0);
  const std::int64_t dated = SetLocalTime(tree.File("side/dated"), 1990, 3, 5, 14, 7, 23);
  const std::int64_t far = SetLocalTime(tree.File("side/far"), 2200, 1, 1, 0, 0, 0);
  // 2050 and 2200 both lie past January 2038, the end of a signed 32-bit count of seconds, and
  // 2200 also past 2106, where an unsigned one ends.
  const std::int64_t late = SetLocalTime(tree.File("side/late"), 2050, 12, 31, 23, 59, 59);
  // POSIX names are bytes: control characters and bytes that are not UTF-8 have to come through
  // the list unchanged.
  tree.File("side/ctl\x01\x1b[2J", "x");
  tree.File("side/bad\xff\xfe", "x");

  PosixFiles files;
  DirList list;
  ClearList(list);
  list.path = dir + "/*.*";
  const ReadResult result = ReadDirectory(files, list);
  ASSERT_EQ(result.code, code::kOk);

  struct Expected {
    std::string name;
    std::uint8_t attr;
    std::int64_t size;  // -1: not checked
    std::int64_t stamp;  // 0: not checked
  };
  // The attributes are sums of bits: ".hidden" is 0x20 for a file plus 0x02 for its leading point,
  // ".git" 0x10 plus 0x02, "read-only" 0x20 plus 0x01. "." and ".." begin with a point too but are
  // not hidden. Directories are listed with size 0, whatever lstat gives for them.
  const Expected expected[] = {
      {".", 0x10, 0, 0},
      {"..", 0x10, 0, 0},
      {"plain.txt", 0x20, 3, 0},
      {".hidden", 0x22, 1, 0},
      {"sub", 0x10, 0, 0},
      {".git", 0x12, 0, 0},
      {"pipe", 0x04, 0, 0},
      // A link shows its own size (its text's length) and date, and the kind
      // of what it points to.
      {"to-sub", 0x10, static_cast<std::int64_t>((dir + "/sub").size()), 0},
      {"dangling", 0x04, static_cast<std::int64_t>((dir + "/gone").size()), 0},
      {"sparse", 0x20, (std::int64_t{5} << 30) + 7, 0},
      {"read-only", 0x21, 1, 0},
      {"old", 0x20, 0, old},  // every time as itself, to the second
      {"dated", 0x20, 0, dated},
      {"far", 0x20, 0, far},
      {"late", 0x20, 0, late},
      {"ctl\x01\x1b[2J", 0x20, 1, 0},
      {"bad\xff\xfe", 0x20, 1, 0},
  };
  // Equal counts, together with the search for each expected name below, also prove that nothing
  // else was listed. A wrong count stops the test here.
  ASSERT_EQ(result.count, static_cast<Slot>(std::size(expected)));
  std::map<std::string, Slot> slotOf;
  std::int64_t sum = 0;
  for (Slot s = 1; s <= result.count; ++s) {
    slotOf[list[s].name] = s;
    sum += list[s].size;
  }
  // The total covers every slot, so the lengths of the link texts are part of it.
  EXPECT_EQ(list.bytesUsed, sum);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    // This has to stop the test: slotOf[e.name] would add a missing name with slot 0, which holds
    // no entry.
    ASSERT_EQ(slotOf.count(e.name), 1u);
    const DirEntry& entry = list[slotOf[e.name]];
    EXPECT_EQ(entry.attr, e.attr);
    EXPECT_EQ(entry.link, e.name == "to-sub" || e.name == "dangling") << "a link is known as one";
    if (e.size >= 0) {
      EXPECT_EQ(entry.size, e.size);
    }
    if (e.stamp != 0) {
      EXPECT_EQ(entry.stamp, e.stamp);
    }
    // The file's identity (a link's own), for the checks before a delete.
    struct stat info {};
    // lstat, not stat, because the inode and device of a link must be its own and not those of its
    // target.
    ASSERT_EQ(lstat((dir + "/" + e.name).c_str(), &info), 0);
    if (entry.link) {
      EXPECT_EQ(entry.stamp, static_cast<std::int64_t>(info.st_mtim.tv_sec));
    }
    EXPECT_EQ(entry.inode, static_cast<std::uint64_t>(info.st_ino));
    EXPECT_EQ(entry.device, static_cast<std::uint64_t>(info.st_dev));
  }
  // There is one slot more than entries, because slot 0 comes before the first entry.
  EXPECT_GE(list.slots.size(), static_cast<std::size_t>(result.count) + 1);
}

TEST(ReadDirectory, KeepsEveryEntryOfALargeDirectoryWithItsOwnData) {
  // Enough names for many batches, each described by several threads: every
  // entry comes once, with the size of its own file.
  TempTree tree;
  const std::string dir = tree.Dir("many");
  constexpr int kFiles = 5000;
  for (int i = 0; i < kFiles; ++i) {
    // The length follows from the number in the name, so data given to the wrong name shows: f14
    // has 14 % 13 = 1 byte, while its neighbour f15 has 2.
    tree.File("many/f" + std::to_string(i), std::string(static_cast<std::size_t>(i % 13), 'x'));
  }
  PosixFiles files;
  DirList list;
  ClearList(list);
  list.path = dir + "/*.*";
  const ReadResult result = ReadDirectory(files, list);
  EXPECT_EQ(result.code, code::kOk);
  EXPECT_EQ(result.count, kFiles + 2);
  std::set<std::string> names;
  for (Slot s = 1; s <= result.count; ++s) {
    const std::string name = list[s].name;
    names.insert(name);
    // Passes over "." and "..", which have no number to read.
    if (name[0] == 'f') {
      EXPECT_EQ(list[s].size, std::stoi(name.substr(1)) % 13) << name;
    }
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kFiles) + 2);
}

// A directory of many entries of every kind, far more than one reading of
// the directory holds, with what each name should be listed as.
struct ManyKinds {
  std::string dir;
  std::map<std::string, std::uint8_t> attrs;  // the kind bits each name is listed with
};

// Makes 3000 entries whose kind follows from the last digit of i, and notes the expected bits
// under the name actually made. With "." and ".." attrs holds 3002 names. Each name ends in i % 40
// letters, so the lengths vary and names take unequal room in a reading of the directory.
ManyKinds MakeManyKinds(TempTree& tree) {
  ManyKinds made{tree.Dir("kinds"), {}};
  made.attrs["."] = attr::kDirectory;
  made.attrs[".."] = attr::kDirectory;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "entry-" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'n');
    const std::string path = made.dir + "/" + name;
    switch (i % 10) {
      case 0:
        tree.Dir("kinds/" + name);
        made.attrs[name] = attr::kDirectory;
        break;
      case 1:
        // The target is the entry of i = 2, whose name ends in 2 % 40 = 2 letters: "entry-2nn". It
        // does not exist yet when the first of these links is made, which a symbolic link allows.
        // The text is relative and so is resolved from the link's own directory.
        fs::create_symlink("entry-2" + std::string(2, 'n'), path);  // to a plain file
        made.attrs[name] = attr::kArchive;
        break;
      case 2:
        tree.File("kinds/" + name, std::string(static_cast<std::size_t>(i % 17), 'x'));
        made.attrs[name] = attr::kArchive;
        break;
      case 3:
        // Points to the entry of i = 0, a directory whose name has no added letters.
        fs::create_directory_symlink(made.dir + "/entry-0", path);
        made.attrs[name] = attr::kDirectory;
        break;
      case 4:
        fs::create_symlink(made.dir + "/gone", path);
        made.attrs[name] = attr::kSystem;
        break;
      case 5:
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
        made.attrs[name] = attr::kSystem;
        break;
      case 6: {
        // The name on disk gets a point in front, so it is this name, and not the one in path,
        // that goes into attrs.
        const std::string hidden = "." + name;
        tree.File("kinds/" + hidden, "h");
        made.attrs[hidden] = attr::kArchive | attr::kHidden;
        break;
      }
      case 7:
        tree.File("kinds/" + name, "r");
        fs::permissions(path, fs::perms::owner_read);
        made.attrs[name] = attr::kArchive | attr::kReadOnly;
        break;
      default:
        tree.File("kinds/" + name, std::string(static_cast<std::size_t>(i % 23), 'y'));
        made.attrs[name] = attr::kArchive;
        break;
    }
  }
  return made;
}

// Lookup asks about one name at a time, so it serves as a second opinion on what the batched
// reading put into each slot.
TEST(ReadDirectory, ListsEveryEntryOfALargeDirectoryOfEveryKindAsALookupDoes) {
  // Many readings of the directory, described by several threads: each entry
  // comes once, with its own kind, size, date, identity and link text.
  TempTree tree;
  const ManyKinds made = MakeManyKinds(tree);
  PosixFiles files;
  DirList list;
  ClearList(list);
  list.path = made.dir + "/*.*";
  const ReadResult result = ReadDirectory(files, list);
  ASSERT_EQ(result.code, code::kOk);
  ASSERT_EQ(result.count, static_cast<Slot>(made.attrs.size()));
  std::set<std::string> seen;
  std::int64_t bytes = 0;
  for (Slot s = 1; s <= result.count; ++s) {
    const DirEntry& entry = list[s];
    const std::string name = entry.name;
    SCOPED_TRACE(name);
    EXPECT_TRUE(seen.insert(name).second) << "listed twice";
    ASSERT_EQ(made.attrs.count(name), 1u);
    FoundEntry looked;
    ASSERT_EQ(files.Lookup(made.dir + "/" + name, looked), code::kOk);
    // Checks the bits against how the entry was made; the comparison with Lookup alone would pass
    // if both went wrong in the same way.
    EXPECT_EQ(entry.attr & (attr::kDirectory | attr::kArchive | attr::kSystem | attr::kHidden |
                            attr::kReadOnly),
              name == "." || name == ".." ? attr::kDirectory : made.attrs.at(name));
    EXPECT_EQ(entry.attr, looked.attr);
    EXPECT_EQ(entry.size, looked.size);
    EXPECT_EQ(entry.stamp, looked.stamp);
    EXPECT_EQ(entry.nanoseconds, looked.nanoseconds);
    EXPECT_EQ(entry.inode, looked.inode);
    EXPECT_EQ(entry.device, looked.device);
    EXPECT_EQ(entry.link, looked.link);
    // The list's link text is fetched through the list and not from the entry alone, so this also
    // shows that each entry leads to its own text.
    EXPECT_EQ(LinkText(list, entry), looked.linkText);
    bytes += entry.size;
  }
  EXPECT_EQ(list.bytesUsed, bytes);
}

TEST(DirectorySearch, EndsAtOnceWhenLeftOrStoppedInTheMiddleOfALargeDirectory) {
  TempTree tree;
  const ManyKinds made = MakeManyKinds(tree);
  PosixFiles files;
  // All three numbers are below the 3002 entries of the directory, so the search still has entries
  // to give when it is dropped.
  for (int taken : {1, 700, 2000}) {
    SCOPED_TRACE(taken);
    FoundEntry entry;
    std::unique_ptr<DirectorySearch> search;
    ASSERT_EQ(files.FindFirst(made.dir + "/*.*", attr::kAll, entry, search), code::kOk);
    // FindFirst counts as the first entry taken, so Next is called taken - 1 times; for 1 it is
    // not called at all.
    for (int i = 1; i < taken; ++i) ASSERT_EQ(search->Next(entry), code::kOk);
    search.reset();  // its threads stop, whatever they were doing
  }
  // Through the mask: no hidden or system entries, the rest every one.
  std::set<std::string> listed;
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  ASSERT_EQ(files.FindFirst(made.dir + "/*.*", attr::kDirectory, entry, search), code::kOk);
  do {
    listed.insert(entry.name);
  } while (search->Next(entry) == code::kOk);
  std::set<std::string> expected;
  for (const auto& [name, bits] : made.attrs) {
    // Read-only files stay, since the mask does not sort them out. The last digits 4, 5 and 6 drop
    // out with 300 entries each, which leaves 2100 and the two directories "." and "..".
    if ((bits & (attr::kHidden | attr::kSystem)) == 0) expected.insert(name);
  }
  EXPECT_EQ(listed, expected);
}

TEST(ReadDirectory, GivesTheCodeOfAFailedFirstSearchAndNoEntry) {
  TempTree tree;
  tree.Dir("d");
  const std::string file = tree.File("d/file");
  struct Case {
    std::string pattern;
    MessageCode code;
  };
  // A directory that is missing or is no directory gives kPathNotFound; one that exists but holds
  // no match gives kNoMoreFiles.
  const Case cases[] = {
      {tree.Path("missing/*.*"), code::kPathNotFound},
      {tree.Path("missing/deeper/*.*"), code::kPathNotFound},
      {file + "/*.*", code::kPathNotFound},  // a plain file is no directory
      {tree.Path("d/*.none"), code::kNoMoreFiles},
  };
  PosixFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    DirList list;
    ClearList(list);
    list.path = c.pattern;
    const ReadResult result = ReadDirectory(files, list);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(list.bytesUsed, 0);
  }
}

// The code of a first search run as an unprivileged user (root reads every
// directory whatever its permissions).
int CodeAsUnprivilegedUser(const std::string& pattern) {
  // The user is changed in a child process, so the test process keeps its own rights. The code
  // travels back as text.
  const testing::ChildReport report = testing::RunInChild([&] {
    if (getuid() == 0 && !testing::BecomeNobody()) return std::string("-1");
    PosixFiles files;
    FoundEntry entry;
    std::unique_ptr<DirectorySearch> search;
    return std::to_string(files.FindFirst(pattern, attr::kAll, entry, search));
  });
  // -1 stands both for a child that did not finish and for one that could not become another user.
  return report.finished ? std::stoi(report.text) : -1;
}

TEST(DirectorySearch, RefusesADirectoryThatCannotBeReadWithAccessDenied) {
  TempTree tree;
  const std::string closed = tree.Dir("closed");
  tree.File("closed/inside");
  fs::permissions(tree.Path(), fs::perms::all);  // the way in stays open to everyone
  fs::permissions(closed, fs::perms::none);
  EXPECT_EQ(CodeAsUnprivilegedUser(closed + "/*.*"), code::kAccessDenied);
  // Removing closed/inside needs write and search permission on its directory, so the owner gets
  // both back.
  fs::permissions(closed, fs::perms::owner_all);
}

TEST(DirectorySearch, MatchesPatternsCaseSensitivelyWithTheMaskChoosingTheKinds) {
  TempTree tree;
  const std::string dir = tree.Dir("p");
  for (const char* name : {"README", "readme.txt", "a.b.c", "ab", "data.TXT", "x.txt"}) {
    tree.File(std::string("p/") + name);
  }
  tree.File("p/.env");
  tree.Dir("p/docs");
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
  struct Case {
    std::string pattern;
    std::uint8_t mask;
    std::set<std::string> names;
  };
  // Plain files are listed under any mask, while directories, hidden entries and the fifo need
  // their own bit: with mask 0 even "." and ".." are gone. In "?b.*" the "?" takes the "a" of
  // "ab", and ".*" may match nothing at all.
  const Case cases[] = {
      {"*.*", attr::kAll,
       {".", "..", "README", "readme.txt", "a.b.c", "ab", "data.TXT", "x.txt", ".env", "docs",
        "fifo"}},
      {"*.txt", attr::kAll, {"readme.txt", "x.txt"}},
      {"README.*", attr::kAll, {"README"}},  // NAME.* matches NAME itself
      {"readme.*", attr::kAll, {"readme.txt"}},
      {"?b.*", attr::kAll, {"ab"}},
      {"a.b.*", attr::kAll, {"a.b.c"}},
      {"*.TXT", attr::kAll, {"data.TXT"}},
      {"*.*", attr::kDirectory,
       {".", "..", "README", "readme.txt", "a.b.c", "ab", "data.TXT", "x.txt", "docs"}},
      {"*.*", 0, {"README", "readme.txt", "a.b.c", "ab", "data.TXT", "x.txt"}},
      {"docs", attr::kDirectory | attr::kHidden, {"docs"}},
      {".env", attr::kDirectory | attr::kHidden, {".env"}},
      {".env", attr::kDirectory, {}},
  };
  PosixFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " mask " + std::to_string(c.mask));
    MessageCode first = 0;
    const auto found = ReadAll(files, dir + "/" + c.pattern, c.mask, first);
    std::set<std::string> names;
    for (const auto& [name, entry] : found) names.insert(name);
    EXPECT_EQ(names, c.names);
    // A name that exists but is kept out by the mask, such as .env without kHidden, gives the same
    // code as a name that does not exist.
    EXPECT_EQ(first, c.names.empty() ? code::kNoMoreFiles : code::kOk);
  }
}

TEST(NameMatches, QuestionMarkTakesOneWholeCharacter) {
  EXPECT_TRUE(NameMatches("caf?", "caf\xc3\xa9"));
  EXPECT_TRUE(NameMatches("?", "\xff"));
  EXPECT_FALSE(NameMatches("??", "\xc3\xa9"));
  EXPECT_TRUE(NameMatches("*z*", "aaz"));
  EXPECT_FALSE(NameMatches("a", "A"));
}

TEST(PosixFiles, AnswersForCurrentAndHomeDirectoryFreeSpaceAndSameDirectory) {
  TempTree tree;
  const std::string dir = tree.Dir("one");
  tree.Dir("one/inner");
  const std::string other = tree.Dir("two");
  fs::create_directory_symlink(dir, tree.Path("alias"));
  PosixFiles files;
  EXPECT_EQ(files.CurrentDirectory(), fs::current_path().string());
  const char* home = std::getenv("HOME");
  // The value is copied, because the setenv below may invalidate the string that getenv points to.
  const std::string savedHome = home != nullptr ? home : "";
  setenv("HOME", tree.Path().c_str(), 1);
  EXPECT_EQ(files.HomeDirectory(), tree.Path());
  setenv("HOME", "relative/home", 1);
  EXPECT_EQ(files.HomeDirectory().front(), '/') << "a relative HOME is not taken";
  if (home != nullptr) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    // A variable that was not set is removed again and not left behind as an empty one.
    unsetenv("HOME");
  }
  EXPECT_GE(files.FreeBytes(dir), 0);
  EXPECT_EQ(files.FreeBytes(tree.Path("missing")), -1);
  // The comparison is of the directories reached and not of the spelling: ".." is resolved here,
  // and the link "alias" is followed below.
  EXPECT_TRUE(files.SameDirectory(dir, dir + "/inner/../"));
  EXPECT_TRUE(files.SameDirectory(dir + "/", tree.Path("alias") + "/"));
  EXPECT_FALSE(files.SameDirectory(dir, other));
  // Equal text is not enough: a path that leads to no directory is not the same directory even as
  // itself.
  EXPECT_FALSE(files.SameDirectory(tree.Path("missing"), tree.Path("missing")));
}

}  // namespace
}  // namespace sidewise
