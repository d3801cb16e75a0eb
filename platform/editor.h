#pragma once
// The full-screen text editor, run on one file.

#include <string>

namespace sidewise {

enum class EditOutcome {
  kSaved,      // the user saved and quit, and the file was written
  kAbandoned,  // the user quit without saving
  kFailed,     // the file could not be loaded; the program must end with code 1
};

class Editor {
 public:
  virtual ~Editor() = default;
  // Edits the file at the full path. The editor clears the screen when it
  // starts and when it ends; when the file cannot be loaded it leaves its
  // message on row 25 and gives kFailed.
  [[nodiscard]] virtual EditOutcome RunEditor(const std::string& path) = 0;

  // After kFailed: why the file could not be loaded, one line of text that is
  // safe to print on the terminal, without a line end.
  [[nodiscard]] virtual std::string FailureMessage() const { return {}; }
};

}  // namespace sidewise
