/*
 * Copies ASCII bytes straight through and decodes each run of other bytes as one piece before
 * mapping it.
 */
#include "platform/printer/device_text.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace sidewise {

std::string DeviceBytes(std::string_view utf8) {
  std::string bytes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      bytes += utf8[i++];
      continue;
    }
    // Takes the whole run, so no multi-byte character is cut between decoding calls.
    std::size_t end = i;
    while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
    for (const char32_t ch : DisplayChars(utf8.substr(i, end - i))) {
      bytes += static_cast<char>(UnicodeToCp437(ch).value_or('?'));
    }
    i = end;
  }
  return bytes;
}

}  // namespace sidewise
