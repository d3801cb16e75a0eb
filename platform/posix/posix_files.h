#pragma once
// The file services on a POSIX host.

#include "platform/files.h"
#include "platform/name_pattern.h"
#include "platform/posix/copy_bytes.h"

namespace sidewise {

// Makes a write past the process's file-size limit fail with an error that
// the file steps report, instead of a signal that ends the program and leaves
// a half-written temporary file behind. Called once at start.
void IgnoreFileSizeSignal();

class PosixFiles : public Files {
 public:
  // `kernelCopy` is how a copy lets the kernel move the bytes (tests put a
  // refusing stand-in here to take the read and write path).
  explicit PosixFiles(KernelCopy kernelCopy = KernelCopyRange);

  // Directory search, current and home directory, free space, same directory.
  [[nodiscard]] MessageCode FindFirst(const std::string& pattern, std::uint8_t mask,
                                      FoundEntry& first,
                                      std::unique_ptr<DirectorySearch>& search) override;
  [[nodiscard]] std::size_t CountNames(const std::string& pattern) override;
  [[nodiscard]] std::string CurrentDirectory() override;
  [[nodiscard]] std::string HomeDirectory() override;
  [[nodiscard]] std::int64_t FreeBytes(const std::string& directory) override;
  [[nodiscard]] bool SameDirectory(const std::string& a, const std::string& b) override;
  // Several: small files are read faster by threads at once, and a disk gets
  // several reads to order.
  [[nodiscard]] std::size_t ConcurrentReads() override;

  // SHA-256 through GLib's GChecksum, a file at a time (posix_checksums.cpp).
  [[nodiscard]] MessageCode Checksums(const std::vector<std::string>& paths,
                                      std::vector<FileChecksum>& sums,
                                      const ChecksumWatch& watch) override;

  // ---- The lookup of one exact name (posix_lookup.cpp) ----
  [[nodiscard]] MessageCode Lookup(const std::string& fullPath, FoundEntry& entry) override;
  // ---- end of the lookup ----

  // ---- File steps (posix_file_steps.cpp) ----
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
  // ---- end of the file steps ----

  // ---- Tree steps (posix_tree_steps.cpp) ----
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
  // ---- end of the tree steps ----

 private:
  KernelCopy kernelCopy_;
  // The process's umask, read once: the program never changes it, and
  // reading it takes two calls that set it.
  mode_t umask_;
  int namesUnnamed_ = -1;  // whether an unnamed file can be named here: unknown, no, yes
};

}  // namespace sidewise
