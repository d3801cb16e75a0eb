#include "app/compare_keys.h"

#include "app/detail_line.h"
#include "app/input.h"
#include "platform/event_reader.h"
#include "platform/input_event.h"
#include "screen/view.h"

namespace sidewise {

namespace {

constexpr double kTicksPerSecond = 18.2;

// Asks the keyboard, at most once a clock tick (it may wait a little), whether
// Esc was pressed; other keys typed meanwhile are dropped.
class EscWatch {
 public:
  explicit EscWatch(Platform& platform)
      : platform_(platform), start_(platform.clock.Ticks()), last_(start_) {}

  // True once a tick has passed since the last time it was true.
  bool Due() {
    const std::uint32_t now = platform_.clock.Ticks();
    if (now == last_) return false;
    last_ = now;
    return true;
  }
  // Looks at what came meanwhile, without waiting: any other key, click or
  // resize is dropped (a new size is laid out afterwards).
  bool EscPressed() {
    stopped_ = stopped_ || EscTyped(platform_.events);
    return stopped_;
  }
  bool StopDue() { return stopped_ || (Due() && EscPressed()); }
  [[nodiscard]] std::int64_t Tenths() const {
    return static_cast<std::int64_t>((last_ - start_) * 10 / kTicksPerSecond);
  }

 private:
  Platform& platform_;
  std::uint32_t start_;
  std::uint32_t last_;
  bool stopped_ = false;
};

}  // namespace

std::string BytesText(std::int64_t bytes) {
  constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  if (unit == 0) return std::to_string(bytes) + " B";
  const auto tenths = static_cast<std::int64_t>(value * 10 + 0.5);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
}

std::string ProgressText(const PairsProgress& progress, std::int64_t tenths,
                         std::size_t columns) {
  const std::string pairs = "Comparing: " + WithThousands(progress.pairsDone) + " of " +
                            WithThousands(progress.pairsTotal) + " pairs";
  const std::string bytes =
      ", " + BytesText(progress.bytesDone) + " of " + BytesText(progress.bytesTotal);
  std::string rate;
  std::string left;
  if (tenths > 0 && progress.bytesDone > 0) {
    const double perSecond = static_cast<double>(progress.bytesDone) * 10 / static_cast<double>(tenths);
    const auto seconds = static_cast<std::int64_t>(
        static_cast<double>(progress.bytesTotal - progress.bytesDone) / perSecond + 0.5);
    rate = ", " + BytesText(static_cast<std::int64_t>(perSecond)) + "/s";
    left = ", " + SpanText(static_cast<std::uint64_t>(seconds)) + " left";
  }
  const std::string stop = "  (Esc stops)";
  // What the row cannot hold gives way: the rate first, then the bytes.
  for (const std::string& text : {pairs + bytes + rate + left + stop, pairs + bytes + left + stop}) {
    if (text.size() <= columns) return text;
  }
  return pairs + left + stop;
}

std::string CompareRowPair(ProgramState& state, Platform& platform, int row) {
  const std::size_t index = RowIndexAt(state, row);
  if (index >= state.rows.size()) return "= compares the two files of a pair";
  const PairedRow pair = state.rows[index];
  if (pair.left == kNoEntry || pair.right == kNoEntry) return "= compares the two files of a pair";
  const DirEntry& left = state.left[pair.left];
  const DirEntry& right = state.right[pair.right];
  if (left.link != right.link) return "= compares a link only with a link";
  if (!left.link && (attr::IsDirectory(left.attr) || attr::IsDirectory(right.attr))) {
    return "= compares files, not directories";
  }
  WriteDetailRow(state, "Comparing the contents...  (Esc stops)");
  EscWatch watch(platform);
  ContentsWatch contentsWatch;
  contentsWatch.stopRequested = [&] { return watch.StopDue(); };
  ContentsComparer comparer(platform.files);
  const ContentsResult result = ComparePair(comparer, state.left, state.right, pair.left,
                                            pair.right, state.comparison.Results(), contentsWatch);
  DrawRow(state, row);
  if (result.verdict == ContentsVerdict::kStopped) return "Comparison stopped";
  return {};
}

std::string CompareEveryPair(ProgramState& state, Platform& platform) {
  EscWatch watch(platform);
  PairsWatch pairsWatch;
  pairsWatch.stopRequested = [&] { return watch.StopDue(); };
  pairsWatch.progress = [&](const PairsProgress& progress) {
    // Drawn once a tick: the keyboard's poll then brings the screen up to date.
    if (progress.pairsDone == 0 || watch.Due()) {
      WriteDetailRow(state, ProgressText(progress, watch.Tenths(),
                                           static_cast<std::size_t>(state.layout.columns)));
      if (watch.EscPressed()) return;
    }
  };
  WriteDetailRow(state, "Comparing...  (Esc stops)");
  const PairsOutcome outcome = CompareAllPairs(platform.files, state.left, state.right,
                                               state.comparison.Results(), pairsWatch);
  DrawList(state);
  const PairsProgress& counts = outcome.counts;
  std::string text = outcome.stopped ? "Stopped after " + WithThousands(counts.pairsDone) +
                                           " of " + WithThousands(counts.pairsTotal) + " pairs"
                                     : "Compared " + Counted(static_cast<std::uint64_t>(counts.pairsDone), "pair");
  text += ": " + WithThousands(counts.differ) + " differ";
  if (counts.unreadable > 0) text += ", " + WithThousands(counts.unreadable) + " unreadable";
  return text;
}

}  // namespace sidewise
