#include "app/input.h"

#include <array>
#include <utility>

namespace sidewise {

int MapExtendedKey(int secondCode) {
  static constexpr std::array<std::pair<int, int>, 10> kMapped{{
      {scan::kF1, key::kF1},
      {scan::kF5, key::kF5},
      {scan::kDel, key::kDel},
      {scan::kIns, key::kIns},
      {scan::kLeft, key::kLeft},
      {scan::kRight, key::kRight},
      {scan::kUp, key::kUp},
      {scan::kDown, key::kDown},
      {scan::kPgUp, key::kPgUp},
      {scan::kPgDn, key::kPgDn},
  }};
  for (const auto& [second, code] : kMapped) {
    if (second == secondCode) return code;
  }
  return secondCode;
}

int ReadKeyCode(Platform& platform) {
  const int raw = platform.keyboard.ReadRawKey();
  if (raw != 0) return raw;
  return MapExtendedKey(platform.keyboard.ReadRawKey());
}

void SetUpMouse(ProgramState& state, Platform&) { state.mousePresent = false; }

int WaitForInput(ProgramState&, Platform& platform, Selection&) { return ReadKeyCode(platform); }

}  // namespace sidewise
