#pragma once
// Builds a side's table straight from names and stamps, sorted and linked,
// for tests of the view that need no directory on disk.

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "dirmodel/dir_list.h"
#include "dirmodel/name_order.h"
#include "platform/files.h"

namespace sidewise::testing {

struct EntrySpec {
  std::string name;
  std::int64_t stamp = 0;
  std::int64_t size = 0;
  std::uint8_t attr = attr::kArchive;
};

// The stamp (seconds since the epoch) of a local date and time.
[[nodiscard]] inline std::int64_t Stamp(int year, int month, int day, int hour = 0,
                                        int minute = 0, int second = 0) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local));
}

// Fills the table with the entries in name order, linked, with room for
// `spare` more entries; count and bytesUsed follow the entries.
inline void FillList(DirList& list, std::vector<EntrySpec> entries, const std::string& path,
                     std::size_t spare = 8) {
  std::sort(entries.begin(), entries.end(),
            [](const EntrySpec& a, const EntrySpec& b) { return NameBefore(a.name, b.name); });
  ClearList(list);
  list.path = path;
  ReserveSlots(list, entries.size() + 2 + spare);
  Slot slot = 1;
  for (const EntrySpec& entry : entries) {
    SetEntry(list, slot++, entry.name, entry.size, entry.stamp, entry.attr);
    list.bytesUsed += entry.size;
  }
  list.count = static_cast<std::int32_t>(entries.size());
  LinkInOrder(list, list.count);
}

// Entries named PREFIX001, PREFIX002 ... with one stamp.
[[nodiscard]] inline std::vector<EntrySpec> Numbered(const std::string& prefix, int count,
                                                     std::int64_t stamp = 0) {
  std::vector<EntrySpec> entries;
  for (int i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
    entries.push_back({prefix + number, stamp, 100 + i});
  }
  return entries;
}

}  // namespace sidewise::testing
