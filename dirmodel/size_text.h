#pragma once
// Sizes and numbers as text, one way each: exact with thousands separators (the detail
// line), in binary units (progress lines, boxes and summaries), and in a
// field of a few cells with a unit letter (the list rows, the status numbers
// and the copy-over box).

#include <cstddef>
#include <cstdint>
#include <string>

namespace sidewise {

// A count with a comma between each group of three digits: 1,234,567.
[[nodiscard]] std::string WithThousands(std::int64_t value);

// A count of bytes in the largest binary unit that keeps it at 1 or more, to
// a tenth: "512 B", "4.6 KiB", "3.2 GiB".
[[nodiscard]] std::string SizeText(std::int64_t bytes);

// A number in at most `width` cells: whole when it fits, else in units of 1024
// (K, M, G, T, P, E) with the unit letter last, to a tenth below 10 where that
// fits ("9.8K", "980K", "1.2M").
[[nodiscard]] std::string FittedNumber(std::int64_t value, std::size_t width);

// A number with zeros before it up to `width` digits ("07", "2027"), a minus
// sign before them for a negative one.
[[nodiscard]] std::string ZeroPadded(std::int64_t value, int width);

}  // namespace sidewise
