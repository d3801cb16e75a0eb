#pragma once
// The file services of sides on other hosts ("host:/a/b"), through the remote
// shell: a directory's listing, a whole tree's and one name's are each one
// command of the host's GNU find read as a stream, the bytes free told by
// `df` in the same command (or one of their own), the digests of many files
// one sha256sum (remote_checksums.cpp);
// every step that changes or opens a file is refused with
// code::kNotOnRemoteSide, so nothing is read or written yet.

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

  // ---- Not yet on a remote side: each refused with code::kNotOnRemoteSide ----
  [[nodiscard]] MessageCode OpenForReading(const std::string&,
                                           std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode CreateNew(const std::string&, std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode CreateTemporary(const std::string&, std::string&,
                                            std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode CreateUnnamed(const std::string&,
                                          std::unique_ptr<OpenFile>&) override;
  [[nodiscard]] MessageCode DeleteFile(const std::string&) override;
  [[nodiscard]] MessageCode RemoveDirectory(const std::string&) override;
  [[nodiscard]] MessageCode RenameNoReplace(const std::string&, const std::string&) override;
  [[nodiscard]] MessageCode RenameReplacing(const std::string&, const std::string&) override;
  [[nodiscard]] MessageCode DiscardTemporary(const std::string&) override;
  [[nodiscard]] MessageCode Identify(const std::string&, FileIdentity&) override;
  [[nodiscard]] MessageCode CheckWritable(const std::string&) override;
  [[nodiscard]] MessageCode IdentifyName(const std::string&, FileIdentity&) override;
  [[nodiscard]] MessageCode ListEntries(
      const std::string&, std::vector<std::pair<std::string, FileIdentity>>&) override;
  [[nodiscard]] MessageCode MakeDirectory(const std::string&) override;
  [[nodiscard]] MessageCode SetDirectoryAttributes(const std::string&, std::uint32_t,
                                                   const FileTime&) override;
  [[nodiscard]] MessageCode SetDirectoryDate(const std::string&, const FileTime&) override;
  [[nodiscard]] MessageCode SetLinkDate(const std::string&, const FileTime&) override;
  [[nodiscard]] MessageCode ReadLink(const std::string&, std::string&) override;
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
