/*
 * Scripting calls append raw codes to one queue and reads take them from the front. Once it is
 * empty, separate counters bound further polls and reads.
 */
#include "tests/fakes/fake_keyboard.h"

#include <gtest/gtest.h>

namespace sidewise::testing {

void FakeKeyboard::Type(std::string_view text) {
  for (const char ch : text) keys_.push_back(static_cast<unsigned char>(ch));
}

void FakeKeyboard::Extended(int secondCode) {
  keys_.push_back(0);
  keys_.push_back(secondCode);
}

bool FakeKeyboard::KeyWaiting() {
  if (!keys_.empty()) {
    emptyPolls_ = 0;
    return true;
  }
  // A poll that nothing scripted will ever end: give up with a failure.
  constexpr long kHopelessPolls = 2'000'000;
  // Past the limit this claims a key, so that the caller goes on to ReadRawKey, which records the
  // failure.
  return ++emptyPolls_ > kHopelessPolls;
}

int FakeKeyboard::ReadRawKey() {
  if (keys_.empty()) {
    ++readsPastEnd_;
    if (readsPastEnd_ == 1) ADD_FAILURE() << "the program read more keys than the script holds";
    if (readsPastEnd_ > 1000) std::abort();
    return 27;
  }
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace sidewise::testing
