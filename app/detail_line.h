#pragma once
// The detail line on the row above the status numbers while the bar is on:
// the whole name of the entry under the bar, its exact size, its date and time
// to the second, its kind and, for a pair, how the two entries compare.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/program_state.h"

namespace sidewise {

// A span of time in words, in its two largest units, the one duration text
// (how far apart two dates are, the time left of a run): "3 days 2 hours",
// "1 minute 5 seconds", "2 seconds".
[[nodiscard]] std::string SpanText(std::uint64_t seconds);

// A count and its unit, plural but for one: "1 pair", "3 pairs".
[[nodiscard]] std::string Counted(std::uint64_t count, std::string_view unit);

// How the pair (or the lone entry) of a row compares: "left newer by 3 days
// 2 hours", "same date, 7 and 24 bytes", "same contents", "contents differ at
// byte 1,234", "left only", and what made a comparison fail.
[[nodiscard]] std::string ComparisonText(const ProgramState& state, const PairedRow& row);

// The detail line of the entry of `side` on the paired row, cut to `cells`
// cells (the name gives way first); empty when the side has no entry there.
[[nodiscard]] std::string DetailText(const ProgramState& state, const PairedRow& row, Side side,
                                     int cells);

// The detail line while marks are shown beside it: the whole DetailText when
// it fits in `cells`, else the name and how the pair compares (the row itself
// shows the size, date and time).
[[nodiscard]] std::string BriefDetailText(const ProgramState& state, const PairedRow& row,
                                          Side side, int cells);

// What a reading of the trees could not read: "1 directory could not be
// read", "3 directories could not be read"; empty when it read everything.
[[nodiscard]] std::string UnreadText(const ProgramState& state);

// Writes a text on the detail row, padded to the screen's width (NormalAttr).
void WriteDetailRow(ProgramState& state, std::string_view text);

// The detail line of the bar's entry while the bar is on, else a blank row;
// while entries are marked, the marked counts stand at its right end (MarksText).
void ShowDetail(ProgramState& state);

}  // namespace sidewise
