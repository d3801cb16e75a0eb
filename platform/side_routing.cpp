/*
 * Chooses between the local and the remote services call by call, from the text of the path alone,
 * and hands the path on whole, with its host. File calls that name no path have a fixed side. A
 * list of paths that are all remote goes to the remote services in one call; a mixed list is split
 * in two by Checksums and left to the base class by the other list calls. The objects keep
 * references, so the services must outlive them. The one state they add is the editor's refused_,
 * which a run sets and FailureCode reads afterwards.
 */
#include "platform/side_routing.h"

#include <algorithm>

#include "platform/remote_path.h"

namespace sidewise {

Files& RoutingFiles::Of(const std::string& path) {
  return IsRemotePath(path) ? remote_ : local_;
}

// One remote name is enough: a rename from "/a" to "h:/b" goes to the remote services with both
// names, so they have to deal with the local one.
Files& RoutingFiles::Of(const std::string& a, const std::string& b) {
  return IsRemotePath(a) || IsRemotePath(b) ? remote_ : local_;
}

MessageCode RoutingFiles::FindFirst(const std::string& pattern, std::uint8_t mask,
                                    FoundEntry& first, std::unique_ptr<DirectorySearch>& search) {
  return Of(pattern).FindFirst(pattern, mask, first, search);
}
std::size_t RoutingFiles::CountNames(const std::string& pattern) {
  return Of(pattern).CountNames(pattern);
}
MessageCode RoutingFiles::Lookup(const std::string& fullPath, FoundEntry& entry) {
  return Of(fullPath).Lookup(fullPath, entry);
}
// There is no path to choose by, so this and the home directory below come from the local side.
std::string RoutingFiles::CurrentDirectory() { return local_.CurrentDirectory(); }
std::string RoutingFiles::HomeDirectory() { return local_.HomeDirectory(); }
std::int64_t RoutingFiles::FreeBytes(const std::string& directory) {
  return Of(directory).FreeBytes(directory);
}
bool RoutingFiles::SameDirectory(const std::string& a, const std::string& b) {
  // A remote directory and a local one are never one directory.
  if (IsRemotePath(a) != IsRemotePath(b)) return false;
  // Both are on the same side here, so the services of a serve for b too, even when two remote
  // directories name different hosts.
  return Of(a).SameDirectory(a, b);
}
// The local figure stands for the whole object, also when the paths read later are remote.
std::size_t RoutingFiles::ConcurrentReads() { return local_.ConcurrentReads(); }
MessageCode RoutingFiles::OpenForReading(const std::string& path,
                                         std::unique_ptr<OpenFile>& file) {
  return Of(path).OpenForReading(path, file);
}
MessageCode RoutingFiles::CreateNew(const std::string& path, std::unique_ptr<OpenFile>& file) {
  return Of(path).CreateNew(path, file);
}
// The call fills path, so only the directory can choose the services.
MessageCode RoutingFiles::CreateTemporary(const std::string& directory, std::string& path,
                                          std::unique_ptr<OpenFile>& file) {
  return Of(directory).CreateTemporary(directory, path, file);
}
MessageCode RoutingFiles::CreateUnnamed(const std::string& directory,
                                        std::unique_ptr<OpenFile>& file) {
  return Of(directory).CreateUnnamed(directory, file);
}
MessageCode RoutingFiles::DeleteFile(const std::string& path) {
  return Of(path).DeleteFile(path);
}
MessageCode RoutingFiles::RemoveDirectory(const std::string& path) {
  return Of(path).RemoveDirectory(path);
}
MessageCode RoutingFiles::RenameNoReplace(const std::string& from, const std::string& to) {
  return Of(from, to).RenameNoReplace(from, to);
}
MessageCode RoutingFiles::RenameReplacing(const std::string& from, const std::string& to) {
  return Of(from, to).RenameReplacing(from, to);
}
MessageCode RoutingFiles::DiscardTemporary(const std::string& path) {
  return Of(path).DiscardTemporary(path);
}
MessageCode RoutingFiles::Identify(const std::string& path, FileIdentity& identity) {
  return Of(path).Identify(path, identity);
}
MessageCode RoutingFiles::CheckWritable(const std::string& path) {
  return Of(path).CheckWritable(path);
}
MessageCode RoutingFiles::IdentifyName(const std::string& path, FileIdentity& identity) {
  return Of(path).IdentifyName(path, identity);
}
MessageCode RoutingFiles::ListEntries(const std::string& directory,
                                      std::vector<std::pair<std::string, FileIdentity>>& entries) {
  return Of(directory).ListEntries(directory, entries);
}
MessageCode RoutingFiles::MakeDirectory(const std::string& path) {
  return Of(path).MakeDirectory(path);
}
MessageCode RoutingFiles::SetDirectoryAttributes(const std::string& path,
                                                 std::uint32_t sourcePermissions,
                                                 const FileTime& lastWrite) {
  return Of(path).SetDirectoryAttributes(path, sourcePermissions, lastWrite);
}
MessageCode RoutingFiles::SetDirectoryDate(const std::string& path, const FileTime& lastWrite) {
  return Of(path).SetDirectoryDate(path, lastWrite);
}
MessageCode RoutingFiles::SetLinkDate(const std::string& path, const FileTime& lastWrite) {
  return Of(path).SetLinkDate(path, lastWrite);
}
MessageCode RoutingFiles::ReadLink(const std::string& path, std::string& target) {
  return Of(path).ReadLink(path, target);
}
// The directory chooses the services; target has no say in it, even when it holds a colon.
MessageCode RoutingFiles::CreateTemporaryLink(const std::string& directory,
                                              const std::string& target, std::string& path) {
  return Of(directory).CreateTemporaryLink(directory, target, path);
}
bool RoutingFiles::ListsWholeTrees(const std::string& directory) {
  return Of(directory).ListsWholeTrees(directory);
}
MessageCode RoutingFiles::ListTree(
    const std::string& directory, const std::function<bool(const FoundEntry&)>& take,
    const std::function<void(const std::string&, MessageCode)>& unread) {
  return Of(directory).ListTree(directory, take, unread);
}
// A bare host such as "h" has no colon, so Of would take it for a local path; the remote services
// are called directly instead.
std::string RoutingFiles::HomeDirectoryOn(const std::string& host) {
  return remote_.HomeDirectoryOn(host);
}

bool RoutingFiles::ComparesByChecksums(const std::string& path) {
  return Of(path).ComparesByChecksums(path);
}
MessageCode RoutingFiles::Checksums(const std::vector<std::string>& paths,
                                    std::vector<FileChecksum>& sums, const ChecksumWatch& watch) {
  // Each place starts as a default FileChecksum, so sums is as long as paths even when an early
  // return leaves some places unfilled.
  sums.assign(paths.size(), FileChecksum{});
  // The local paths first, then the remote ones, each set in one call.
  for (Files* files : {&local_, &remote_}) {
    // places[k] is the index in paths of these[k]. For {"/a", "h:/b", "/c"} the local round has
    // these {"/a", "/c"} and places {0, 2}, the remote round {"h:/b"} and {1}.
    std::vector<std::size_t> places;
    std::vector<std::string> these;
    for (std::size_t index = 0; index < paths.size(); ++index) {
      // Of returns a reference to one of the two members, so comparing addresses tells which side
      // a path belongs to.
      if (&Of(paths[index]) == files) {
        places.push_back(index);
        these.push_back(paths[index]);
      }
    }
    // A side without paths is not called; with an empty list neither is, and the result is kOk.
    if (these.empty()) continue;
    std::vector<FileChecksum> got;
    // Each digest goes to its place before the watch hears of it.
    const ChecksumWatch placed{[&](std::size_t index) {
                                 sums[places[index]] = got[index];
                                 if (watch.done) watch.done(places[index]);
                               },
                               watch.stopRequested};
    const MessageCode result = files->Checksums(these, got, placed);
    // Copies the whole of got, so that digests which came without a call of done are placed too.
    // This comes before the test of the result, so that what was got before a failure is kept.
    for (std::size_t index = 0; index < got.size(); ++index) sums[places[index]] = got[index];
    // A failure among the local paths ends the work before the remote services are asked.
    if (result != code::kOk) return result;
  }
  return code::kOk;
}

MessageCode RoutingFiles::IdentifyMany(const std::vector<std::string>& paths,
                                       std::vector<FileIdentity>& identities) {
  const auto remote = std::count_if(paths.begin(), paths.end(),
                                    [](const std::string& path) { return IsRemotePath(path); });
  // An empty list also counts zero remote paths and so goes to the local services.
  if (remote == 0) return local_.IdentifyMany(paths, identities);
  if (static_cast<std::size_t>(remote) == paths.size()) {
    return remote_.IdentifyMany(paths, identities);
  }
  return Files::IdentifyMany(paths, identities);  // one name at a time, each to its services
}
// No path is looked at here: the pairs go to the remote services whatever they name.
MessageCode RoutingFiles::CopyBetweenHosts(
    const std::vector<std::pair<std::string, std::string>>& copies, bool replacing,
    const HostCopyWatch& watch) {
  return remote_.CopyBetweenHosts(copies, replacing, watch);
}

void RoutingFiles::DeleteMany(const std::vector<std::string>& paths,
                              std::vector<MessageCode>& results) {
  // all_of is true of an empty list; the test for empty keeps such a list from the remote
  // services.
  const bool allRemote = !paths.empty() && std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
    return IsRemotePath(path);
  });
  if (allRemote) {
    remote_.DeleteMany(paths, results);
  } else {
    // Reached with an empty, a local or a mixed list. The "Files::" is needed: a plain call would
    // be dispatched to this override again and never end.
    Files::DeleteMany(paths, results);
  }
}

void RoutingFiles::MakeDirectories(const std::vector<std::string>& paths,
                                   std::vector<MessageCode>& results) {
  // One local path makes this false: {"h:/a", "/b"} goes to the base class as one list.
  const bool allRemote = !paths.empty() && std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
    return IsRemotePath(path);
  });
  if (allRemote) {
    remote_.MakeDirectories(paths, results);
  } else {
    Files::MakeDirectories(paths, results);
  }
}
void RoutingFiles::SetDirectoriesAttributes(const std::vector<std::string>& paths,
                                            const std::vector<std::uint32_t>& sourcePermissions,
                                            const std::vector<FileTime>& lastWrites,
                                            std::vector<MessageCode>& results) {
  const bool allRemote = !paths.empty() && std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
    return IsRemotePath(path);
  });
  if (allRemote) {
    // The lists are handed on whole, so entries that belong together keep the same index.
    remote_.SetDirectoriesAttributes(paths, sourcePermissions, lastWrites, results);
  } else {
    Files::SetDirectoriesAttributes(paths, sourcePermissions, lastWrites, results);
  }
}

bool RoutingTrash::CanTrash(const std::string& path) {
  return IsRemotePath(path) ? remote_.CanTrash(path) : local_.CanTrash(path);
}
MessageCode RoutingTrash::MoveToTrash(const std::string& path, TrashedFile& where) {
  return IsRemotePath(path) ? remote_.MoveToTrash(path, where) : local_.MoveToTrash(path, where);
}
// The path to restore to chooses the side and where is not looked at, so path must be on the side
// whose trash filled where.
MessageCode RoutingTrash::Restore(const TrashedFile& where, const std::string& path) {
  return IsRemotePath(path) ? remote_.Restore(where, path) : local_.Restore(where, path);
}
void RoutingTrash::MoveManyToTrash(const std::vector<std::string>& paths,
                                   std::vector<MessageCode>& results,
                                   std::vector<TrashedFile>& wheres) {
  const bool allRemote = !paths.empty() && std::all_of(paths.begin(), paths.end(), [](const std::string& path) {
    return IsRemotePath(path);
  });
  if (allRemote) {
    remote_.MoveManyToTrash(paths, results, wheres);
  } else {
    // Named with its class for the same reason as in DeleteMany; the base class gets the list as
    // soon as one path is local.
    Trash::MoveManyToTrash(paths, results, wheres);
  }
}

// refused_ is set anew at each run, so a local run clears the refusal of an earlier remote one.
EditOutcome RoutingEditor::RunEditor(const std::string& path) {
  refused_ = IsRemotePath(path);
  return refused_ ? EditOutcome::kFailed : local_.RunEditor(path);
}
EditOutcome RoutingEditor::RunEditorAt(const std::string& path, std::size_t line) {
  refused_ = IsRemotePath(path);
  return refused_ ? EditOutcome::kFailed : local_.RunEditorAt(path, line);
}
// Speaks of the last run, so it must be asked before the next one. Before the first run refused_
// is false and the local editor answers.
MessageCode RoutingEditor::FailureCode() const {
  return refused_ ? code::kNotOnRemoteSide : local_.FailureCode();
}
// A remote path returns before beforeReplace is handed on, so it is not called. refused_ stays as
// it was: FailureCode still tells of the last run, and the refusal of a save is told by the
// returned text alone.
std::string RoutingEditor::SaveFile(const std::string& path, std::string_view bytes,
                                    const std::function<std::string()>& beforeReplace) {
  if (IsRemotePath(path)) return "Not yet on a remote side: nothing saved";
  return local_.SaveFile(path, bytes, beforeReplace);
}

}  // namespace sidewise
