/*
 * Runs the comparison of contents for one pair or for all pairs and words its progress and outcome
 * for the detail row. Both entry points make a ProgressRow, hand its stop check to the comparer
 * through a watch, and pass the comparer the result store of state.comparison. What was found
 * therefore lives in that store, and the returned string is only a message. The progress text is
 * built by a function that touches no state; the callback feeds it the row's width and the elapsed
 * time.
 */
#include "app/compare_keys.h"

#include "app/detail_line.h"
#include "app/input.h"
#include "app/progress_row.h"
#include "screen/view.h"
#include "ui/message_texts.h"

namespace sidewise {

namespace {

// Comparing shows its progress at once, on the detail row.
constexpr ProgressLook kOnTheDetailRow{true, false};

}  // namespace

std::string PairsProgressText(const PairsProgress& progress, std::int64_t milliseconds,
                              std::size_t columns) {
  const std::string pairs = "Comparing: " + WithThousands(progress.pairsDone) + " of " +
                            WithThousands(progress.pairsTotal) + " pairs";
  const std::string bytes =
      ", " + SizeText(progress.bytesDone) + " of " + SizeText(progress.bytesTotal);
  std::string rate;
  std::string left;
  // Without a pace, both parts stay empty and the line simply has no rate and no time left.
  if (const std::optional<Pace> pace =
          PaceOf(progress.bytesDone, progress.bytesTotal, milliseconds)) {
    rate = ", " + pace->rate;
    left = ", " + pace->left + " left";
  }
  const std::string stop = "  (Esc stops)";
  // What the row cannot hold gives way: the rate first, then the bytes.
  for (const std::string& text : {pairs + bytes + rate + left + stop, pairs + bytes + left + stop}) {
    if (text.size() <= columns) return text;
  }
  // The shortest form is returned unmeasured, so it can still be longer than `columns`.
  return pairs + left + stop;
}

std::string CompareRowPair(ProgramState& state, Platform& platform, int row) {
  const std::size_t index = RowIndexAt(state, row);
  // An index past the end stands for a list row that shows no pair.
  if (index >= state.rows.size()) return "= compares the two files of a pair";
  const PairedRow pair = state.rows[index];
  // Must come before the lists are indexed: kNoEntry marks a side without an entry and is no slot.
  if (pair.left == kNoEntry || pair.right == kNoEntry) return "= compares the two files of a pair";
  const DirEntry& left = state.left[pair.left];
  const DirEntry& right = state.right[pair.right];
  if (left.link != right.link) return "= compares a link only with a link";
  // Both sides agree on `link` by now, so testing the left one is enough. Two links skip the
  // directory test and go on to be compared.
  if (!left.link && (attr::IsDirectory(left.attr) || attr::IsDirectory(right.attr))) {
    return "= compares files, not directories";
  }
  ProgressRow progressRow(state, platform, kOnTheDetailRow);
  // Shown before the work starts, because this watch carries only a stop check and nothing redraws
  // the text on the way.
  progressRow.Show("Comparing the contents...  (Esc stops)");
  ContentsWatch contentsWatch;
  contentsWatch.stopRequested = [&] { return progressRow.StopAsked(); };
  ContentsComparer comparer(platform.files);
  const ContentsResult result = ComparePair(comparer, state.left, state.right, pair.left,
                                            pair.right, state.comparison.Results(), contentsWatch);
  // Any other verdict, an unreadable file included, returns an empty text; the store passed to
  // ComparePair is where to look for it.
  if (result.verdict == ContentsVerdict::kStopped) return "Comparison stopped";
  return {};
}

std::string CompareEveryPair(ProgramState& state, Platform& platform) {
  ProgressRow progressRow(state, platform, kOnTheDetailRow);
  PairsWatch pairsWatch;
  pairsWatch.stopRequested = [&] { return progressRow.StopAsked(); };
  pairsWatch.progress = [&](const PairsProgress& progress) {
    const auto text = [&](int columns, std::int64_t ms) {
      return PairsProgressText(progress, ms, static_cast<std::size_t>(columns));
    };
    // The first figures show at once, the rest at most once a tick.
    if (progress.pairsDone == 0) {
      progressRow.Show(text(state.layout.columns, 0));
    } else {
      (void)progressRow.Step(text);
    }
  };
  progressRow.Show("Comparing...  (Esc stops)");
  const PairsOutcome outcome = CompareAllPairs(platform.files, state.left, state.right,
                                               state.comparison.Results(), pairsWatch);
  const PairsProgress& counts = outcome.counts;
  // With 5 of 12 pairs done, 2 different and 1 unreadable, a stopped run reads "Stopped after 5 of
  // 12 pairs: 2 differ, 1 unreadable".
  std::string text = outcome.stopped ? "Stopped after " + WithThousands(counts.pairsDone) +
                                           " of " + WithThousands(counts.pairsTotal) + " pairs"
                                     : "Compared " + Counted(static_cast<std::uint64_t>(counts.pairsDone), "pair");
  text += ": " + WithThousands(counts.differ) + " differ";
  if (counts.unreadable > 0) text += ", " + WithThousands(counts.unreadable) + " unreadable";
  if (outcome.failure != code::kOk) text += ": " + std::string(TextOfCode(outcome.failure));
  return text;
}

}  // namespace sidewise
