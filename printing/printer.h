#pragma once
// Printer output: the ready test, the page eject with its fault prompt, and the
// three direct operations that hand the printer one character at a time.

#include <cstdint>
#include <string_view>

#include "screen/program_state.h"

namespace sidewise {

// True when the printer is selected and has paper.
[[nodiscard]] bool PrinterReady(Platform& platform);

// Sends a form feed; on a fault asks on row 1 whether to abort, retry or ignore.
// Abort ends the program (ProgramHalt with the status as exit code).
void EjectPage(ProgramState& state, Platform& platform);

// The time a character of the direct operations may wait, in clock ticks.
[[nodiscard]] std::uint16_t TimeoutTicks(const ProgramState& state);

// Each direct operation returns false when a character timed out: the rest of
// its characters are lost. Nothing to send counts as done.

// Sends the character `count` times.
bool PrintRepeat(ProgramState& state, Platform& platform, char32_t ch, std::uint8_t count);
// Sends `indent` blanks and the text (nothing of either when the text is
// empty), then a line feed without a carriage return.
bool PrintIndented(ProgramState& state, Platform& platform, std::string_view text,
                   std::uint16_t indent);
// Sends the text centred in exactly `width` cells of fill (the odd one on the
// right), a character of two columns taking two; a longer text is cut to the
// characters that fit whole.
bool PrintCentred(ProgramState& state, Platform& platform, std::string_view text,
                  std::uint8_t width, char32_t fill);

}  // namespace sidewise
