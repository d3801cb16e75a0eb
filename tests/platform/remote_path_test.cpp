/*
 * Checks how a typed path is told to be remote, how the path helpers cut it, and how words pass to
 * and from a shell. RemoteOf splits a text into host and path, and IsRemotePath must agree with it
 * for each row. QuotedForShell is tried against a real shell, while RemoteShellWords is compared
 * with the expected words alone.
 */
#include "platform/remote_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dirmodel/paths.h"
#include "platform/posix/remote_shell.h"

namespace sidewise {
namespace {

TEST(RemotePath, TheHostIsWhatComesBeforeAColonThatNoSlashPrecedes) {
  struct Case {
    const char* text;
    std::optional<RemoteSpec> remote;
  };
  const Case cases[] = {
      {"host:/srv/data", RemoteSpec{"host", "/srv/data"}},
      {"user@nas:photos", RemoteSpec{"user@nas", "photos"}},
      {"host:", RemoteSpec{"host", ""}},  // the remote home
      {"host:a:b", RemoteSpec{"host", "a:b"}},
      {"host:~/x", RemoteSpec{"host", "~/x"}},
      {"./a:b", std::nullopt},
      {"/mnt/a:b", std::nullopt},
      {"dir/x:y", std::nullopt},
      {":x", std::nullopt},  // no host: a local name
      {"-oProxyCommand=x:y", std::nullopt},  // would be an option of ssh
      {"plain", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    const std::optional<RemoteSpec> remote = RemoteOf(row.text);
    // An ASSERT, because the checks below read both values and must not run when only one is
    // there.
    ASSERT_EQ(remote.has_value(), row.remote.has_value());
    EXPECT_EQ(IsRemotePath(row.text), row.remote.has_value());
    if (!remote) continue;
    EXPECT_EQ(remote->host, row.remote->host);
    EXPECT_EQ(remote->path, row.remote->path);
  }
}

TEST(RemotePath, ThePathHelpersCutARemotePathAsALocalOne) {
  EXPECT_EQ(ParentOf("host:/a"), "host:/");
  EXPECT_EQ(ParentOf("host:/a/b/"), "host:/a/");
  EXPECT_EQ(ParentOf("host:/"), "");  // the root has no parent
  EXPECT_EQ(LastPart("host:/a/b"), "b");
  EXPECT_EQ(DirectoryPart("host:/a/b/*.*"), "host:/a/b/");
}

// A word quoted for the shell comes back as it was through a real sh.
TEST(RemotePath, AQuotedWordComesThroughTheShellExact) {
  const std::string words[] = {"two words", "it's", "a\"b", "new\nline", "tab\there",
                               "\xff\xfe not UTF-8", "-leading", "$HOME `x` *"};
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    // With %s the word is an argument and not a format, and no newline is added, so the output
    // must equal the word byte for byte.
    const std::string command = "printf %s " + QuotedForShell(word);
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string out;
    char buffer[256];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, shell)) > 0;) out.append(buffer, got);
    pclose(shell);
    EXPECT_EQ(out, word);
  }
}

TEST(RemotePath, TheRemoteShellIsSplitAsAShellSplitsWordsWithoutRunningOne) {
  EXPECT_EQ(RemoteShellWords("ssh -F '/a b/c' -p 2222"),
            (std::vector<std::string>{"ssh", "-F", "/a b/c", "-p", "2222"}));
  // The text is split at the blank and stays as it is: no command is substituted.
  EXPECT_EQ(RemoteShellWords("ssh $(touch x)"),
            (std::vector<std::string>{"ssh", "$(touch", "x)"}));
  // An unclosed quote gives no words at all, like a blank text, and not the words before it.
  EXPECT_TRUE(RemoteShellWords("ssh 'unclosed").empty());
  EXPECT_TRUE(RemoteShellWords("   ").empty());
}

}  // namespace
}  // namespace sidewise
