/*
 * Times a long run in clock ticks and draws its progress over the detail row, whose cells are
 * saved at the first drawing and put back by the destructor. Step counts the ticks, draws when due
 * and then looks for Esc; StopAsked does so without drawing. A stop once seen stays set, so later
 * calls report it too.
 */
#include "app/progress_row.h"

#include <algorithm>

#include "app/detail_line.h"
#include "platform/event_reader.h"

namespace sidewise {

namespace {

// The clock counts 18.2 ticks a second.
constexpr std::int64_t kTicksPerTenSeconds = 182;
// A run shorter than this shows no row (9 ticks: half a second).
constexpr std::uint32_t kShowAfterTicks = 9;

std::int64_t Milliseconds(std::uint32_t ticks) {
  // Widened before the multiplication, which in 32 bits would overflow past 429496 ticks; 9 ticks
  // give 494 ms.
  return static_cast<std::int64_t>(ticks) * 10000 / kTicksPerTenSeconds;
}

}  // namespace

std::optional<Pace> PaceOf(std::int64_t done, std::int64_t total, std::int64_t milliseconds) {
  // Keeps both divisors below above zero. For example, 10,000,000 of 40,000,000 bytes after 2000
  // ms is 5,000,000 a second, with 6 seconds left.
  if (milliseconds <= 0 || done <= 0) return std::nullopt;
  const double bytesPerSecond =
      static_cast<double>(done) * 1000.0 / static_cast<double>(milliseconds);
  const auto left = static_cast<std::uint64_t>(
      static_cast<double>(std::max<std::int64_t>(total - done, 0)) / bytesPerSecond + 0.5);
  return Pace{SizeText(static_cast<std::int64_t>(bytesPerSecond)) + "/s", SpanText(left)};
}

ProgressRow::ProgressRow(ProgramState& state, Platform& platform, ProgressLook look)
    : state_(state),
      platform_(platform),
      look_(look),
      lastTicks_(platform.clock.Ticks()),
      row_(state.layout.detailRow) {}

ProgressRow::~ProgressRow() {
  if (shown_) state_.screen.RestoreCells(saved_, 1, row_, state_.layout.columns, 1);
}

void ProgressRow::Restart() {
  lastTicks_ = platform_.clock.Ticks();
  ticks_ = 0;
}

void ProgressRow::CountTicks() {
  const std::uint32_t now = platform_.clock.Ticks();
  // Without the test the unsigned difference would wrap to a huge span; the span across the
  // rollover counts as 0.
  ticks_ += now >= lastTicks_ ? now - lastTicks_ : 0;  // the count rolls over at midnight
  lastTicks_ = now;
}

void ProgressRow::Draw(std::string_view text) {
  const int columns = state_.layout.columns;
  const std::uint8_t normal = state_.colours.normalAttr;
  if (!shown_) {
    // Saved only once: a second save would keep the progress text instead of the cells beneath it.
    state_.screen.SaveAndClear(saved_, 1, row_, columns, 1, normal);
    shown_ = true;
  }
  drawnAt_ = ticks_;
  if (look_.centred) {
    state_.screen.WriteCentred(text, 1, row_, columns, normal, normal);
  } else {
    WriteDetailRow(state_, text);
  }
  platform_.display.Flush();
}

void ProgressRow::Show(std::string_view text) {
  CountTicks();
  Draw(text);
}

bool ProgressRow::Step(const std::function<std::string(int columns, std::int64_t ms)>& text) {
  CountTicks();
  if (!shown_ && !look_.atOnce && ticks_ < kShowAfterTicks) return true;
  // drawnAt_ starts at 0 like ticks_, so a row shown at once needs the shown_ test to be drawn in
  // tick 0.
  if (!shown_ || ticks_ != drawnAt_) Draw(text(state_.layout.columns, Milliseconds(ticks_)));
  return !LookForEsc();
}

bool ProgressRow::StopAsked() {
  if (stopped_) return true;
  CountTicks();
  return LookForEsc();
}

bool ProgressRow::LookForEsc() {
  if (stopped_) return true;
  // Nothing is read from the keyboard before the row shows: keys typed ahead
  // of a short run stay for the main loop.
  if ((!shown_ && !look_.atOnce) || ticks_ == lookedAt_) return false;
  lookedAt_ = ticks_;
  stopped_ = EscTyped(platform_.events);
  return stopped_;
}

}  // namespace sidewise
