/*
 * Splits a text at its first ":" into host and path.
 */
#include "platform/remote_path.h"

namespace sidewise {

std::optional<RemoteSpec> RemoteOf(std::string_view text) {
  const std::string_view::size_type colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || text[0] == '-') return std::nullopt;
  if (text.substr(0, colon).find('/') != std::string_view::npos) return std::nullopt;
  // Later colons stay in the path: "h:a:b" gives host "h" and path "a:b".
  return RemoteSpec{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
}

bool IsRemotePath(std::string_view text) { return RemoteOf(text).has_value(); }

}  // namespace sidewise
