#pragma once
// Runs the text editor in-process on a real file with a script of keys.
//
// Key scripts: "^X" is Ctrl+X; "<Up>", "<Down>", "<Left>", "<Right>", "<Home>",
// "<End>", "<PgUp>", "<PgDn>", "<Del>", "<Ins>", "<CtrlLeft>", "<CtrlRight>" are
// the extended keys; "<Enter>", "<Bs>", "<Tab>", "<Esc>" are 13, 8, 9 and 27;
// "<U+20AC>" is a typed character outside code page 437; every other byte is
// typed as itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editor/text_editor.h"
#include "tests/fakes/raw_key_events.h"
#include "platform/memory_display.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise::testing {

// Scripted keys with actions between them, run when the editor reads the key after.
class ScriptKeyboard : public RawKeyEvents {
 public:
  void Keys(std::string_view script);
  void Then(std::function<void()> action) { steps_.emplace_back(std::move(action)); }

  [[nodiscard]] int ReadRawKey() override {
    while (!steps_.empty() && std::holds_alternative<std::function<void()>>(steps_.front())) {
      const auto action = std::get<std::function<void()>>(steps_.front());
      steps_.pop_front();
      action();
    }
    if (steps_.empty()) {
      if (++readsPastEnd_ == 1) ADD_FAILURE() << "the editor read more keys than the script holds";
      if (readsPastEnd_ > 1000) std::abort();
      return 27;
    }
    const int key = std::get<int>(steps_.front());
    steps_.pop_front();
    return key;
  }
  [[nodiscard]] bool Empty() const { return steps_.empty(); }

 private:
  std::deque<std::variant<int, std::function<void()>>> steps_;
  int readsPastEnd_ = 0;
};

inline void ScriptKeyboard::Keys(std::string_view script) {
  static const std::map<std::string, int, std::less<>> kExtended = {
      {"Up", scan::kUp},       {"Down", scan::kDown},         {"Left", scan::kLeft},
      {"Right", scan::kRight}, {"Home", scan::kHome},         {"End", scan::kEnd},
      {"PgUp", scan::kPgUp},   {"PgDn", scan::kPgDn},         {"Del", scan::kDel},
      {"Ins", scan::kIns},     {"CtrlLeft", scan::kCtrlLeft}, {"CtrlRight", scan::kCtrlRight}};
  static const std::map<std::string, int, std::less<>> kPlain = {
      {"Enter", 13}, {"Bs", 8}, {"Tab", 9}, {"Esc", 27}};
  std::size_t i = 0;
  while (i < script.size()) {
    const char ch = script[i];
    if (ch == '^' && i + 1 < script.size()) {
      steps_.emplace_back(script[i + 1] - 'A' + 1);
      i += 2;
      continue;
    }
    const std::size_t close = ch == '<' ? script.find('>', i) : std::string_view::npos;
    if (close != std::string_view::npos) {
      const std::string_view name = script.substr(i + 1, close - i - 1);
      if (const auto key = kExtended.find(name); key != kExtended.end()) {
        steps_.emplace_back(0);
        steps_.emplace_back(key->second);
        i = close + 1;
        continue;
      }
      if (const auto key = kPlain.find(name); key != kPlain.end()) {
        steps_.emplace_back(key->second);
        i = close + 1;
        continue;
      }
      if (name.starts_with("U+")) {
        steps_.emplace_back(kWideCharBase + std::stoi(std::string(name.substr(2)), nullptr, 16));
        i = close + 1;
        continue;
      }
    }
    steps_.emplace_back(static_cast<unsigned char>(ch));
    ++i;
  }
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A display, a keyboard and the editor on them.
struct EditorSession {
  MemoryDisplay display;
  ScriptKeyboard keyboard;
  TextEditor editor{display, keyboard};

  // Runs the editor on the file with the keys; the script is expected to end it.
  EditOutcome Run(const std::string& path, std::string_view script) {
    keyboard.Keys(script);
    const EditOutcome outcome = editor.RunEditor(path);
    EXPECT_TRUE(keyboard.Empty()) << "keys left over after the editor ended";
    return outcome;
  }
};

// What an edit left: how it ended, the file's bytes and where the cursor stood.
struct EditResult {
  EditOutcome outcome;
  std::string bytes;
  std::size_t line;
  std::size_t column;
};

// Edits a file holding `text` in a new temporary directory with the keys.
inline EditResult EditText(const std::string& text, std::string_view script) {
  const TempTree tree;
  const std::string path = tree.File("file.txt", text);
  EditorSession session;
  const EditOutcome outcome = session.Run(path, script);
  return {outcome, ReadFileBytes(path), session.editor.CursorLine(), session.editor.CursorColumn()};
}

// An edit of a text by a key script, then saved: the file's bytes and where
// the cursor stood.
struct EditCase {
  std::string text;
  std::string script;
  std::string bytes;
  std::size_t line;
  std::size_t column;
};

inline void ExpectEdits(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.script);
    const EditResult result = EditText(c.text, c.script + "^K^D");
    EXPECT_EQ(result.outcome, EditOutcome::kSaved);
    EXPECT_EQ(result.bytes, c.bytes);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.column, c.column);
  }
}

}  // namespace sidewise::testing
