// Loading and saving the edited file: bytes kept exactly, failures reported,
// saves that replace the file whole or not at all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_file.h"
#include "tests/fakes/child_process.h"
#include "tests/fakes/editor_session.h"

namespace sidewise::testing {
namespace {

// CR LF and LF line ends, a lone CR, tabs, invalid UTF-8, control characters
// and no line end after the last line.
const std::string kMixedText =
    "first\r\n\tindented\twith tabs\n\xFF\xFE bad \xC3 bytes\x01\x7F\r\na\rb\n\nlast line";

// The names in a directory, to see that no temporary file was left behind.
std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted; callers compare them with a
  // literal list that is sorted too.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TextEditorFile, SavedTextKeepsEveryByteThatWasNotEdited) {
  struct RoundTrip {
    std::string script;
    std::string bytes;
  };
  // Each script ends with ^K^D, and the typed letter lands at a line start, a line end or the end
  // of the text. In the third case ^X^X goes down two lines and ^Q^D to the line's end: Z lands
  // after \x7F and before \r\n, because the CR belongs to the line end and not to the line. In the
  // last one Z follows "last line" and no line end is added.
  const std::vector<RoundTrip> cases = {
      {"^K^D", kMixedText},
      {"^XX^K^D",
       "first\r\nX\tindented\twith tabs\n\xFF\xFE bad \xC3 bytes\x01\x7F\r\na\rb\n\nlast line"},
      {"^X^X^Q^DZ^K^D",
       "first\r\n\tindented\twith tabs\n\xFF\xFE bad \xC3 bytes\x01\x7FZ\r\na\rb\n\nlast line"},
      {"^Q^CZ^K^D", kMixedText + "Z"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.script);
    const EditResult result = EditText(kMixedText, c.script);
    EXPECT_EQ(result.outcome, EditOutcome::kSaved);
    EXPECT_EQ(result.bytes, c.bytes);
  }
}

TEST(TextEditorFile, LoadFailureGivesItsCodeAndLeavesTheScreenAlone) {
  const TempTree tree;
  // The FIFO itself is named file.txt and sits in a directory named fifo. Opening a FIFO for
  // reading normally blocks until a writer comes, so a plain blocking open would hang the test
  // here.
  const std::string fifo = tree.Dir("fifo") + "/file.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = tree.File("large.txt");
  std::error_code sparse;
  // More than the host can give now; a sparse file takes no room on the disk.
  std::filesystem::resize_file(large, MemoryForText() + (std::uintmax_t{1} << 30), sparse);
  // A path that cannot be edited and the code the editor must give for it.
  struct Failure {
    std::string path;
    MessageCode code;
  };
  std::vector<Failure> cases = {
      {tree.Path("missing/file.txt"), code::kPathNotFound},
      {tree.Path("bad\x1B[2Jname") + "/file.txt", code::kPathNotFound},
      {tree.Dir("directory/file.txt"), code::kAccessDenied},
      {fifo, code::kAccessDenied},  // and the open does not wait for a writer
  };
  // If the file system refused the size, the file is still empty and would load, so the case is
  // left out and the skip at the end tells of it.
  if (!sparse) cases.push_back({large, code::kFileTooLargeToEdit});
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.path);
    EditorSession session;
    // The screen is filled with X beforehand, so a single cell drawn or cleared by the failed load
    // shows up in the row checks below.
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        session.display.Put(column, row, Cell{U'X', 0x1F});
      }
    }
    EXPECT_EQ(session.Run(c.path, ""), EditOutcome::kFailed);
    EXPECT_EQ(session.editor.FailureCode(), c.code);
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(session.display.RowText(row), std::string(80, 'X')) << row;
    }
  }
  // The skip comes last so that the other cases have already run; placed earlier it would drop
  // them as well.
  if (sparse) GTEST_SKIP() << "no sparse file of that size here: " << sparse.message();
}

TEST(TextEditorFile, AFileBeyondTheMemoryGivenIsRefusedWithoutReadingIt) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", std::string(4096, 'a'));
  // The limit is inclusive: a file of 4096 bytes is refused with 4095 given and loads whole with
  // 4096.
  EXPECT_EQ(LoadEditFile(path, 4095).failure, code::kFileTooLargeToEdit);
  const LoadedFile loaded = LoadEditFile(path, 4096);
  EXPECT_EQ(loaded.failure, code::kOk);
  EXPECT_EQ(loaded.bytes.View(), std::string(4096, 'a'));
}

TEST(TextEditorFile, AnUnreadableFileIsRefusedAsAccessDenied) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
  const TempTree tree;
  // Others must be able to pass through the directory, or the refusal would come from it and not
  // from the file's own mode 0600.
  ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
  const std::string path = tree.File("secret.txt", "text");
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  // Root may read a file whatever its mode, so the load has to run as another user. The child
  // gives up root and this process keeps it. The result comes back as text, "1|" and the failure
  // code when the load failed as expected, and is compared here.
  const ChildReport report = RunInChild([&] {
    if (!BecomeNobody()) return std::string("cannot become nobody");
    EditorSession session;
    const EditOutcome outcome = session.editor.RunEditor(path);
    return std::to_string(outcome == EditOutcome::kFailed) + "|" +
           std::to_string(session.editor.FailureCode());
  });
  EXPECT_TRUE(report.finished);
  EXPECT_EQ(report.text, "1|" + std::to_string(code::kAccessDenied));
}

// The bytes of the file at the offset.
std::string BytesAt(const std::string& path, off_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t got = pread(fd, bytes.data(), count, offset);
  close(fd);
  // The result is cut to what was read: fewer bytes than asked for at the end of the file, and an
  // empty string when the open or the read fails, so that the caller's comparison fails.
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

TEST(TextEditorFile, ATwoGibibyteFileTakesAnEditAndKeepsEveryOtherByte) {
  constexpr off_t kSize = off_t{2} << 30;
  constexpr off_t kMiddle = off_t{1} << 30;
  const TempTree tree;
  if (MemoryForText() < (std::size_t{3} << 30)) {
    GTEST_SKIP() << "less than 3 GiB of memory available for the text";
  }
  const std::filesystem::space_info room = std::filesystem::space(tree.Path());
  if (room.available < (std::uintmax_t{5} << 30)) {
    GTEST_SKIP() << "less than 5 GiB free on the disk of the temporary directory";
  }
  // Sparse: lines at the start, in the middle and at the end, NULs between.
  const std::string path = tree.File("big.txt", "head\n");
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_EQ(pwrite(fd, "middle\r\n", 8, kMiddle), 8);
  ASSERT_EQ(pwrite(fd, "tail", 4, kSize - 4), 4);
  close(fd);

  EditorSession edited;
  edited.keyboard.Keys("X^X");
  edited.keyboard.Then([&] {
    EXPECT_EQ(edited.display.RowText(3), "│Xhead" + std::string(73, ' ') + "│");
    EXPECT_EQ(edited.display.RowText(4), "│" + std::string(78, '?') + "│");  // NULs
  });
  EXPECT_EQ(edited.Run(path, "^X^K^D"), EditOutcome::kSaved);
  EXPECT_EQ(edited.editor.CursorLine(), 3u);
  // One byte was inserted at the start, so all that follows "X" moves up by one. Offset kMiddle
  // now holds the last NUL of the hole, with "middle\r\n" after it, and the five bytes from kSize
  // - 4 are a NUL and "tail", up to the new end of the file.
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(kSize + 1));
  EXPECT_EQ(BytesAt(path, 0, 6), "Xhead\n");
  EXPECT_EQ(BytesAt(path, kMiddle, 9), std::string("\0middle\r\n", 9));
  EXPECT_EQ(BytesAt(path, kSize - 4, 5), std::string("\0tail", 5));
}

TEST(TextEditorFile, NewFileIsCreatedOnlyBySaving) {
  const TempTree tree;
  const std::string path = tree.Path("new.txt");
  EditorSession quit;
  // A missing file in an existing directory opens as an empty text. Nothing was typed, so ^K^Q
  // leaves without a question.
  EXPECT_EQ(quit.Run(path, "^K^Q"), EditOutcome::kAbandoned);
  EXPECT_FALSE(std::filesystem::exists(path));
  EditorSession save;
  EXPECT_EQ(save.Run(path, "abc^K^D"), EditOutcome::kSaved);
  EXPECT_EQ(ReadFileBytes(path), "abc");
}

TEST(TextEditorFile, SaveKeepsPermissionsOwnerAndLinks) {
  // The mode the file is given and the mode expected after the save. The 06755 row expects 0755,
  // without the set-user-ID and set-group-ID bits; the other two expect the mode they began with.
  struct ModeCase {
    mode_t before;
    mode_t after;
  };
  for (const ModeCase c : {ModeCase{0640, 0640}, ModeCase{0604, 0604}, ModeCase{06755, 0755}}) {
    SCOPED_TRACE(c.before);
    const TempTree tree;
    const std::string path = tree.File("file.txt", "text");
    ASSERT_EQ(chmod(path.c_str(), c.before), 0);
    const bool root = getuid() == 0;
    // Giving a file to another user takes root, so the owner is set and checked only then. A file
    // newly made by root would belong to root unless its owner were put back.
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    EditorSession session;
    EXPECT_EQ(session.Run(path, "x^K^D"), EditOutcome::kSaved);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permissions along with the set-ID
    // and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, c.after);
    if (root) {
      EXPECT_EQ(info.st_uid, 65534u);
    }
    EXPECT_EQ(Names(tree.Path()), std::vector<std::string>{"file.txt"});
  }

  // Through a symbolic link the file it points to is saved; the link stays.
  const TempTree tree;
  const std::string target = tree.File("target.txt", "text");
  const std::string link = tree.Path("link.txt");
  std::filesystem::create_symlink(target, link);
  EditorSession session;
  EXPECT_EQ(session.Run(link, "x^K^D"), EditOutcome::kSaved);
  // A rename onto the link's own path would have put a regular file in its place and left
  // target.txt with the old text.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(target), "xtext");
}

TEST(TextEditorFile, ReadOnlyFileIsNotOverwritten) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", "text");
  // Root is not skipped here, so the refusal is expected even for a user whom mode 0444 would not
  // stop from writing.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EditorSession session;
  session.keyboard.Keys("x^K^D");
  session.keyboard.Then([&] {
    // rfind with position 0 can match only at the start of the row, so this tests for a prefix and
    // ignores the rest of the line.
    EXPECT_EQ(session.display.RowText(25).rfind(
                  " Not saved, the file is unchanged: the file is read-only", 0),
              0u);
    EXPECT_EQ(ReadFileBytes(path), "text");
    EXPECT_EQ(Names(tree.Path()), std::vector<std::string>{"file.txt"});
  });
  // The failed save leaves the editor open with its change, so ^K^Q asks before abandoning it and
  // Y is the answer.
  session.keyboard.Keys("^K^QY");
  EXPECT_EQ(session.Run(path, ""), EditOutcome::kAbandoned);
  EXPECT_EQ(ReadFileBytes(path), "text");
}

// Another program writes, replaces, touches or creates the file while it is
// open: the save asks first, NO chosen, and NO keeps the other program's file
// with the edit still open; YES saves over it.
TEST(TextEditorFile, AFileChangedOnDiskSinceItWasReadIsSavedOverOnlyWhenTheUserSaysYes) {
  struct Change {
    const char* name;
    bool existed;  // the file was there when the editor read it
    std::function<void(const std::string&)> make;
  };
  // Each change leaves a different trace. Appending alters the size, replacing by rename brings in
  // another file under the same name, and touching alters times while the bytes and the size stay
  // the same. In the last case there was no file when the editor opened the path.
  const std::vector<Change> changes = {
      {"appended", true,
       [](const std::string& path) { std::ofstream(path, std::ios::app) << "added\n"; }},
      {"replaced", true,
       [](const std::string& path) {
         WriteFileBytes(path + ".new", "other\n");
         std::filesystem::rename(path + ".new", path);
       }},
      {"touched", true,
       [](const std::string& path) {
         // UTIME_OMIT leaves the access time alone; the second entry sets the modification time.
         const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 5}};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
      {"created", false, [](const std::string& path) { WriteFileBytes(path, "other\n"); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const TempTree tree;
    const std::string path = c.existed ? tree.File("file.txt", "text\n") : tree.Path("file.txt");
    std::string theirs;
    EditorSession session;
    // This step is queued ahead of the first key, so the change is made after the editor has read
    // the file and before the edit and the save.
    session.keyboard.Then([&] {
      c.make(path);
      theirs = ReadFileBytes(path);
    });
    session.keyboard.Keys("x^K^D");
    session.keyboard.Then([&] {
      const std::string status = session.display.RowText(25);
      EXPECT_EQ(status.rfind(" FILE CHANGED SINCE IT WAS OPENED: SAVE OVER IT?  YES   NO ", 0), 0u)
          << status;
      // NO is chosen: it shows in the text's colours, YES in the status line's.
      EXPECT_EQ(session.display.Get(57, 25).attr, 0x07);
      EXPECT_EQ(session.display.Get(51, 25).attr, 0x70);
      EXPECT_EQ(ReadFileBytes(path), theirs);
    });
    session.keyboard.Keys("<Enter>");
    session.keyboard.Then([&] {
      EXPECT_EQ(session.display.RowText(25).rfind(
                    " Not saved: the file keeps the other program's change ", 0),
                0u)
          << session.display.RowText(25);
      EXPECT_EQ(ReadFileBytes(path), theirs);
      EXPECT_EQ(Names(tree.Path()), std::vector<std::string>{"file.txt"});
    });
    // Asked again at the next save; YES saves the edit over it.
    session.keyboard.Keys("^K^Dy");
    EXPECT_EQ(session.Run(path, ""), EditOutcome::kSaved);
    // The editor's own text wins whole: in the first case the appended "added\n" is gone, and the
    // file that was created meanwhile ends up holding just the typed "x".
    EXPECT_EQ(ReadFileBytes(path), c.existed ? "xtext\n" : "x");
    EXPECT_EQ(Names(tree.Path()), std::vector<std::string>{"file.txt"});
  }
}

// Runs in a child process with its own mount table: edits a file on a full
// 64 KiB tmpfs. Gives "ok", "skip: ..." or what went wrong.
std::string FullDiskScenario() {
  // An empty string means success; otherwise it is the reason, which the calling test turns into a
  // skip.
  if (std::string why = EnterPrivateMounts(); !why.empty()) return "skip: " + why;
  const TempTree tree;
  const std::string directory = tree.Path();
  if (mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=64k") != 0) {
    return std::string("skip: mount tmpfs: ") + std::strerror(errno);
  }
  const std::string path = directory + "/file.txt";
  const std::string filler = directory + "/filler";
  // The file is written after the mount, so that it lies on the small tmpfs, and before the
  // filler, which takes the room that is left.
  WriteFileBytes(path, "hello\n");
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
  const std::string block(4096, 'f');
  // The loop has no body: it writes blocks until write reports an error, which on a full disk is
  // ENOSPC.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  close(fd);

  // Findings are gathered as text, since the parent judges this scenario by the string it gives
  // back.
  std::string problems;
  EditorSession session;
  session.keyboard.Keys("X^K^D");
  // This runs after the failed save, with the editor still open. Removing the filler must come
  // last: it makes the room that the second ^K^D needs, and the list of names above still expects
  // it.
  session.keyboard.Then([&] {
    if (ReadFileBytes(path) != "hello\n") problems += "file changed by the failed save; ";
    if (session.display.RowText(25).find("No space left on device") == std::string::npos) {
      problems += "no message on the status line: " + session.display.RowText(25) + "; ";
    }
    if (Names(directory) != std::vector<std::string>{"file.txt", "filler"}) {
      problems += "a temporary file was left; ";
    }
    std::filesystem::remove(filler);
  });
  session.keyboard.Keys("^K^D");
  if (session.editor.RunEditor(path) != EditOutcome::kSaved) problems += "second save failed; ";
  // Keys left over would mean that the editor closed before it had taken the whole script, for
  // instance at the first save.
  if (!session.keyboard.Empty()) problems += "keys left over; ";
  if (ReadFileBytes(path) != "Xhello\n") problems += "second save did not write the text; ";
  // The unmount has to follow the last read, because file.txt exists only on this tmpfs.
  // MNT_DETACH takes the mount off the directory at once, even if it is still in use.
  umount2(directory.c_str(), MNT_DETACH);
  return problems.empty() ? "ok" : problems;
}

TEST(TextEditorFile, AFileOfAnotherOwnerIsNotReplacedInTheUsersDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
  const TempTree tree;
  ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
  const std::string directory = tree.Dir("users");
  ASSERT_EQ(chown(directory.c_str(), 65534, 65534), 0);
  const std::string path = tree.File("users/roots.txt", "root's text\n");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  // The user may write the directory but not the file: a rename would
  // replace it all the same, so the save must be refused.
  const ChildReport report = RunInChild([&] {
    if (!BecomeNobody()) return std::string("cannot become nobody");
    EditorSession session;
    std::string status;
    session.keyboard.Keys("x^K^D");
    // The row is copied while the message of the refused save is on it; the ^K^Q that follows puts
    // a question in its place.
    session.keyboard.Then([&] { status = session.display.RowText(25); });
    session.keyboard.Keys("^K^QY");
    const EditOutcome outcome = session.editor.RunEditor(path);
    return std::string(outcome == EditOutcome::kAbandoned ? "abandoned" : "other") + "|" +
           status.substr(0, 33);
  });
  EXPECT_TRUE(report.finished);
  EXPECT_EQ(report.text, "abandoned| Not saved, the file is unchanged");
  EXPECT_EQ(ReadFileBytes(path), "root's text\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // A file put in its place by the child would belong to the child's user, so owner 0 shows that
  // root's file is still there.
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(Names(directory), std::vector<std::string>{"roots.txt"}) << "no temporary file left";
}

TEST(TextEditorFile, SaveOnFullDiskKeepsFileAndEditorThenSucceedsOnceThereIsRoom) {
  const ChildReport report = RunInChild(FullDiskScenario);
  // This check comes first, because a host that does not allow the private mounts gives a "skip:
  // ..." text, which would fail the comparison with "ok".
  if (report.text.rfind("skip", 0) == 0) GTEST_SKIP() << report.text;
  EXPECT_TRUE(report.finished) << "the child died or blocked";
  EXPECT_EQ(report.text, "ok");
}

}  // namespace
}  // namespace sidewise::testing
