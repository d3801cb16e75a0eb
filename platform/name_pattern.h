#pragma once
// The name part of a search pattern: which names it matches.

#include <string_view>

namespace sidewise {

// True when a name matches a search pattern: "*" any run of characters, "?"
// one character, everything else itself (case counts); a pattern ending in
// ".*" also matches the name without an extension, so "*.*" matches every name.
[[nodiscard]] bool NameMatches(std::string_view pattern, std::string_view name);

}  // namespace sidewise
