#pragma once
// The names of one side's entries, kept whole and packed one after another
// into large blocks that never move, so that an entry holds its name in the
// room of one pointer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sidewise {

// An entry's name: the text of a record kept in its side's NameArena; empty
// when made by default. It reads as a std::string_view.
class EntryName {
 public:
  // A record's length: one byte below this value, else this byte and four more.
  static constexpr unsigned char kLongLength = 0xFF;

  EntryName() = default;

  [[nodiscard]] std::string_view View() const {
    if (record_ == nullptr) return {};
    const auto first = static_cast<unsigned char>(record_[0]);
    if (first < kLongLength) return {record_ + 1, first};
    std::uint32_t length = 0;
    std::memcpy(&length, record_ + 1, sizeof length);
    return {record_ + 5, length};
  }
  // A name reads as its text.
  operator std::string_view() const { return View(); }
  operator std::string() const { return std::string(View()); }
  [[nodiscard]] bool empty() const { return record_ == nullptr; }
  [[nodiscard]] std::size_t size() const { return View().size(); }

  friend bool operator==(const EntryName& a, const EntryName& b) { return a.View() == b.View(); }
  friend bool operator==(const EntryName& a, std::string_view b) { return a.View() == b; }
  friend auto operator<=>(const EntryName& a, std::string_view b) { return a.View() <=> b; }
  friend std::ostream& operator<<(std::ostream& out, const EntryName& name);

 private:
  friend class NameArena;
  explicit EntryName(const char* record) : record_(record) {}
  const char* record_ = nullptr;  // the name's length, then its bytes
};

// The store of one side's names: names are added, never changed or taken out
// one by one; all go when the arena goes.
class NameArena {
 public:
  // Keeps a copy of the name; the empty name needs no room.
  [[nodiscard]] EntryName Add(std::string_view name);

 private:
  static constexpr std::size_t kBlockBytes = 256 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0;  // bytes taken in the last block
  std::size_t room_ = 0;  // bytes the last block holds
};

}  // namespace sidewise
