#pragma once
// The file services, the trash and the editor as the program sees them when
// a side may be on another host: a remote side's paths ("host:/a/b") go to the
// remote services, every other path to the local ones, so that no remote path
// is ever taken for a local relative one; the trash of a remote path is its
// host's; the editor refuses remote paths.

#include "platform/editor.h"
#include "platform/files.h"
#include "platform/trash.h"

namespace sidewise {

class RoutingFiles final : public Files {
 public:
  RoutingFiles(Files& local, Files& remote) : local_(local), remote_(remote) {}

  [[nodiscard]] MessageCode FindFirst(const std::string& pattern, std::uint8_t mask,
                                      FoundEntry& first,
                                      std::unique_ptr<DirectorySearch>& search) override;
  [[nodiscard]] std::size_t CountNames(const std::string& pattern) override;
  [[nodiscard]] MessageCode Lookup(const std::string& fullPath, FoundEntry& entry) override;
  [[nodiscard]] std::string CurrentDirectory() override;
  [[nodiscard]] std::string HomeDirectory() override;
  [[nodiscard]] std::int64_t FreeBytes(const std::string& directory) override;
  [[nodiscard]] bool SameDirectory(const std::string& a, const std::string& b) override;
  [[nodiscard]] std::size_t ConcurrentReads() override;
  [[nodiscard]] MessageCode OpenForReading(const std::string& path,
                                           std::unique_ptr<OpenFile>& file) override;
  [[nodiscard]] MessageCode CreateNew(const std::string& path,
                                      std::unique_ptr<OpenFile>& file) override;
  [[nodiscard]] MessageCode CreateTemporary(const std::string& directory, std::string& path,
                                            std::unique_ptr<OpenFile>& file) override;
  [[nodiscard]] MessageCode CreateUnnamed(const std::string& directory,
                                          std::unique_ptr<OpenFile>& file) override;
  [[nodiscard]] MessageCode DeleteFile(const std::string& path) override;
  [[nodiscard]] MessageCode RemoveDirectory(const std::string& path) override;
  [[nodiscard]] MessageCode RenameNoReplace(const std::string& from,
                                            const std::string& to) override;
  [[nodiscard]] MessageCode RenameReplacing(const std::string& from,
                                            const std::string& to) override;
  [[nodiscard]] MessageCode DiscardTemporary(const std::string& path) override;
  [[nodiscard]] MessageCode Identify(const std::string& path, FileIdentity& identity) override;
  [[nodiscard]] MessageCode CheckWritable(const std::string& path) override;
  [[nodiscard]] MessageCode IdentifyName(const std::string& path,
                                         FileIdentity& identity) override;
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
  [[nodiscard]] MessageCode CreateTemporaryLink(const std::string& directory,
                                                const std::string& target,
                                                std::string& path) override;
  [[nodiscard]] bool ListsWholeTrees(const std::string& directory) override;
  [[nodiscard]] MessageCode ListTree(
      const std::string& directory, const std::function<bool(const FoundEntry&)>& take,
      const std::function<void(const std::string&, MessageCode)>& unread) override;
  [[nodiscard]] std::string HomeDirectoryOn(const std::string& host) override;
  [[nodiscard]] bool ComparesByChecksums(const std::string& path) override;
  // The local paths' digests from the local services, the remote ones' from
  // the remote services, each in the place of its path.
  [[nodiscard]] MessageCode Checksums(const std::vector<std::string>& paths,
                                      std::vector<FileChecksum>& sums,
                                      const ChecksumWatch& watch) override;
  [[nodiscard]] MessageCode IdentifyMany(const std::vector<std::string>& paths,
                                         std::vector<FileIdentity>& identities) override;
  [[nodiscard]] MessageCode CopyBetweenHosts(
      const std::vector<std::pair<std::string, std::string>>& copies, bool replacing,
      const HostCopyWatch& watch) override;
  void DeleteMany(const std::vector<std::string>& paths,
                  std::vector<MessageCode>& results) override;
  void MakeDirectories(const std::vector<std::string>& paths,
                       std::vector<MessageCode>& results) override;
  void SetDirectoriesAttributes(const std::vector<std::string>& paths,
                                const std::vector<std::uint32_t>& sourcePermissions,
                                const std::vector<FileTime>& lastWrites,
                                std::vector<MessageCode>& results) override;

 private:
  // The services of a path; of two paths, the remote ones when either is remote.
  Files& Of(const std::string& path);
  Files& Of(const std::string& a, const std::string& b);

  Files& local_;
  Files& remote_;
};

// The trash of a path: a remote path's is its host's, every other the local one.
class RoutingTrash final : public Trash {
 public:
  RoutingTrash(Trash& local, Trash& remote) : local_(local), remote_(remote) {}
  [[nodiscard]] bool CanTrash(const std::string& path) override;
  [[nodiscard]] MessageCode MoveToTrash(const std::string& path, TrashedFile& where) override;
  [[nodiscard]] MessageCode Restore(const TrashedFile& where, const std::string& path) override;
  void MoveManyToTrash(const std::vector<std::string>& paths, std::vector<MessageCode>& results,
                       std::vector<TrashedFile>& wheres) override;

 private:
  Trash& local_;
  Trash& remote_;
};

// The editor of local files: a remote path is refused before the screen is touched.
class RoutingEditor final : public Editor {
 public:
  explicit RoutingEditor(Editor& local) : local_(local) {}
  [[nodiscard]] EditOutcome RunEditor(const std::string& path) override;
  [[nodiscard]] EditOutcome RunEditorAt(const std::string& path, std::size_t line) override;
  [[nodiscard]] MessageCode FailureCode() const override;
  [[nodiscard]] std::string SaveFile(const std::string& path, std::string_view bytes,
                                     const std::function<std::string()>& beforeReplace) override;

 private:
  Editor& local_;
  bool refused_ = false;  // the last run was of a remote path
};

}  // namespace sidewise
