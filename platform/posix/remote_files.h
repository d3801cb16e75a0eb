#pragma once
// The file services of sides on other hosts ("host:/a/b"), through the remote
// shell: a directory's listing, a whole tree's and one name's are each one
// command of the host's GNU find read as a stream, the bytes free told by
// `df` in the same command (or one of their own), the digests of many files
// one sha256sum (remote_checksums.cpp); each step that changes a name
// (delete, rename, make or remove a directory, its bits and dates) is one
// small POSIX sh script given the names as quoted arguments, the identities
// of many names one script too, and copies go through rsync
// (rsync_copies.h). Opening a file is refused with code::kNotOnRemoteSide.

#include <map>
#include <mutex>

#include "platform/files.h"
#include "platform/posix/remote_checksums.h"
#include "platform/posix/remote_shell.h"

namespace sidewise {

class RemoteFiles final : public Files {
 public:
  // `checksumCommandBytes`: the longest command line of digests (tests make
  // it short to see a list split).
  explicit RemoteFiles(RemoteShell& shell,
                       std::size_t checksumCommandBytes = kChecksumCommandBytes)
      : shell_(shell), checksumCommandBytes_(checksumCommandBytes) {}

  [[nodiscard]] MessageCode FindFirst(const std::string& pattern, std::uint8_t mask,
                                      FoundEntry& first,
                                      std::unique_ptr<DirectorySearch>& search) override;
  [[nodiscard]] std::size_t CountNames(const std::string& pattern) override;
  [[nodiscard]] MessageCode Lookup(const std::string& fullPath, FoundEntry& entry) override;
  [[nodiscard]] std::string CurrentDirectory() override { return "/"; }
  [[nodiscard]] std::string HomeDirectory() override { return "/"; }
  [[nodiscard]] std::int64_t FreeBytes(const std::string& directory) override;
  [[nodiscard]] bool SameDirectory(const std::string& a, const std::string& b) override;
  [[nodiscard]] std::size_t ConcurrentReads() override { return 1; }
  [[nodiscard]] bool ListsWholeTrees(const std::string& directory) override;
  [[nodiscard]] MessageCode ListTree(
      const std::string& directory, const std::function<bool(const FoundEntry&)>& take,
      const std::function<void(const std::string&, MessageCode)>& unread) override;
  [[nodiscard]] std::string HomeDirectoryOn(const std::string& host) override;
  // True for a remote side's path: its files are compared where they are.
  [[nodiscard]] bool ComparesByChecksums(const std::string& path) override;
  // One command of sha256sum for many files on a host (ChecksumBatches).
  [[nodiscard]] MessageCode Checksums(const std::vector<std::string>& paths,
                                      std::vector<FileChecksum>& sums,
                                      const ChecksumWatch& watch) override;

  // ---- The steps on names, each one script on the host (remote_file_steps.cpp) ----
  [[nodiscard]] MessageCode DeleteFile(const std::string& path) override;
  void DeleteMany(const std::vector<std::string>& paths,
                  std::vector<MessageCode>& results) override;
  void MakeDirectories(const std::vector<std::string>& paths,
                       std::vector<MessageCode>& results) override;
  void SetDirectoriesAttributes(const std::vector<std::string>& paths,
                                const std::vector<std::uint32_t>& sourcePermissions,
                                const std::vector<FileTime>& lastWrites,
                                std::vector<MessageCode>& results) override;
  [[nodiscard]] MessageCode RemoveDirectory(const std::string& path) override;
  [[nodiscard]] MessageCode RenameNoReplace(const std::string& from,
                                            const std::string& to) override;
  [[nodiscard]] MessageCode RenameReplacing(const std::string& from,
                                            const std::string& to) override;
  [[nodiscard]] MessageCode Identify(const std::string& path, FileIdentity& identity) override;
  [[nodiscard]] MessageCode CheckWritable(const std::string& path) override;
  [[nodiscard]] MessageCode IdentifyName(const std::string& path,
                                         FileIdentity& identity) override;
  [[nodiscard]] MessageCode IdentifyMany(const std::vector<std::string>& paths,
                                         std::vector<FileIdentity>& identities) override;
  [[nodiscard]] MessageCode ListEntries(
      const std::string& directory,
      std::vector<std::pair<std::string, FileIdentity>>& entries) override;
  [[nodiscard]] MessageCode MakeDirectory(const std::string& path) override;
  [[nodiscard]] MessageCode SetDirectoryAttributes(const std::string& path,
                                                   std::uint32_t sourcePermissions,
                                                   const FileTime& lastWrite) override;
  [[nodiscard]] MessageCode SetDirectoryDate(const std::string& path,
                                             const FileTime& lastWrite) override;
  [[nodiscard]] MessageCode SetLinkDate(const std::string& path,
                                        const FileTime& lastWrite) override;
  [[nodiscard]] MessageCode ReadLink(const std::string& path, std::string& target) override;
  [[nodiscard]] MessageCode CopyBetweenHosts(
      const std::vector<std::pair<std::string, std::string>>& copies, bool replacing,
      const HostCopyWatch& watch) override;

  // Runs a POSIX sh script on the host with the words as its arguments
  // ("$1"...), each quoted; its output to `output` whole. Returns the exit
  // status (255: the connection failed or was lost, 254: none could be opened).
  int RunScript(const std::string& host, const std::string& script,
                const std::vector<std::string>& words, std::string* output = nullptr,
                std::string* errors = nullptr);

  // ---- Refused on a remote side with code::kNotOnRemoteSide ----
  [[nodiscard]] MessageCode OpenForReading(const std::string&,
                                           std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode CreateNew(const std::string&, std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode CreateTemporary(const std::string&, std::string&,
                                            std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode CreateUnnamed(const std::string&,
                                          std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode DiscardTemporary(const std::string&) override;
  [[nodiscard]] MessageCode CreateTemporaryLink(const std::string&, const std::string&,
                                                std::string&) override;
  // ---- end of the refusals ----

 private:
  // Runs a listing command on the host (its connection opened first where
  // it is not); each entry, named by its path after `prefix`, goes to `take`;
  // `errors` (when given) receives what the command wrote on its standard error.
  MessageCode List(const std::string& host, const std::string& command, const std::string& prefix,
                   const std::function<bool(const FoundEntry&)>& take, std::string* errors);

  // True when the name part of a pattern is a pattern, not one exact name.
  static bool HasWildcardsOrEmpty(const std::string& names);

  RemoteShell& shell_;
  std::size_t checksumCommandBytes_;
  // The bytes free that the last listing of each directory ("host:/dir/") told.
  std::mutex freeLock_;
  std::map<std::string, std::int64_t> freeBytes_;
};

// The command line that lists, on the host, the entries of a directory (which
// ends in "/"): "." and ".." first, then every entry in it, as find's records.
[[nodiscard]] std::string DirectoryListingCommand(const std::string& directory);

// The command line that lists every entry below a directory (ending in "/"),
// each directory before its entries, in one find.
[[nodiscard]] std::string TreeListingCommand(const std::string& directory);

}  // namespace sidewise
