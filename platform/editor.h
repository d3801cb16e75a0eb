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
  // starts and when it ends.
  [[nodiscard]] virtual EditOutcome RunEditor(const std::string& path) = 0;
};

}  // namespace sidewise
