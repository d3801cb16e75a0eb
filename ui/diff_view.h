#pragma once
// The difference view of a pair of files, over the whole terminal: a text
// pair's lines aligned side by side by their changes, with line numbers, the
// changed characters of a line marked and a blank band against a line of one
// side alone; a binary pair in hex from its first differing byte. The user
// moves through the changes and takes them across, one side's lines into the
// other, and says on leaving whether the files so changed are saved.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dirmodel/dir_list.h"
#include "platform/clock.h"
#include "platform/input_event.h"
#include "platform/keymap.h"
#include "screen/canvas.h"

namespace sidewise {

// What a key of the difference view does.
enum class DiffAction : std::uint8_t {
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kFirst,
  kLast,
  kShiftLeft,
  kShiftRight,
  kNextChange,
  kPreviousChange,
  kBlanks,
  kTakeToRight,
  kTakeToLeft,
  kTakeBack,
  kEdit,
  kHelp,
  kClose,
};

// The view's keymap: every key it acts on, with its help text.
[[nodiscard]] std::span<const KeyRow<DiffAction>> DiffViewKeymap();

// The key line at the foot of the view.
inline constexpr std::string_view kDiffKeyLine =
    "N/B CHANGE  > < TAKE ACROSS  ^U TAKE BACK  W BLANKS  E EDIT  F1 KEYS  ESC BACK";

// The pair the view shows: both files' paths and bytes, and the name the
// user knows the pair by.
struct DiffFiles {
  std::string name;
  std::string leftPath;
  std::string rightPath;
  std::string left;
  std::string right;
};

// A file's new bytes that the user chose to save.
struct ChangedFile {
  Side side = Side::kLeft;
  std::string bytes;
};

// Edits the file of the side in the editor with the cursor on the line
// (from 1), then reads both files again into the DiffFiles; false when they
// could not be read again (the view then closes).
using DiffEditor = std::function<bool(Side side, std::size_t line)>;

// Shows the pair until Esc; with changes taken across it asks whether to
// save them. E edits the file of `side` (the side the bar was on, its path
// lit on the second row) at the current change. What to save (nothing for
// NO, or when nothing was taken across), each side once. The screen is left
// for the caller's render.
[[nodiscard]] std::vector<ChangedFile> ShowDifference(const Canvas& canvas, EventSource& events,
                                                      Clock& clock, DiffFiles& files, Side side,
                                                      const DiffEditor& edit);

}  // namespace sidewise
