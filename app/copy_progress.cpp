#include "app/copy_progress.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sidewise {

namespace {

std::string Percent(std::int64_t percent) {
  char text[32];  // room for any value, whatever the range the compiler assumes
  std::snprintf(text, sizeof text, "  %3lld%%  ", static_cast<long long>(percent));
  return text;
}

// The rate and the time left of `done` bytes of `total` in that many
// milliseconds: "  12.3 MiB/s  42 SECONDS LEFT", or nothing before the first bytes.
std::string RateAndTimeLeft(std::int64_t done, std::int64_t total, std::int64_t milliseconds) {
  const std::optional<Pace> pace = PaceOf(done, total, milliseconds);
  if (!pace) return {};
  std::string left = pace->left;
  // The words of this line are capitals.
  std::transform(left.begin(), left.end(), left.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return "  " + pace->rate + "  " + left + " LEFT";
}

}  // namespace

std::string CopyProgressText(const std::string& name, std::int64_t reached, std::int64_t total,
                             std::int64_t milliseconds) {
  const std::int64_t percent = total > 0 ? std::min<std::int64_t>(reached * 100 / total, 100) : 0;
  const std::string text =
      "COPYING " + name + Percent(percent) + SizeText(reached) + " OF " + SizeText(total);
  return text + RateAndTimeLeft(reached, total, milliseconds);
}

std::string ManyProgressText(const std::string& verb, std::size_t entriesDone,
                             std::size_t entriesTotal, std::int64_t bytesDone,
                             std::int64_t bytesTotal, std::int64_t milliseconds) {
  const std::int64_t percent =
      bytesTotal > 0 ? std::min<std::int64_t>(bytesDone * 100 / bytesTotal, 100)
      : entriesTotal > 0 ? static_cast<std::int64_t>(entriesDone * 100 / entriesTotal)
                         : 0;
  const std::string text = verb + " " + std::to_string(entriesDone) + " OF " +
                           std::to_string(entriesTotal) + Percent(percent) +
                           SizeText(bytesDone) + " OF " + SizeText(bytesTotal);
  return text + RateAndTimeLeft(bytesDone, bytesTotal, milliseconds);
}

bool CopyProgressLine::Step(std::int64_t reached, std::int64_t total) {
  return row_.Step([&](int columns, std::int64_t ms) {
    // The name takes what the rest of the line leaves of the row.
    const std::string rest = CopyProgressText("", reached, total, ms);
    const int room = columns - 2 - static_cast<int>(rest.size());
    const std::string name = room > 0 ? NameText(entry_, static_cast<std::size_t>(room)) : "";
    const std::size_t end = name.find_last_not_of(' ');
    const std::string shownName = end == std::string::npos ? "" : name.substr(0, end + 1);
    return CopyProgressText(shownName, reached, total, ms);
  });
}

}  // namespace sidewise
