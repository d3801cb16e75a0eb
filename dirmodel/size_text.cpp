#include "dirmodel/size_text.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace sidewise {

std::string ZeroPadded(std::int64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
  return text;
}

std::string WithThousands(std::int64_t value) {
  const auto magnitude = static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(value < 0 ? 0 - magnitude : magnitude);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return value < 0 ? "-" + text : text;
}

std::string SizeText(std::int64_t bytes) {
  constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  constexpr std::int64_t kTenthsOfAUnit = 10 * 1024;
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  auto tenths = static_cast<std::int64_t>(value * 10 + 0.5);
  // A value that rounds up to 1024 of its unit is 1.0 of the next.
  if (tenths >= kTenthsOfAUnit && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
    tenths = static_cast<std::int64_t>(value * 10 + 0.5);
  }
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
}

std::string FittedNumber(std::int64_t value, std::size_t width) {
  // Below 10 of a unit a tenth shows where it fits; a field wider than four
  // cells never gets there (it takes a unit only past 10^width).
  constexpr double kTenthsBelow = 9.95;
  std::string text = std::to_string(value);
  static constexpr std::string_view kUnits = "KMGTPE";
  double scaled = static_cast<double>(value);
  for (const char unit : kUnits) {
    if (text.size() <= width) break;
    scaled /= 1024.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%c", scaled, unit);
    if (scaled >= kTenthsBelow || std::string_view(buffer).size() > width) {
      std::snprintf(buffer, sizeof buffer, "%.0f%c", scaled, unit);
    }
    text = buffer;
  }
  return text;
}

}  // namespace sidewise
