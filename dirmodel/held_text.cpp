#include "dirmodel/held_text.h"

#include <algorithm>

namespace sidewise {

namespace {

char Folded(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

}  // namespace

HeldText::HeldText(std::string_view text)
    : text_(text),
      exact_(std::any_of(text.begin(), text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; })) {}

bool HeldText::In(std::string_view name) const {
  if (text_.size() > name.size()) return false;
  if (exact_ || text_.empty()) return name.find(text_) != std::string_view::npos;
  // Over a million rows a search or a filter tries every name: the first
  // byte is tested alone, a letter in either case, then the last, before the rest.
  const std::size_t end = text_.size() - 1;
  const char first = text_[0];
  const char final = text_[end];
  const bool letter = first >= 'a' && first <= 'z';
  const std::size_t last = name.size() - text_.size();
  for (std::size_t at = 0; at <= last; ++at) {
    const char ch = name[at];
    if (letter ? (ch | 0x20) != first : ch != first) continue;
    // Names alike at their start mostly differ at the text's last byte.
    if (Folded(name[at + end]) != final) continue;
    std::size_t k = 1;
    while (k < text_.size() && Folded(name[at + k]) == text_[k]) ++k;
    if (k == text_.size()) return true;
  }
  return false;
}

}  // namespace sidewise
