/*
 * Translates input events into PC key codes and back, with both directions reading the same two
 * tables for named keys. Other characters are told apart by the range of their code: control codes
 * below 32, ASCII, the upper half of code page 437, and Unicode from kWideCharBase up.
 */
#include "platform/pc_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace sidewise {

namespace {

constexpr int kCtrlOffset = 64;  // Ctrl+A is 1
constexpr int kFirstPrintable = 32;
constexpr int kDelete = 127;

// The function keys have consecutive codes: F2 is 59 + 1 = 60 and F9 is 63 + 4 = 67, next to F10
// at 68.
constexpr std::array<std::pair<KeyName, int>, 24> kSecondCodes{{
    {KeyName::kUp, scan::kUp},         {KeyName::kDown, scan::kDown},
    {KeyName::kLeft, scan::kLeft},     {KeyName::kRight, scan::kRight},
    {KeyName::kHome, scan::kHome},     {KeyName::kEnd, scan::kEnd},
    {KeyName::kPgUp, scan::kPgUp},     {KeyName::kPgDn, scan::kPgDn},
    {KeyName::kIns, scan::kIns},       {KeyName::kDel, scan::kDel},
    {KeyName::kCtrlLeft, scan::kCtrlLeft}, {KeyName::kCtrlRight, scan::kCtrlRight},
    {KeyName::kCtrlPgDn, scan::kCtrlPgDn}, {KeyName::kCtrlPgUp, scan::kCtrlPgUp},
    {KeyName::kF1, scan::kF1},         {KeyName::kF2, scan::kF1 + 1},
    {KeyName::kF3, scan::kF1 + 2},     {KeyName::kF4, scan::kF1 + 3},
    {KeyName::kF5, scan::kF5},         {KeyName::kF6, scan::kF5 + 1},
    {KeyName::kF7, scan::kF5 + 2},     {KeyName::kF8, scan::kF5 + 3},
    {KeyName::kF9, scan::kF5 + 4},     {KeyName::kF10, scan::kF10},
}};

constexpr std::array<std::pair<KeyName, int>, 3> kCharacterKeys{{
    {KeyName::kEnter, keychar::kEnter},
    {KeyName::kEsc, keychar::kEsc},
    {KeyName::kBackspace, keychar::kBackspace},
}};

std::optional<PcKey> PcKeyOfName(KeyName name) {
  for (const auto& [each, code] : kCharacterKeys) {
    if (each == name) return PcKey{code, false};
  }
  for (const auto& [each, code] : kSecondCodes) {
    if (each == name) return PcKey{code, true};
  }
  return std::nullopt;
}

// U+00E9 is in code page 437 and gives 0x82; U+20AC is not and gives 0x1000000 + 0x20AC =
// 0x10020AC.
int CodeOfCharacter(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (const auto code = UnicodeToCp437(ch)) return *code;
  return kWideCharBase + static_cast<int>(ch);
}

}  // namespace

std::optional<PcKey> PcKeyOf(const InputEvent& event) {
  switch (event.kind) {
    case EventKind::kKey:
      return PcKeyOfName(event.key);
    case EventKind::kCharacter:
      // Counts on an upper-case letter: 'C' is 67 and gives 3.
      if (event.ctrl) return PcKey{static_cast<int>(event.character) - kCtrlOffset, false};
      return PcKey{CodeOfCharacter(event.character), false};
    case EventKind::kResize:
      return PcKey{scan::kResized, true};
    case EventKind::kMouse:
    case EventKind::kWheel:
    case EventKind::kTimeout:
      break;
  }
  return std::nullopt;
}

std::optional<InputEvent> EventOfPcKey(PcKey key) {
  if (key.extended) {
    if (key.code == scan::kResized) return InputEvent::Resize();
    for (const auto& [name, code] : kSecondCodes) {
      if (code == key.code) return InputEvent::Key(name);
    }
    return std::nullopt;
  }
  // Looked up before the control range, since 13 would otherwise come back as Ctrl+M. In turn, a
  // Ctrl+M event becomes 13 and returns as Enter.
  for (const auto& [name, code] : kCharacterKeys) {
    if (code == key.code) return InputEvent::Key(name);
  }
  // The reverse of the Ctrl step in PcKeyOf: 3 + 64 = 67, 'C'.
  if (key.code >= 0 && key.code < kFirstPrintable) {
    return InputEvent::Ctrl(static_cast<char32_t>(key.code + kCtrlOffset));
  }
  if (key.code >= kWideCharBase) return InputEvent::Character(static_cast<char32_t>(key.code - kWideCharBase));
  if (key.code <= kDelete) return InputEvent::Character(static_cast<char32_t>(key.code));
  if (key.code <= 0xFF) return InputEvent::Character(Cp437ToUnicode(static_cast<std::uint8_t>(key.code)));
  // Codes from 0x100 up to just below kWideCharBase stand for no character.
  return std::nullopt;
}

// Elements are ints because a wide character's code does not fit in a byte.
std::vector<int> PcKeyBytes(PcKey key) {
  if (key.extended) return {0, key.code};
  return {key.code};
}

}  // namespace sidewise
