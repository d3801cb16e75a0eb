#include "platform/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace sidewise {

namespace {

using keychar::kBackspace;
using keychar::kEnter;
constexpr int kDelete = 127;
constexpr std::uint32_t kFirstC1Control = 0x80;
constexpr std::uint32_t kLastC1Control = 0x9F;

// The second codes of the extended keys that the terminal reports by a code.
// The keypad's own Home, PgUp, End and PgDn (KEY_A1 ...) count as those keys.
constexpr std::array<std::pair<int, int>, 24> kSecondCodes{{
    {KEY_F(1), scan::kF1},     {KEY_F(2), scan::kF1 + 1}, {KEY_F(3), scan::kF1 + 2},
    {KEY_F(4), scan::kF1 + 3}, {KEY_F(5), scan::kF5},     {KEY_F(6), scan::kF5 + 1},
    {KEY_F(7), scan::kF5 + 2}, {KEY_F(8), scan::kF5 + 3}, {KEY_F(9), scan::kF5 + 4},
    {KEY_F(10), scan::kF10},   {KEY_HOME, scan::kHome},   {KEY_A1, scan::kHome},
    {KEY_UP, scan::kUp},       {KEY_PPAGE, scan::kPgUp},  {KEY_A3, scan::kPgUp},
    {KEY_LEFT, scan::kLeft},   {KEY_RIGHT, scan::kRight}, {KEY_END, scan::kEnd},
    {KEY_C1, scan::kEnd},      {KEY_DOWN, scan::kDown},   {KEY_NPAGE, scan::kPgDn},
    {KEY_C3, scan::kPgDn},     {KEY_IC, scan::kIns},      {KEY_DC, scan::kDel},
}};

std::vector<int> DecodeKeyCode(int code) {
  if (code == KEY_BACKSPACE) return {kBackspace};
  if (code == KEY_ENTER) return {kEnter};
  if (code == kCtrlLeftKey) return {0, scan::kCtrlLeft};
  if (code == kCtrlRightKey) return {0, scan::kCtrlRight};
  if (code == kCtrlPgDnKey) return {0, scan::kCtrlPgDn};
  if (code == kCtrlPgUpKey) return {0, scan::kCtrlPgUp};
  for (const auto& [keyCode, second] : kSecondCodes) {
    if (keyCode == code) return {0, second};
  }
  return {};
}

std::vector<int> DecodeCharacter(std::uint32_t ch) {
  // Ctrl+Space gives 0, which would read as the start of an extended key.
  if (ch == 0) return {};
  if (ch == kDelete) return {kBackspace};
  if (ch < 0x80) return {static_cast<int>(ch)};
  if (ch >= kFirstC1Control && ch <= kLastC1Control) return {};
  if (ch > 0x10FFFF) return {};
  if (const auto code = UnicodeToCp437(static_cast<char32_t>(ch))) return {*code};
  return {kWideCharBase + static_cast<int>(ch)};
}

}  // namespace

std::vector<int> DecodeKey(bool isKeyCode, std::uint32_t value) {
  if (isKeyCode) return DecodeKeyCode(static_cast<int>(value));
  return DecodeCharacter(value);
}

}  // namespace sidewise
