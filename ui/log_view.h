#pragma once
// The journal's screen ("L"): every step logged, newest first, one a row
// (when, what was done, its result, the bytes and the paths cut in their
// middle), over the whole terminal at its size; a bar moved with the arrow
// keys and the page keys, Esc to go back.

#include <cstdint>
#include <span>
#include <string_view>

#include "dirmodel/journal_record.h"
#include "platform/input_event.h"
#include "platform/keymap.h"
#include "screen/canvas.h"

namespace sidewise {

enum class LogKey : std::uint8_t { kUp, kDown, kPageUp, kPageDown, kHome, kEnd, kLeave };

// The keys of the journal's screen.
[[nodiscard]] std::span<const KeyRow<LogKey>> LogViewKeymap();

// Shows the records (newest first) read from the journal at `path` until Esc
// or Ctrl+C, drawn anew at once when the terminal's size changes; the caller
// draws its own screen again afterwards.
void ShowJournal(const Canvas& canvas, EventSource& events, std::span<const JournalRecord> records,
                 std::string_view path);

}  // namespace sidewise
