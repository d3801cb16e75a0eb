// The desktop trash through GIO, on real temporary directories and the home
// trash of the test program's own home: an entry goes whole (bytes, bits,
// date), is found where it went by its identity, and comes back without ever
// taking a name; where no trash takes a file, the trash says so first.

#include "platform/posix/gio_trash.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/posix/posix_files.h"
#include "tests/fakes/child_process.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::testing {
namespace {

// Reads in binary, so the bytes compare as stored. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses lstat, so a link whose target is missing still counts as there; stat would follow it and
// report nothing.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// A failed lstat fails the test but does not stop it, and the caller then gets a zeroed struct.
struct stat StatusOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// XDG_DATA_HOME must be set before this is called, because a std::string cannot be made from the
// null that getenv gives otherwise.
std::string HomeTrash() {
  return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Members are built in the order of declaration, so files must stay above trash, which is
// constructed from it.
class GioTrashTest : public ::testing::Test {
 protected:
  TempTree tree;
  PosixFiles files;
  GioTrash trash{files};
};

TEST_F(GioTrashTest, AFileGoesToTheHomeTrashAndComesBackAsItWas) {
  const std::string path = tree.File("notes.txt", "line one\nline two\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // The first entry is the access time, the second the modification time. Odd nanoseconds make a
  // date rounded to whole seconds show up below.
  const timespec times[2] = {{1000000000, 111111111}, {1234567890, 987654321}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const struct stat before = StatusOf(path);

  EXPECT_TRUE(trash.CanTrash(path));
  TrashedFile where;
  ASSERT_EQ(trash.MoveToTrash(path, where), code::kOk);
  EXPECT_FALSE(Exists(path));
  // The plain name is expected, so no other notes.txt may be lying in the home trash when this
  // test runs.
  EXPECT_EQ(where.file, HomeTrash() + "/files/notes.txt");
  EXPECT_EQ(where.info, HomeTrash() + "/info/notes.txt.trashinfo");
  EXPECT_EQ(ReadAll(where.file), "line one\nline two\n");
  const std::string info = ReadAll(where.info);
  // The Path line must follow the header at once and hold the absolute path the file came from.
  EXPECT_NE(info.find("[Trash Info]\nPath=" + path + "\n"), std::string::npos) << info;
  EXPECT_TRUE(std::regex_search(
      info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
      << info;

  ASSERT_EQ(trash.Restore(where, path), code::kOk);
  EXPECT_FALSE(Exists(where.file));
  EXPECT_FALSE(Exists(where.info));
  EXPECT_EQ(ReadAll(path), "line one\nline two\n");
  const struct stat after = StatusOf(path);
  EXPECT_EQ(after.st_mode, before.st_mode);
  // The same inode number shows that the file itself was moved there and back by renaming; a copy
  // with the same bytes, bits and date would not satisfy this.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, 1234567890);
  EXPECT_EQ(after.st_mtim.tv_nsec, 987654321);
}

TEST_F(GioTrashTest, ALinkGoesAsALinkAndLeavesWhatItPointsTo) {
  tree.File("target.txt", "kept");
  // The second link points to nothing, so any step that followed the link instead of handling the
  // link itself would fail on it.
  for (const std::string text : {"target.txt", "missing.txt"}) {
    SCOPED_TRACE(text);
    const std::string path = tree.Path("link");
    ASSERT_EQ(symlink(text.c_str(), path.c_str()), 0);
    EXPECT_TRUE(trash.CanTrash(path));
    TrashedFile where;
    ASSERT_EQ(trash.MoveToTrash(path, where), code::kOk);
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(std::filesystem::is_symlink(where.file));
    // Only the link's text is compared. It is relative, so from inside the trash it no longer
    // leads to the file in the tree.
    EXPECT_EQ(std::filesystem::read_symlink(where.file).string(), text);
    EXPECT_EQ(ReadAll(tree.Path("target.txt")), "kept");

    ASSERT_EQ(trash.Restore(where, path), code::kOk);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path).string(), text);
    EXPECT_FALSE(Exists(where.info));
    // The second round makes a link of the same name, and symlink fails when the name is taken.
    ASSERT_EQ(unlink(path.c_str()), 0);
  }
}

TEST_F(GioTrashTest, ADirectoryGoesWithEverythingInIt) {
  tree.File("project/a.txt", "a");
  tree.File("project/sub/b.txt", "b");
  const std::string path = tree.Path("project");
  EXPECT_TRUE(trash.CanTrash(path));
  TrashedFile where;
  ASSERT_EQ(trash.MoveToTrash(path, where), code::kOk);
  EXPECT_FALSE(Exists(path));
  // The directory is one entry in the trash: its files are found below where.file under their old
  // relative paths, and a single info file stands for them all.
  EXPECT_EQ(ReadAll(where.file + "/a.txt"), "a");
  EXPECT_EQ(ReadAll(where.file + "/sub/b.txt"), "b");

  ASSERT_EQ(trash.Restore(where, path), code::kOk);
  EXPECT_EQ(ReadAll(path + "/a.txt"), "a");
  EXPECT_EQ(ReadAll(path + "/sub/b.txt"), "b");
  EXPECT_FALSE(Exists(where.file));
  EXPECT_FALSE(Exists(where.info));
}

// The entry in the trash keeps its raw bytes, while the Path line escapes them. A bare newline
// would split that line in two, so it is written as %0A, and the bytes FF FE, which are not valid
// UTF-8, become %FF%FE.
TEST_F(GioTrashTest, NamesThatAreNoTextGoAndComeBackByteForByte) {
  const struct {
    std::string name;
    std::string escaped;  // as the .trashinfo writes it
  } cases[] = {
      {"two\nlines.txt", "two%0Alines.txt"},
      {"bad\xff\xfe.txt", "bad%FF%FE.txt"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.escaped);
    const std::string path = tree.File(row.name, "odd");
    TrashedFile where;
    ASSERT_EQ(trash.MoveToTrash(path, where), code::kOk);
    EXPECT_EQ(NameOf(where.file), row.name);
    // Only the last component is expected in escaped form, so the path of the tree itself must
    // hold nothing that needs escaping.
    EXPECT_NE(ReadAll(where.info).find("Path=" + tree.Path() + "/" + row.escaped + "\n"),
              std::string::npos)
        << ReadAll(where.info);
    ASSERT_EQ(trash.Restore(where, path), code::kOk);
    EXPECT_EQ(ReadAll(path), "odd");
  }
}

TEST_F(GioTrashTest, TwoFilesOfOneNameAreEachFoundAndEachGoBackToTheirOwnPlace) {
  const std::string first = tree.File("one/report.txt", "first");
  const std::string second = tree.File("two/report.txt", "second");
  TrashedFile whereFirst;
  TrashedFile whereSecond;
  ASSERT_EQ(trash.MoveToTrash(first, whereFirst), code::kOk);
  ASSERT_EQ(trash.MoveToTrash(second, whereSecond), code::kOk);
  EXPECT_EQ(NameOf(whereFirst.file), "report.txt");
  // With report.txt already taken in the trash, the second file gets a number before its
  // extension. MoveToTrash must therefore report the name really used, not the one the file had.
  EXPECT_EQ(NameOf(whereSecond.file), "report.2.txt");
  EXPECT_EQ(ReadAll(whereFirst.file), "first");
  EXPECT_EQ(ReadAll(whereSecond.file), "second");

  // The first back first frees its name: the second is still found by its own.
  ASSERT_EQ(trash.Restore(whereFirst, first), code::kOk);
  ASSERT_EQ(trash.Restore(whereSecond, second), code::kOk);
  EXPECT_EQ(ReadAll(first), "first");
  EXPECT_EQ(ReadAll(second), "second");
}

TEST_F(GioTrashTest, ARestoreNeverTakesANameNorMakesADirectory) {
  const std::string path = tree.File("dir/kept.txt", "old");
  TrashedFile where;
  ASSERT_EQ(trash.MoveToTrash(path, where), code::kOk);

  tree.File("dir/kept.txt", "new");
  // The name is in use again, so the restore is refused and both sides stay as they were: "new" in
  // place, "old" in the trash with its info file. The same where can then be used for another try.
  EXPECT_EQ(trash.Restore(where, path), code::kAccessDenied);
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_EQ(ReadAll(where.file), "old");
  EXPECT_TRUE(Exists(where.info));

  // A missing parent directory gives a different code from a taken name, and the directory is not
  // created on the way.
  EXPECT_EQ(trash.Restore(where, tree.Path("gone/kept.txt")), code::kPathNotFound);
  EXPECT_FALSE(Exists(tree.Path("gone")));
  EXPECT_EQ(ReadAll(where.file), "old");
  EXPECT_TRUE(Exists(where.info));

  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_EQ(trash.Restore(where, path), code::kOk);
  EXPECT_EQ(ReadAll(path), "old");
}

TEST_F(GioTrashTest, AMissingEntryIsReportedAsTheFileStepsReportIt) {
  TrashedFile where;
  // The code tells what is missing: the file in a directory that exists, or the directory itself.
  // A TrashedFile that was never filled in counts as a missing file.
  EXPECT_EQ(trash.MoveToTrash(tree.Path("nothing.txt"), where), code::kFileNotFound);
  EXPECT_EQ(trash.MoveToTrash(tree.Path("no/nothing.txt"), where), code::kPathNotFound);
  EXPECT_FALSE(trash.CanTrash(tree.Path("nothing.txt")));
  EXPECT_EQ(trash.Restore(TrashedFile{}, tree.Path("nothing.txt")), code::kFileNotFound);
}

// The three places where no trash takes a file, each in a child: the one
// with the file's own trash, its code from MoveToTrash, and whether the file
// is still where it was.
std::string TrashAnswers(const std::string& path) {
  // Made here and not taken from the fixture, so that both objects start out under the user and
  // the mounts the child has by now.
  PosixFiles files;
  GioTrash trash(files);
  const bool can = trash.CanTrash(path);
  TrashedFile where;
  const MessageCode result = trash.MoveToTrash(path, where);
  // The bools print as 0 or 1, so "0|code|1" reads: CanTrash said no, the move failed with that
  // code, and the file is still there.
  return std::to_string(can) + "|" + std::to_string(result) + "|" + std::to_string(Exists(path));
}

TEST_F(GioTrashTest, ATmpfsThatTheUserCannotWriteAtItsTopHasNoTrash) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
  // The user nobody must be able to pass through the tree to reach the file.
  ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
  const std::string top = tree.Dir("mounted");
  const ChildReport report = RunInChild([&] {
    if (const std::string failed = EnterPrivateMounts(); !failed.empty()) return failed;
    if (mount("none", top.c_str(), "tmpfs", 0, "mode=0755") != 0) return std::string("no tmpfs");
    const std::string open = top + "/open";
    // The umask can take bits away from the mode given to mkdir, so chmod sets it again. With this
    // directory open to all, only the closed top of the mount, mode 0755, stands in the way of a
    // trash.
    if (mkdir(open.c_str(), 0777) != 0 || chmod(open.c_str(), 0777) != 0)
      return std::string("mkdir");
    const std::string path = open + "/file.txt";
    std::ofstream(path) << "text";
    // Comes last, since mounting and writing into the root-owned mount need root. Each early
    // return puts its own text into the report, so the comparison below shows which step failed.
    if (!BecomeNobody()) return std::string("cannot become nobody");
    return TrashAnswers(path);
  });
  EXPECT_TRUE(report.finished);
  EXPECT_EQ(report.text, "0|" + std::to_string(code::kNoTrashHere) + "|1");
}

TEST_F(GioTrashTest, AHomeTheUserCannotWriteHasNoTrashThoughGioSaysItHas) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
  const std::string open = tree.Dir("open");
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  const std::string path = tree.File("open/file.txt", "text");
  const ChildReport report = RunInChild([&] {
    if (!BecomeNobody()) return std::string("cannot become nobody");
    return TrashAnswers(path);
  });
  EXPECT_TRUE(report.finished);
  // Unlike the tmpfs case the answer is kAccessDenied, not kNoTrashHere. The file's directory is
  // open to all, so the refusal does not come from there.
  EXPECT_EQ(report.text, "0|" + std::to_string(code::kAccessDenied) + "|1");
}

TEST_F(GioTrashTest, ABindMountOfTheHomesFileSystemHasNoTrashThoughGioSaysItHas) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to bind a directory";
  const std::string source = tree.Dir("source");
  const std::string bound = tree.Dir("bound");
  const ChildReport report = RunInChild([&] {
    if (const std::string failed = EnterPrivateMounts(); !failed.empty()) return failed;
    // A bind mount shows the same device number as its source, so comparing devices finds no
    // difference, yet Linux refuses a rename from one mount to another even within one file
    // system.
    if (mount(source.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return std::string("no bind mount");
    }
    const std::string path = bound + "/file.txt";
    std::ofstream(path) << "text";
    return TrashAnswers(path);
  });
  EXPECT_TRUE(report.finished);
  EXPECT_EQ(report.text, "0|" + std::to_string(code::kNoTrashHere) + "|1");
}

}  // namespace
}  // namespace sidewise::testing
