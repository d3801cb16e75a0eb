#pragma once
// The file services of the host, in the program's terms: every step returns 0
// or a message code (see message_code.h), never throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_code.h"

namespace sidewise {

// Attribute bits of a directory entry.
namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
inline constexpr std::uint8_t kAll = 0x3F;

// An entry is a directory when its directory bit is set, whatever its other
// bits (a hidden directory is 0x12, one without write permission 0x11).
[[nodiscard]] constexpr bool IsDirectory(std::uint8_t bits) { return (bits & kDirectory) != 0; }
}  // namespace attr

// One entry that a directory search found.
struct FoundEntry {
  std::string name;        // the whole name, as the host gives it
  std::int64_t size = 0;   // bytes; 0 for a directory
  std::int64_t stamp = 0;  // the last write, in seconds since the epoch
  std::uint32_t nanoseconds = 0;  // and its part of a second
  std::uint64_t inode = 0;  // 0 where the file could not be asked
  std::uint64_t device = 0;
  std::uint8_t attr = 0;
  // The name is a symbolic link: its size, date and identity are the link's
  // own (the size is its text's length), its kind bits those of what it
  // leads to (none for a dangling link: system), and it is never read-only.
  bool link = false;
  std::string linkText;     // a symbolic link's text (what it points to, as written)
};

// A directory search in progress; the next entry each call.
class DirectorySearch {
 public:
  virtual ~DirectorySearch() = default;
  // The next matching entry, or code::kNoMoreFiles at the end.
  [[nodiscard]] virtual MessageCode Next(FoundEntry& entry) = 0;
};

// ---- File steps: the types of opening, copying, deleting and renaming ----

// A file's last-write time, to the nanosecond.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// What a path names on disk: the file it leads to (links followed) and what
// the name itself is.
struct FileIdentity {
  bool exists = false;        // the path leads to something (a dangling link does not)
  bool symbolicLink = false;  // the name itself is a symbolic link
  bool regular = false;       // it leads to a regular file
  bool directory = false;     // it leads to a directory
  bool ownerCanWrite = false; // the owner's write permission bit is set
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  FileTime lastWrite;
  std::uint32_t permissions = 0;  // the permission bits, set-id and sticky bits included
};

// True when two identities are one file on disk (same device and inode).
[[nodiscard]] inline bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// True when the file is still the one it was: same file, size and last write.
[[nodiscard]] inline bool Unchanged(const FileIdentity& before, const FileIdentity& now) {
  return SameFile(before, now) && before.size == now.size && before.lastWrite == now.lastWrite;
}

// Told the offset a copy has reached (of the source's size) after each step
// of a few MiB; false stops the copy with code::kCopyStopped.
using CopyProgress = std::function<bool(std::int64_t reached, std::int64_t total)>;

// What a copy between hosts tells as it runs: a file that arrived, with its
// bytes; or the bytes of the file under way so far (-1: not known).
struct HostCopyTick {
  bool arrived = false;
  std::int64_t bytes = -1;
};
using HostCopyWatch = std::function<bool(const HostCopyTick&)>;

// An open file. Writes are buffered; every step returns 0 or a message code.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Reads up to `size` bytes into `buffer`; `got` is 0 at the end of the file.
  [[nodiscard]] virtual MessageCode Read(char* buffer, std::size_t size, std::size_t& got) = 0;
  // Writes `size` bytes; `written` below `size` with code 0 is a short write.
  [[nodiscard]] virtual MessageCode Write(const char* buffer, std::size_t size,
                                          std::size_t& written) = 0;
  // Copies the whole file, from its start, into `target`, a new file that
  // nothing was written to yet; holes stay holes where the target has them.
  [[nodiscard]] virtual MessageCode CopyInto(OpenFile& target, const CopyProgress& progress) = 0;
  // The identity of the open file (its data as it stands now).
  [[nodiscard]] virtual MessageCode Identify(FileIdentity& identity) = 0;
  // The last-write time.
  [[nodiscard]] virtual MessageCode GetTime(FileTime& time) = 0;
  // Writes out what is buffered, then sets the last-write time; call it after
  // the last write.
  [[nodiscard]] virtual MessageCode SetTime(const FileTime& time) = 0;
  // Gives the file the permission bits a copy of a file with `sourcePermissions`
  // gets: those bits under the umask, never set-user-ID or set-group-ID.
  [[nodiscard]] virtual MessageCode SetPermissionsOfCopy(std::uint32_t sourcePermissions) = 0;
  // Gives a file that CreateUnnamed made its name, after its last write and
  // SetTime and before Close; a name that exists is never replaced (refused
  // with code::kAccessDenied).
  [[nodiscard]] virtual MessageCode NameNoReplace(const std::string& path) = 0;
  // Writes out what is buffered and closes; an error of any earlier buffered
  // write, or of this one, is reported here. A second call returns 0.
  [[nodiscard]] virtual MessageCode Close() = 0;

  // ---- Scanning the contents: positional reads and the holes of a sparse file ----

  // Reads up to `size` bytes at `offset` straight into `buffer`, apart from the
  // buffer of Read; `got` below `size` only at the end of the file (0 past it).
  [[nodiscard]] virtual MessageCode ReadAt(std::int64_t offset, char* buffer, std::size_t size,
                                           std::size_t& got) = 0;
  // The first stretch at or after `offset` that may hold data, from `start` up
  // to `end`; before `start` the file reads as zeros (a hole). Where the file
  // system does not tell, the whole file is data; past the last data both are
  // the larger of `offset` and the file's size.
  [[nodiscard]] virtual MessageCode DataAfter(std::int64_t offset, std::int64_t& start,
                                              std::int64_t& end) = 0;
  // Tells the host that these bytes are read soon, so that it can start
  // reading them from the disk now; a hint, that may do nothing.
  virtual void WillRead(std::int64_t offset, std::int64_t size) = 0;
};

// The SHA-256 digest of one file, or why it could not be read.
struct FileChecksum {
  bool done = false;      // false: not reached (a stop, or a failure of the whole run)
  std::string digest;     // lower-case hexadecimal, when done without a failure
  MessageCode failure = code::kOk;
};

// Hears each file whose digest is done (by its index) and may stop a run of
// checksums; either may be empty. Both are called on the thread of the run.
struct ChecksumWatch {
  std::function<void(std::size_t index)> done;
  std::function<bool()> stopRequested;
};

class Files {
 public:
  virtual ~Files() = default;

  // Starts a search of a pattern (directory part and a name pattern with "*"
  // and "?") for the entries the attribute mask allows; gives the first one.
  // Returns 0, code::kPathNotFound when the directory does not exist, or
  // code::kNoMoreFiles when nothing matches.
  [[nodiscard]] virtual MessageCode FindFirst(const std::string& pattern, std::uint8_t mask,
                                              FoundEntry& first,
                                              std::unique_ptr<DirectorySearch>& search) = 0;

  // How many names a search of the pattern would look at, read without their
  // status: the most entries it can give; 0 when the directory cannot be read.
  [[nodiscard]] virtual std::size_t CountNames(const std::string& pattern) = 0;

  // The entry of exactly one full path (no pattern), with the data a directory
  // search gives; returns 0, or the code of the failure (code::kFileNotFound...).
  // Several threads may look up at once.
  [[nodiscard]] virtual MessageCode Lookup(const std::string& fullPath, FoundEntry& entry) = 0;

  // The process's current directory, ending in "/" only at the root.
  [[nodiscard]] virtual std::string CurrentDirectory() = 0;
  // The user's home directory, for paths that begin with "~".
  [[nodiscard]] virtual std::string HomeDirectory() = 0;
  // Bytes free to the user on the file system of a directory, -1 when unknown.
  [[nodiscard]] virtual std::int64_t FreeBytes(const std::string& directory) = 0;
  // True when two directory paths name one directory (device and inode).
  [[nodiscard]] virtual bool SameDirectory(const std::string& a, const std::string& b) = 0;

  // How many threads may read files at once through these services: the
  // opening for reading, the reads of an open file, ReadLink, Lookup and
  // IdentifyName are then safe to call from that many threads together (1:
  // from one thread at a time).
  [[nodiscard]] virtual std::size_t ConcurrentReads() = 0;

  // ---- File steps: open, create, delete, rename and identify ----

  // Opens an existing regular file for reading only. A FIFO, socket or device
  // is refused with code::kAccessDenied and never opened.
  [[nodiscard]] virtual MessageCode OpenForReading(const std::string& path,
                                                   std::unique_ptr<OpenFile>& file) = 0;
  // Creates a new file for writing, owner-only, failing when the name exists.
  [[nodiscard]] virtual MessageCode CreateNew(const std::string& path,
                                              std::unique_ptr<OpenFile>& file) = 0;
  // Creates a new, owner-only file in the directory (which ends in "/") under a
  // fresh name of its own for writing; `path` receives its full name.
  [[nodiscard]] virtual MessageCode CreateTemporary(const std::string& directory,
                                                    std::string& path,
                                                    std::unique_ptr<OpenFile>& file) = 0;
  // Creates a new file without a name in the directory (which ends in "/"),
  // owner-only, for writing: it appears only when NameNoReplace names it,
  // and the host removes it if it never is, whatever ends the program. Any
  // code but 0 means that this host or file system makes none: CreateTemporary.
  [[nodiscard]] virtual MessageCode CreateUnnamed(const std::string& directory,
                                                  std::unique_ptr<OpenFile>& file) = 0;
  // Deletes a file (a symbolic link itself, never what it points to). A file
  // whose owner has no write permission is refused with code::kAccessDenied.
  [[nodiscard]] virtual MessageCode DeleteFile(const std::string& path) = 0;
  // Removes an empty directory; a symbolic link to a directory is removed as a
  // link; a path ending in "." is refused with code::kCurrentDirectory.
  [[nodiscard]] virtual MessageCode RemoveDirectory(const std::string& path) = 0;
  // Renames an entry; an entry of the new name is never replaced (refused with
  // code::kAccessDenied).
  [[nodiscard]] virtual MessageCode RenameNoReplace(const std::string& from,
                                                    const std::string& to) = 0;
  // Renames an entry onto a name that may exist, replacing it in one step.
  [[nodiscard]] virtual MessageCode RenameReplacing(const std::string& from,
                                                    const std::string& to) = 0;
  // Removes a file that CreateTemporary made, whatever its permission bits now.
  [[nodiscard]] virtual MessageCode DiscardTemporary(const std::string& path) = 0;
  // What the path names; `identity.exists` false (with code 0) when nothing.
  [[nodiscard]] virtual MessageCode Identify(const std::string& path, FileIdentity& identity) = 0;
  // Code 0 when the process may write to the file, else the host's refusal.
  [[nodiscard]] virtual MessageCode CheckWritable(const std::string& path) = 0;
  // ---- end of the file steps ----

  // ---- Trees: what a name itself is, directories and symbolic links ----

  // What the name itself is, no link followed: a symbolic link is
  // `symbolicLink` alone (neither regular nor a directory), with its own
  // device, inode and date; `identity.exists` false (code 0) when nothing.
  [[nodiscard]] virtual MessageCode IdentifyName(const std::string& path,
                                                 FileIdentity& identity) = 0;
  // The entries of a directory but "." and "..", in the directory's own
  // order, each with what its name itself is (as IdentifyName tells it).
  // Several threads may list directories at once.
  [[nodiscard]] virtual MessageCode ListEntries(
      const std::string& directory, std::vector<std::pair<std::string, FileIdentity>>& entries) = 0;
  // Makes a new directory, owner-only until SetDirectoryAttributes gives it
  // its bits; a name that exists is refused.
  [[nodiscard]] virtual MessageCode MakeDirectory(const std::string& path) = 0;
  // Gives a directory the permission bits a copy of `sourcePermissions` gets
  // (as SetPermissionsOfCopy) and the last-write time; called once its
  // contents are in, since every entry made in it sets its date to now.
  [[nodiscard]] virtual MessageCode SetDirectoryAttributes(const std::string& path,
                                                           std::uint32_t sourcePermissions,
                                                           const FileTime& lastWrite) = 0;
  // Gives a directory the last-write time alone; its bits stay.
  [[nodiscard]] virtual MessageCode SetDirectoryDate(const std::string& path,
                                                     const FileTime& lastWrite) = 0;
  // Gives a symbolic link itself the last-write time; what it points to stays.
  [[nodiscard]] virtual MessageCode SetLinkDate(const std::string& path,
                                                const FileTime& lastWrite) = 0;
  // The text of a symbolic link (what it points to, as written).
  [[nodiscard]] virtual MessageCode ReadLink(const std::string& path, std::string& target) = 0;
  // Makes a symbolic link to `target` in the directory (which ends in "/")
  // under a fresh name of its own, removed by DiscardTemporary or renamed
  // into place as a temporary file is; `path` receives its full name.
  [[nodiscard]] virtual MessageCode CreateTemporaryLink(const std::string& directory,
                                                        const std::string& target,
                                                        std::string& path) = 0;
  // ---- end of the trees ----

  // ---- Whole trees in one listing, and sides on another host ----

  // True when these services list the whole tree below a directory at once
  // (ListTree), as a host reached through a remote shell does in one
  // command; false when a tree is read a directory at a time.
  [[nodiscard]] virtual bool ListsWholeTrees(const std::string& directory) {
    (void)directory;
    return false;
  }
  // Every entry below the directory (which ends in "/"), a directory before
  // its entries and the entries of one directory together, each named by its
  // path relative to the directory; `take` returning false stops the
  // listing. A directory below that could not be read is told to `unread`
  // with its message. Returns 0 or the code of the failure to list the
  // directory itself.
  [[nodiscard]] virtual MessageCode ListTree(
      const std::string& directory, const std::function<bool(const FoundEntry&)>& take,
      const std::function<void(const std::string&, MessageCode)>& unread) {
    (void)directory;
    (void)take;
    (void)unread;
    return code::kAccessDenied;
  }
  // The home directory on the host of a remote side (as "[user@]host"), to
  // make its relative paths absolute; "" when the host cannot tell.
  [[nodiscard]] virtual std::string HomeDirectoryOn(const std::string& host) {
    (void)host;
    return {};
  }
  // ---- end of the whole trees ----

  // ---- Checksums: files compared where they are ----

  // True when the files of this path are compared by checksums made where
  // they are (on a remote side's host), never by reading them across.
  [[nodiscard]] virtual bool ComparesByChecksums(const std::string& path) {
    (void)path;
    return false;
  }
  // The SHA-256 digests of the files of these full paths, each in the place
  // of its path in `sums` (which it sizes). A file that is gone or cannot be
  // read gets the code of its failure and the others go on. Returns 0, or
  // the code of a failure of the whole run (the host cannot make digests, the
  // connection failed): the files not reached are then left undone, as they
  // are after a stop.
  [[nodiscard]] virtual MessageCode Checksums(const std::vector<std::string>& paths,
                                              std::vector<FileChecksum>& sums,
                                              const ChecksumWatch& watch) = 0;
  // ---- end of the checksums ----

  // ---- Many names at once, and copies between hosts ----

  // What each name itself is (as IdentifyName tells it), `identities` at the
  // same index; a host reached through a remote shell asks all in one command.
  [[nodiscard]] virtual MessageCode IdentifyMany(const std::vector<std::string>& paths,
                                                 std::vector<FileIdentity>& identities) {
    identities.assign(paths.size(), FileIdentity{});
    for (std::size_t at = 0; at < paths.size(); ++at) {
      if (const MessageCode result = IdentifyName(paths[at], identities[at]);
          result != code::kOk) {
        return result;
      }
    }
    return code::kOk;
  }
  // Copies files and links between this host and another (`HostCopy`: each
  // source to its target, in a directory that exists), many in one transfer:
  // each through a temporary file renamed into place, the date to the
  // nanosecond where both ends keep it, the source's permission bits without
  // set-user-ID and set-group-ID, a link as a link. `watch` is told each
  // file as it arrives and asked often while one is under way; false ends the
  // transfer (its temporary files removed, the targets not reached as they
  // were). Returns 0 or what ended it; which targets arrived, the caller
  // looks. `replacing` false: a target that exists by then is left alone.
  [[nodiscard]] virtual MessageCode CopyBetweenHosts(
      const std::vector<std::pair<std::string, std::string>>& copies, bool replacing,
      const HostCopyWatch& watch) {
    (void)copies;
    (void)replacing;
    (void)watch;
    return code::kNotOnRemoteSide;
  }
  // Deletes many files (as DeleteFile each), `results` at the same index; a
  // host reached through a remote shell deletes all in one command.
  virtual void DeleteMany(const std::vector<std::string>& paths,
                          std::vector<MessageCode>& results) {
    results.assign(paths.size(), code::kOk);
    for (std::size_t at = 0; at < paths.size(); ++at) results[at] = DeleteFile(paths[at]);
  }
  // Makes many directories (as MakeDirectory each, a parent before what it
  // holds), `results` at the same index; one command on a remote host.
  virtual void MakeDirectories(const std::vector<std::string>& paths,
                               std::vector<MessageCode>& results) {
    results.assign(paths.size(), code::kOk);
    for (std::size_t at = 0; at < paths.size(); ++at) results[at] = MakeDirectory(paths[at]);
  }
  // Gives many directories their bits and dates (as SetDirectoryAttributes
  // each, in this order), `results` at the same index; one command on a remote host.
  virtual void SetDirectoriesAttributes(const std::vector<std::string>& paths,
                                        const std::vector<std::uint32_t>& sourcePermissions,
                                        const std::vector<FileTime>& lastWrites,
                                        std::vector<MessageCode>& results) {
    results.assign(paths.size(), code::kOk);
    for (std::size_t at = 0; at < paths.size(); ++at) {
      results[at] = SetDirectoryAttributes(paths[at], sourcePermissions[at], lastWrites[at]);
    }
  }
  // ---- end of the copies between hosts ----
};

}  // namespace sidewise
