#pragma once
// Where the editor draws and in which attributes.

#include <cstddef>
#include <cstdint>

namespace sidewise::editor_layout {

inline constexpr int kWindowLeft = 2;
inline constexpr int kWindowTop = 3;
inline constexpr int kWindowRight = 79;
inline constexpr int kWindowBottom = 23;
inline constexpr std::size_t kWindowColumns = kWindowRight - kWindowLeft + 1;
inline constexpr std::size_t kWindowRows = kWindowBottom - kWindowTop + 1;
inline constexpr int kStatusRow = 25;

// Page commands keep one line of the old page in view.
inline constexpr std::size_t kPageLines = kWindowRows - 1;

inline constexpr std::uint8_t kTextAttr = 0x07;
inline constexpr std::uint8_t kBlockAttr = 0x70;
inline constexpr std::uint8_t kFrameAttr = 0x07;
inline constexpr std::uint8_t kStatusAttr = 0x70;

inline constexpr const char* kQuitHelp = "         ^K^D quit and save, ^K^Q quit no save ";
inline constexpr const char* kAbandonQuestion = " Changes made. Abandon all windows? (Y/N) ";
inline constexpr const char* kFindPrompt = " Find: ";
inline constexpr std::size_t kMaxFindUnits = 60;

}  // namespace sidewise::editor_layout
