#pragma once
// The pieces of a path and the search pattern that a typed path stands for.

#include <string>
#include <string_view>

#include "platform/files.h"

namespace sidewise {

// A path cut into its directory part (up to and including the last "/"), its
// name part and its extension part (from the last "." of the last component
// on, unless that "." is the component's first character). Nothing is cut.
struct PathParts {
  std::string directory;
  std::string name;
  std::string extension;
};

[[nodiscard]] PathParts SplitPath(const std::string& path);

// The directory part of a path alone.
[[nodiscard]] std::string DirectoryPart(const std::string& path);

// The last part of a path or a tree row's name, a "/" at its end passed over:
// "c" of "a/b/c" and of "/a/b/c/", the whole of "c", "" of "/".
[[nodiscard]] std::string_view LastPart(std::string_view path);

// What comes before the last part, up to and including its "/": "a/b/" of
// "a/b/c" and of "a/b/c/", "/" of "/a", "" of "c" and of "/".
[[nodiscard]] std::string_view ParentOf(std::string_view path);

// True when the directory parts of two paths are one directory: the same text,
// or two names of it (a link, a bind mount).
[[nodiscard]] bool SameDirectoryOfPaths(Files& files, const std::string& left,
                                        const std::string& right);

// True when the text holds "*" or "?".
[[nodiscard]] bool HasWildcards(const std::string& text);

// The text with a default name ("*") and extension (".*") where it has none.
[[nodiscard]] std::string CompletePattern(const std::string& text);

// The full search pattern of a typed path: absolute (a relative path starts in
// the current directory, "~" and "~/" in the home directory), "." and ".."
// components resolved, case kept; a last component without wildcards that
// names an existing entry is taken as a directory and all its entries are read.
// A path on another host ("[user@]host:path", see platform/remote_path.h) is
// made absolute on that host the same way, its home for a relative path:
// "host:/abs/dir/*.*".
[[nodiscard]] std::string NormalisePath(Files& files, const std::string& text);

// True when a typed path names nothing on disk: its last part holds no "*" or
// "?", and its search pattern (NormalisePath of it) matches no entry of a
// directory that exists. (A mistyped directory would otherwise become a
// pattern in its parent.)
[[nodiscard]] bool NamesNothing(Files& files, const std::string& text, const std::string& pattern);

}  // namespace sidewise
