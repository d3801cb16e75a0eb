#pragma once
// The one progress row of a long run (a copy, a run over many entries, "=" and
// "A", a reading of the trees): on the row above the status numbers, shown
// after half a second (or at once), drawn at most once a clock tick, with the
// one watch for Esc; the row's cells come back when it ends.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/program_state.h"

namespace sidewise {

// How the row of a run shows.
struct ProgressLook {
  bool atOnce = false;   // shown from the start, not after half a second
  bool centred = true;   // the text centred on the row, else from its left end
};

// How fast a run goes: its rate ("47.7 MiB/s") and the time left ("6 seconds").
struct Pace {
  std::string rate;
  std::string left;
};

// The pace of `done` bytes of `total` after that many milliseconds; none
// before the first byte.
[[nodiscard]] std::optional<Pace> PaceOf(std::int64_t done, std::int64_t total,
                                         std::int64_t milliseconds);

class ProgressRow {
 public:
  ProgressRow(ProgramState& state, Platform& platform, ProgressLook look = {});
  ~ProgressRow();
  ProgressRow(const ProgressRow&) = delete;
  ProgressRow& operator=(const ProgressRow&) = delete;

  // Told the text for the row's width and the milliseconds taken, drawn once
  // the row shows and at most once a tick; false once the user pressed Esc.
  [[nodiscard]] bool Step(const std::function<std::string(int columns, std::int64_t ms)>& text);
  // Draws a text now, the row shown from here on.
  void Show(std::string_view text);
  // Whether the user pressed Esc, looked for at most once a tick while the
  // row shows; any other key, click or resize meanwhile is dropped.
  [[nodiscard]] bool StopAsked();
  // Counts the time from now (after a question was answered).
  void Restart();

 private:
  void CountTicks();
  bool LookForEsc();
  void Draw(std::string_view text);

  ProgramState& state_;
  Platform& platform_;
  ProgressLook look_;
  std::uint32_t lastTicks_;
  std::uint32_t ticks_ = 0;      // since the run began
  std::uint32_t drawnAt_ = 0;    // the ticks of the row's last drawing
  std::uint32_t lookedAt_ = 0;   // the ticks of the last look for Esc
  bool shown_ = false;
  bool stopped_ = false;
  int row_;
  CellBuffer saved_;
};

}  // namespace sidewise
