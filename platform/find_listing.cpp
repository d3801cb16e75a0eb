/*
 * Turns the NUL-ended fields of a find listing into directory entries while the bytes still come
 * in. Feed collects a field across pieces until its NUL arrives, and the ninth field makes a
 * record that EndRecord checks, converts and hands to the callback. One entry object is refilled
 * for every record, so the callback's reference holds that entry only until the next one. A
 * malformed record sets a flag that is never cleared, and later calls then take nothing.
 */
#include "platform/find_listing.h"

#include <charconv>
#include <cstdint>

namespace sidewise {

namespace {

template <typename Number>
bool ParseNumber(std::string_view text, Number& number, int base = 10) {
  // from_chars skips no blanks and reports a value too large for the type, so the check below
  // accepts only text that is a number throughout.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// "seconds.fraction" as find prints a time: the seconds with their sign, the
// fraction its nanoseconds (find prints ten digits; more or fewer are fine).
bool ParseTime(std::string_view text, std::int64_t& seconds, std::uint32_t& nanoseconds) {
  const std::string_view::size_type point = text.find('.');
  if (!ParseNumber(text.substr(0, point), seconds)) return false;
  nanoseconds = 0;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  // The first digit counts hundreds of millions: "5" gives 500000000 and "05" gives 50000000. From
  // the tenth digit on the scale is 0, so further digits add nothing.
  std::uint32_t scale = 100000000;
  for (const char digit : fraction) {
    if (digit < '0' || digit > '9') return false;
    nanoseconds += static_cast<std::uint32_t>(digit - '0') * scale;
    scale /= 10;
  }
  return true;
}

std::uint8_t KindBits(char type) {
  if (type == 'd') return attr::kDirectory;
  if (type == 'f') return attr::kArchive;
  return attr::kSystem;
}

}  // namespace

bool FindListing::Feed(std::string_view bytes,
                       const std::function<bool(const FoundEntry&)>& take) {
  while (!bytes.empty() && !garbled_) {
    const std::string_view::size_type end = bytes.find('\0');
    if (end == std::string_view::npos) {
      field_.append(bytes);
      return true;
    }
    field_.append(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    // Swapping hands the old string's storage back for the next field instead of allocating anew.
    record_[fields_].swap(field_);
    field_.clear();
    if (++fields_ == kFields) {
      fields_ = 0;
      if (!EndRecord(take)) return false;
    }
  }
  return !garbled_;
}

bool FindListing::EndRecord(const std::function<bool(const FoundEntry&)>& take) {
  const std::string& type = record_[0];
  const std::string& leadsTo = record_[1];
  const std::string& path = record_[8];
  FoundEntry& entry = entry_;
  std::uint32_t mode = 0;
  // A path equal to the prefix would leave an empty name, so it is refused too.
  if (type.size() != 1 || leadsTo.size() != 1 || !ParseNumber(record_[2], entry.size) ||
      !ParseTime(record_[3], entry.stamp, entry.nanoseconds) ||
      !ParseNumber(record_[4], mode, 8) || !ParseNumber(record_[5], entry.device) ||
      !ParseNumber(record_[6], entry.inode) || path.compare(0, prefix_.size(), prefix_) != 0 ||
      path.size() == prefix_.size()) {
    garbled_ = true;
    return false;
  }
  entry.name.assign(path, prefix_.size());
  entry.link = type[0] == 'l';
  entry.attr = KindBits(type[0]);
  if ((mode & 0200) == 0) entry.attr |= attr::kReadOnly;
  const std::string_view::size_type slash = entry.name.rfind('/');
  // Only the last part decides: "a/.b" is hidden, ".a/b" is not.
  const std::string_view last =
      std::string_view(entry.name).substr(slash == std::string::npos ? 0 : slash + 1);
  if (!last.empty() && last[0] == '.' && last != "." && last != "..") entry.attr |= attr::kHidden;
  if (attr::IsDirectory(entry.attr)) entry.size = 0;
  entry.linkText.clear();
  if (entry.link) {
    entry.linkText = record_[7];
    // The kind of what it leads to, as a local search tells it.
    if (leadsTo[0] == 'd' || leadsTo[0] == 'f') {
      entry.attr = static_cast<std::uint8_t>((entry.attr & ~attr::kSystem) | KindBits(leadsTo[0]));
    }
  }
  return take(entry);
}

}  // namespace sidewise
