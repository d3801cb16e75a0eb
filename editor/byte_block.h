#pragma once
// A block of bytes that the editor owns: a file's bytes as read, never changed
// afterwards. Not cleared before it is filled, so that reading a large file
// touches its memory only once.

#include <cstddef>
#include <memory>
#include <string_view>

namespace sidewise {

struct ByteBlock {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;

  [[nodiscard]] std::string_view View() const { return {data.get(), size}; }
};

}  // namespace sidewise
