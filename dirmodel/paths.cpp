#include "dirmodel/paths.h"

#include <optional>
#include <vector>

#include "platform/remote_path.h"

namespace sidewise {

namespace {

// The typed text made absolute, before its dots are resolved.
std::string Absolute(Files& files, const std::string& text) {
  if (!text.empty() && text[0] == '/') return text;
  const bool fromHome = text == "~" || text.rfind("~/", 0) == 0;
  std::string path = fromHome ? files.HomeDirectory() : files.CurrentDirectory();
  path += '/';
  path.append(text, fromHome ? 1 : 0);
  return path;
}

// Resolves "." and ".." components and doubled slashes of an absolute path.
// A path whose last component is empty, "." or ".." names a directory and
// keeps its final "/".
std::string ResolveDots(const std::string& path) {
  std::vector<std::string> parts;
  bool endsInDirectory = false;
  std::string::size_type start = 1;
  while (start <= path.size()) {
    std::string::size_type end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    endsInDirectory = part.empty() || part == "." || part == "..";
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) {
    result += '/';
    result += part;
  }
  if (result.empty() || endsInDirectory) result += "/";
  return result;
}

// True when a search for the exact path finds an entry: a directory, a file,
// hidden or not.
bool EntryExists(Files& files, const std::string& path) {
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  return files.FindFirst(path, attr::kDirectory | attr::kHidden, entry, search) == code::kOk;
}

// The search pattern of a path on another host: made absolute once there (a
// relative path, "~" and "~/" start in the host's home), so that every later
// path of the side is "host:/abs/path".
std::string NormaliseRemotePath(Files& files, const RemoteSpec& remote) {
  std::string path = remote.path;
  if (path.empty() || path[0] != '/') {
    const bool fromHome = path == "~" || path.rfind("~/", 0) == 0;
    std::string home = files.HomeDirectoryOn(remote.host);
    if (home.empty()) home = "/";
    path = home + "/" + path.substr(fromHome ? 1 : 0);
  }
  const std::string full = ResolveDots(path);
  const PathParts parts = SplitPath(full);
  const std::string host = remote.host + ":";
  const bool dots = parts.name == "." || parts.name == "..";
  if (!parts.name.empty() && !dots && !HasWildcards(parts.name) &&
      EntryExists(files, host + parts.directory + parts.name)) {
    return host + parts.directory + parts.name + "/*.*";
  }
  return host + CompletePattern(full);
}

}  // namespace

PathParts SplitPath(const std::string& path) {
  PathParts parts;
  const std::string::size_type slash = path.find_last_of('/');
  const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
  parts.directory = path.substr(0, nameStart);
  const std::string last = path.substr(nameStart);
  const std::string::size_type point = last.find_last_of('.');
  // "." and ".." name directories and have no extension; nor has ".config".
  if (point == std::string::npos || point == 0 || last == "..") {
    parts.name = last;
  } else {
    parts.name = last.substr(0, point);
    parts.extension = last.substr(point);
  }
  return parts;
}

std::string DirectoryPart(const std::string& path) { return SplitPath(path).directory; }

std::string_view ParentOf(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::string_view::size_type slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view LastPart(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return path.substr(ParentOf(path).size());
}

bool HasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

std::string CompletePattern(const std::string& text) {
  const PathParts parts = SplitPath(text);
  // The directory part always ends in "/" (or is empty), so the name goes
  // straight after it.
  std::string pattern = parts.directory;
  pattern += parts.name.empty() ? std::string_view("*") : std::string_view(parts.name);
  pattern += parts.extension.empty() ? std::string_view(".*") : std::string_view(parts.extension);
  return pattern;
}

std::string NormalisePath(Files& files, const std::string& text) {
  if (const std::optional<RemoteSpec> remote = RemoteOf(text)) {
    return NormaliseRemotePath(files, *remote);
  }
  const std::string full = ResolveDots(Absolute(files, text));
  const PathParts parts = SplitPath(full);
  // A name part of "." or ".." (as in "..txt" or "...") is no directory of
  // its own: searching for it would find this directory or its parent.
  const bool dots = parts.name == "." || parts.name == "..";
  if (!parts.name.empty() && !dots && !HasWildcards(parts.name) &&
      EntryExists(files, parts.directory + parts.name)) {
    return parts.directory + parts.name + "/*.*";
  }
  return CompletePattern(full);
}

bool NamesNothing(Files& files, const std::string& text, const std::string& pattern) {
  const std::optional<RemoteSpec> remote = RemoteOf(text);
  const PathParts typed = SplitPath(remote ? remote->path : ResolveDots(Absolute(files, text)));
  if (HasWildcards(typed.name + typed.extension)) return false;
  // A remote directory's pattern matches at least its ".": no listing is
  // sent over the link to learn that (its read says what is wrong).
  if (remote && pattern.ends_with("/*.*")) return false;
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  return files.FindFirst(pattern, attr::kAll, entry, search) == code::kNoMoreFiles;
}

bool SameDirectoryOfPaths(Files& files, const std::string& left, const std::string& right) {
  const std::string leftDirectory = DirectoryPart(left);
  const std::string rightDirectory = DirectoryPart(right);
  return leftDirectory == rightDirectory || files.SameDirectory(leftDirectory, rightDirectory);
}

}  // namespace sidewise
