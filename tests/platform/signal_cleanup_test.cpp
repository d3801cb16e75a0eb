// The journal's lines that a signal that ends the program writes before it
// ends: what the handler's cleanup appends, and the ending signals held.

#include "platform/posix/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/fakes/temp_tree.h"

namespace sidewise::testing {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Gather(GatheredLines& lines, const std::string& text) {
  const std::size_t length = lines.length.load();
  std::memcpy(lines.bytes + length, text.data(), text.size());
  lines.length.store(length + text.size());
}

// The cleanup appends the whole lines counted, once: a second signal and lines
// gathered after it write nothing more, nor do lines forgotten.
TEST(SignalCleanupLines, TheCleanupAppendsTheLinesCountedOnce) {
  const TempTree tree;
  const std::string path = tree.File("journal.jsonl", "{\"before\":1}\n");
  SignalCleanupLines onSignal;
  GatheredLines lines;
  ASSERT_TRUE(onSignal.Keep(path, lines));
  Gather(lines, "{\"a\":1}\n{\"b\":2}\n");
  // Copied in but not yet counted: a line half copied is not written.
  std::memcpy(lines.bytes + lines.length.load(), "{\"c\":", 5);
  CleanUpOnSignal();
  EXPECT_EQ(ReadAll(path), "{\"before\":1}\n{\"a\":1}\n{\"b\":2}\n");
  EXPECT_EQ(lines.length.load(), 0U);
  Gather(lines, "{\"d\":4}\n");
  CleanUpOnSignal();
  EXPECT_EQ(ReadAll(path), "{\"before\":1}\n{\"a\":1}\n{\"b\":2}\n");

  // A journal not yet made is made owner-only; lines forgotten are not written.
  const std::string fresh = tree.Path("fresh.jsonl");
  ASSERT_TRUE(onSignal.Keep(fresh, lines));
  CleanUpOnSignal();
  EXPECT_EQ(ReadAll(fresh), "{\"d\":4}\n");
  EXPECT_EQ(std::filesystem::status(fresh).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Gather(lines, "{\"e\":5}\n");
  ASSERT_TRUE(onSignal.Keep(fresh, lines));
  onSignal.Forget();
  CleanUpOnSignal();
  EXPECT_EQ(ReadAll(fresh), "{\"d\":4}\n");

  EXPECT_FALSE(onSignal.Keep(std::string(PATH_MAX, 'p'), lines));
}

// A handler that runs on another thread while the lines are written with the
// signals held writes nothing then; after the release they are written once.
TEST(SignalCleanupLines, AHandlerOnAnotherThreadLeavesTheLinesToTheWriteUnderWay) {
  const TempTree tree;
  const std::string path = tree.File("journal.jsonl");
  SignalCleanupLines onSignal;
  GatheredLines lines;
  ASSERT_TRUE(onSignal.Keep(path, lines));
  Gather(lines, "{\"a\":1}\n");
  onSignal.Hold();
  std::thread([] { CleanUpOnSignal(); }).join();
  EXPECT_EQ(ReadAll(path), "");
  onSignal.Release();
  CleanUpOnSignal();
  EXPECT_EQ(ReadAll(path), "{\"a\":1}\n");
}

TEST(SignalCleanupLines, HoldKeepsTheEndingSignalsBackUntilRelease) {
  SignalCleanupLines onSignal;
  const auto blocked = [] {
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    for (const int signal : kEndingSignals) {
      if (sigismember(&now, signal) != 1) return false;
    }
    return true;
  };
  ASSERT_FALSE(blocked());
  onSignal.Hold();
  EXPECT_TRUE(blocked());
  onSignal.Release();
  EXPECT_FALSE(blocked());
}

}  // namespace
}  // namespace sidewise::testing
