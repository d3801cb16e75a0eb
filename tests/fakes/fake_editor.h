#pragma once
// An editor that records the files it was asked to edit and gives a set outcome.

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_file.h"
#include "platform/editor.h"

namespace sidewise::testing {

class FakeEditor : public Editor {
 public:
  EditOutcome outcome = EditOutcome::kAbandoned;
  MessageCode failure = code::kCannotEdit;  // given after kFailed
  std::function<void(const std::string&)> onRun;  // e.g. changes the file
  std::vector<std::string> paths;
  std::vector<std::size_t> lines;  // the line each edit started on

  [[nodiscard]] EditOutcome RunEditor(const std::string& path) override {
    return RunEditorAt(path, 1);
  }
  [[nodiscard]] EditOutcome RunEditorAt(const std::string& path, std::size_t line) override {
    lines.push_back(line);
    paths.push_back(path);
    if (onRun) onRun(path);
    return outcome;
  }
  [[nodiscard]] MessageCode FailureCode() const override { return failure; }
  // The real save, as the editor makes it.
  [[nodiscard]] std::string SaveFile(const std::string& path, std::string_view bytes,
                                     const std::function<std::string()>& beforeReplace) override {
    return SaveEditFile(path, {bytes}, beforeReplace);
  }
};

}  // namespace sidewise::testing
