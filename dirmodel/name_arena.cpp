/*
 * Writes each name as a length and then its bytes into the newest block, and returns an EntryName
 * that points at that record and so is good only while the arena lives.
 */
#include "dirmodel/name_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace sidewise {

namespace {

constexpr unsigned char kLongLength = EntryName::kLongLength;

// A name of 254 bytes takes 255 in all, one of 255 bytes takes 260.
std::size_t LengthBytes(std::size_t length) { return length < kLongLength ? 1 : 5; }

}  // namespace

std::ostream& operator<<(std::ostream& out, const EntryName& name) { return out << name.View(); }

EntryName NameArena::Add(std::string_view name) {
  if (name.empty()) return EntryName{};
  const std::size_t need = LengthBytes(name.size()) + name.size();
  // What is left of the old block stays unused.
  if (room_ - used_ < need) {
    room_ = std::max(kBlockBytes, need);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(room_));
    used_ = 0;
  }
  char* record = blocks_.back().get() + used_;
  if (name.size() < kLongLength) {
    record[0] = static_cast<char>(name.size());
  } else {
    record[0] = static_cast<char>(kLongLength);
    const auto length = static_cast<std::uint32_t>(name.size());
    std::memcpy(record + 1, &length, sizeof length);
  }
  std::memcpy(record + LengthBytes(name.size()), name.data(), name.size());
  used_ += need;
  return EntryName{record};
}

}  // namespace sidewise
