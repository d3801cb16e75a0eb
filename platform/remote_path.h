#pragma once
// A side on another host, written as scp and rsync write it: "[user@]host:path".

#include <optional>
#include <string>
#include <string_view>

namespace sidewise {

// The host ("user@host" when a user is named) and the path on it of a
// remote side; the path is "" for the remote home.
struct RemoteSpec {
  std::string host;
  std::string path;
};

// The host and path of a text that names a remote side: a ":" before any "/",
// with a host before it that is not empty and does not begin with "-" (which
// the remote shell would take as an option). Everything else is a local path:
// "./a:b", "/a:b", "a/b:c", ":x" and a text without ":".
[[nodiscard]] std::optional<RemoteSpec> RemoteOf(std::string_view text);

// True when the text names a remote side.
[[nodiscard]] bool IsRemotePath(std::string_view text);

}  // namespace sidewise
