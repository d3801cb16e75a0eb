#pragma once
// "/": a search by name. A one-line prompt on the detail row; each character
// typed moves the bar to the first row at or after the one it stood on whose
// name (its path, in the tree view) holds the text, scrolling as needed;
// Enter keeps the bar there, Esc puts it back. "/" and Enter at once look for
// the last text again from the row after the bar, round past the last row.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "screen/program_state.h"

namespace sidewise {

// True when `name` holds `text`: without a capital letter in `text`, capitals
// and small letters count as one.
[[nodiscard]] bool NameHolds(std::string_view name, std::string_view text);

// Where a search found its row.
struct FoundRow {
  std::size_t index = 0;
  bool wrapped = false;  // found only past the last row, from the first
};

// The first row at or after `from` whose name holds `text`; with `wrap`, the
// rows before `from` follow the last. None when no row holds it.
[[nodiscard]] std::optional<FoundRow> FindRow(const ProgramState& state, std::string_view text,
                                              std::size_t from, bool wrap);

// The prompt and its keys, until Enter or Esc; what the detail line says next.
[[nodiscard]] std::string SearchCommand(ProgramState& state, Platform& platform);

}  // namespace sidewise
