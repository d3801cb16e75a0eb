#pragma once
// Turns one key as ncursesw reports it into an input event: a named key, a
// character, or Ctrl and a letter.

#include <cstdint>
#include <optional>

#include "platform/input_event.h"

namespace sidewise {

// The key codes that the terminal binds to Ctrl+Left, Ctrl+Right, Ctrl+PgDn
// and Ctrl+PgUp itself:
// above every code that ncurses hands out at run time.
inline constexpr int kCtrlLeftKey = 0x1000;
inline constexpr int kCtrlRightKey = 0x1001;
inline constexpr int kCtrlPgDnKey = 0x1002;
inline constexpr int kCtrlPgUpKey = 0x1003;

// The event of one key read with get_wch: `isKeyCode` tells a function key
// code (KEY_CODE_YES) from a typed character. Nothing means that the key is ignored.
[[nodiscard]] std::optional<InputEvent> DecodeKey(bool isKeyCode, std::uint32_t value);

}  // namespace sidewise
