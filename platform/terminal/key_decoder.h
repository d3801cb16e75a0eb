#pragma once
// Turns one key as ncursesw reports it into the raw key bytes of the PC
// keyboard: a character, or 0 followed by the second code of an extended key.

#include <cstdint>
#include <vector>

namespace sidewise {

// The key codes that the terminal binds to Ctrl+Left, Ctrl+Right, Ctrl+PgDn
// and Ctrl+PgUp itself:
// above every code that ncurses hands out at run time.
inline constexpr int kCtrlLeftKey = 0x1000;
inline constexpr int kCtrlRightKey = 0x1001;
inline constexpr int kCtrlPgDnKey = 0x1002;
inline constexpr int kCtrlPgUpKey = 0x1003;

// The raw key bytes of one key read with get_wch: `isKeyCode` tells a function
// key code (KEY_CODE_YES) from a typed character. An empty result means that
// the key is ignored.
[[nodiscard]] std::vector<int> DecodeKey(bool isKeyCode, std::uint32_t value);

}  // namespace sidewise
