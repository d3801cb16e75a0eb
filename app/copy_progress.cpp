#include "app/copy_progress.h"

#include <algorithm>
#include <cstdio>

#include "platform/event_reader.h"

namespace sidewise {

namespace {

// The clock counts 18.2 ticks a second.
constexpr std::int64_t kTicksPerTenSeconds = 182;
// A copy shorter than this shows no line (9 ticks: half a second).
constexpr std::uint32_t kShowAfterTicks = 9;

std::int64_t Milliseconds(std::uint32_t ticks) {
  return static_cast<std::int64_t>(ticks) * 10000 / kTicksPerTenSeconds;
}

std::string Printed(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Minutes and seconds (hours too, past an hour).
std::string Duration(std::int64_t seconds) {
  if (seconds >= 3600) {
    return Printed("%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                   static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  }
  return Printed("%lld:%02lld", static_cast<long long>(seconds / 60),
                 static_cast<long long>(seconds % 60));
}

// The rate and the time left of `done` bytes of `total` in that many
// milliseconds: "  12.3 MiB/s  0:42 LEFT", or nothing before the first bytes.
std::string RateAndTimeLeft(std::int64_t done, std::int64_t total, std::int64_t milliseconds) {
  if (milliseconds <= 0 || done <= 0) return {};
  const double bytesPerSecond =
      static_cast<double>(done) * 1000.0 / static_cast<double>(milliseconds);
  const auto left = static_cast<std::int64_t>(
      static_cast<double>(std::max<std::int64_t>(total - done, 0)) / bytesPerSecond + 0.5);
  return "  " + SizeText(static_cast<std::int64_t>(bytesPerSecond)) + "/s  " + Duration(left) +
         " LEFT";
}

}  // namespace

std::string ProgressText(const std::string& name, std::int64_t reached, std::int64_t total,
                         std::int64_t milliseconds) {
  const std::int64_t percent = total > 0 ? std::min<std::int64_t>(reached * 100 / total, 100) : 0;
  std::string text = "COPYING " + name + Printed("  %3lld%%  ", static_cast<long long>(percent)) +
                     SizeText(reached) + " OF " + SizeText(total);
  return text + RateAndTimeLeft(reached, total, milliseconds);
}

std::string ManyProgressText(const std::string& verb, std::size_t entriesDone,
                             std::size_t entriesTotal, std::int64_t bytesDone,
                             std::int64_t bytesTotal, std::int64_t milliseconds) {
  const std::int64_t percent =
      bytesTotal > 0 ? std::min<std::int64_t>(bytesDone * 100 / bytesTotal, 100)
      : entriesTotal > 0 ? static_cast<std::int64_t>(entriesDone * 100 / entriesTotal)
                         : 0;
  std::string text = verb + " " + std::to_string(entriesDone) + " OF " +
                     std::to_string(entriesTotal) +
                     Printed("  %3lld%%  ", static_cast<long long>(percent)) +
                     SizeText(bytesDone) + " OF " + SizeText(bytesTotal);
  return text + RateAndTimeLeft(bytesDone, bytesTotal, milliseconds);
}

ProgressRow::ProgressRow(ProgramState& state, Platform& platform)
    : state_(state),
      platform_(platform),
      lastTicks_(platform.clock.Ticks()),
      row_(state.layout.statusRow - 1) {}

ProgressRow::~ProgressRow() {
  if (shown_) state_.screen.RestoreCells(saved_, 1, row_, state_.layout.columns, 1);
}

void ProgressRow::Restart() {
  lastTicks_ = platform_.clock.Ticks();
  ticks_ = 0;
}

bool ProgressRow::Step(const std::function<std::string(int columns, std::int64_t ms)>& text) {
  const std::uint32_t now = platform_.clock.Ticks();
  ticks_ += now >= lastTicks_ ? now - lastTicks_ : 0;  // the count rolls over at midnight
  lastTicks_ = now;
  if (ticks_ < kShowAfterTicks) return true;

  const int columns = state_.layout.columns;
  const std::uint8_t normal = state_.colours.normalAttr;
  if (!shown_) {
    state_.screen.SaveAndClear(saved_, 1, row_, columns, 1, normal);
    shown_ = true;
    drawnAt_ = ticks_ - 1;
  }
  if (ticks_ != drawnAt_) {
    drawnAt_ = ticks_;
    state_.screen.WriteCentred(text(columns, Milliseconds(ticks_)), 1, row_, columns, normal,
                               normal);
  }
  // Any other key, click or resize is dropped (a new size is laid out after the copy).
  return !EscTyped(platform_.events);
}

bool CopyProgressLine::Step(std::int64_t reached, std::int64_t total) {
  return row_.Step([&](int columns, std::int64_t ms) {
    // The name takes what the rest of the line leaves of the row.
    const std::string rest = ProgressText("", reached, total, ms);
    const int room = columns - 2 - static_cast<int>(rest.size());
    const std::string name = room > 0 ? NameText(entry_, static_cast<std::size_t>(room)) : "";
    const std::size_t end = name.find_last_not_of(' ');
    const std::string shownName = end == std::string::npos ? "" : name.substr(0, end + 1);
    return ProgressText(shownName, reached, total, ms);
  });
}

}  // namespace sidewise
