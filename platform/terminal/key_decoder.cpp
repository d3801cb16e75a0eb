/*
 * Sorts one key read by ncurses into an input event, or into nothing when the program should
 * ignore it. Function key codes are looked up in a table, while typed characters are classified by
 * range. No state is kept between calls.
 */
#include "platform/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <array>
#include <utility>

namespace sidewise {

namespace {

constexpr std::uint32_t kBackspaceByte = 8;
constexpr std::uint32_t kEnterByte = 13;
constexpr std::uint32_t kEscByte = 27;
constexpr std::uint32_t kFirstPrintable = 32;
constexpr std::uint32_t kDelete = 127;
constexpr std::uint32_t kFirstC1Control = 0x80;
constexpr std::uint32_t kLastC1Control = 0x9F;
constexpr std::uint32_t kCtrlOffset = 64;  // Ctrl+A is 1

// The named keys that the terminal reports by a code. The keypad's own Home,
// PgUp, End and PgDn (KEY_A1 ...) count as those keys.
constexpr std::array<std::pair<int, KeyName>, 30> kNamedKeys{{
    {KEY_F(1), KeyName::kF1},      {KEY_F(2), KeyName::kF2},     {KEY_F(3), KeyName::kF3},
    {KEY_F(4), KeyName::kF4},      {KEY_F(5), KeyName::kF5},     {KEY_F(6), KeyName::kF6},
    {KEY_F(7), KeyName::kF7},      {KEY_F(8), KeyName::kF8},     {KEY_F(9), KeyName::kF9},
    {KEY_F(10), KeyName::kF10},    {KEY_HOME, KeyName::kHome},   {KEY_A1, KeyName::kHome},
    {KEY_UP, KeyName::kUp},        {KEY_PPAGE, KeyName::kPgUp},  {KEY_A3, KeyName::kPgUp},
    {KEY_LEFT, KeyName::kLeft},    {KEY_RIGHT, KeyName::kRight}, {KEY_END, KeyName::kEnd},
    {KEY_C1, KeyName::kEnd},       {KEY_DOWN, KeyName::kDown},   {KEY_NPAGE, KeyName::kPgDn},
    {KEY_C3, KeyName::kPgDn},      {KEY_IC, KeyName::kIns},      {KEY_DC, KeyName::kDel},
    {kCtrlLeftKey, KeyName::kCtrlLeft}, {kCtrlRightKey, KeyName::kCtrlRight},
    {kCtrlPgDnKey, KeyName::kCtrlPgDn}, {kCtrlPgUpKey, KeyName::kCtrlPgUp},
    {KEY_BACKSPACE, KeyName::kBackspace}, {KEY_ENTER, KeyName::kEnter},
}};

std::optional<InputEvent> DecodeKeyCode(int code) {
  for (const auto& [keyCode, name] : kNamedKeys) {
    if (keyCode == code) return InputEvent::Key(name);
  }
  // Codes outside the table end here, such as F11 and F12, which the terminal binds but no event
  // names.
  return std::nullopt;
}

std::optional<InputEvent> DecodeCharacter(std::uint32_t ch) {
  // These single bytes must be tested before the control range below, or 8 would come out as
  // Ctrl+H.
  if (ch == kBackspaceByte || ch == kDelete) return InputEvent::Key(KeyName::kBackspace);
  // The terminal sets nonl(), so Enter stays 13; a byte 10 falls through and becomes Ctrl+J (10 +
  // 64 = 74, 'J').
  if (ch == kEnterByte) return InputEvent::Key(KeyName::kEnter);
  if (ch == kEscByte) return InputEvent::Key(KeyName::kEsc);
  // Ctrl+Space gives 0, which no key of the program uses.
  if (ch == 0) return std::nullopt;
  // Bytes 28 to 31 also pass here and give '\', ']', '^' and '_', so the result is not always a
  // letter.
  if (ch < kFirstPrintable) return InputEvent::Ctrl(static_cast<char32_t>(ch + kCtrlOffset));
  if (ch >= kFirstC1Control && ch <= kLastC1Control) return std::nullopt;
  if (ch > 0x10FFFF) return std::nullopt;
  return InputEvent::Character(static_cast<char32_t>(ch));
}

}  // namespace

std::optional<InputEvent> DecodeKey(bool isKeyCode, std::uint32_t value) {
  // The flag decides because the two ranges overlap: 0x1000 is kCtrlLeftKey as a code but U+1000
  // as a character.
  if (isKeyCode) return DecodeKeyCode(static_cast<int>(value));
  return DecodeCharacter(value);
}

}  // namespace sidewise
