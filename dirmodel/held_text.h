#pragma once
// A text looked for in names, as the search and the filter look for it: in
// any place of the name, capitals and small letters as one unless the text
// holds a capital letter. Made once for a text, then tried on many names.

#include <string>
#include <string_view>

namespace sidewise {

class HeldText {
 public:
  HeldText() = default;
  explicit HeldText(std::string_view text);

  // True when `name` holds the text (always, for the empty text).
  [[nodiscard]] bool In(std::string_view name) const;

 private:
  std::string text_;
  bool exact_ = false;  // the text holds a capital letter: capitals count
};

}  // namespace sidewise
