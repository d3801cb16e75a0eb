#pragma once
// The full-screen text editor, run on one file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/message_code.h"

namespace sidewise {

enum class EditOutcome {
  kSaved,      // the user saved and quit, and the file was written
  kAbandoned,  // the user quit without saving
  kFailed,     // the file could not be loaded; FailureCode says why
};

class Editor {
 public:
  virtual ~Editor() = default;
  // Edits the file at the full path. The editor clears the screen when it
  // starts and when it ends; a file that cannot be loaded gives kFailed
  // before the screen is touched.
  [[nodiscard]] virtual EditOutcome RunEditor(const std::string& path) = 0;
  // The same with the cursor on the line (from 1) at the start.
  [[nodiscard]] virtual EditOutcome RunEditorAt(const std::string& path, std::size_t line) = 0;

  // After kFailed: the message code of the reason, for the error dialog.
  [[nodiscard]] virtual MessageCode FailureCode() const { return code::kCannotEdit; }

  // Writes the bytes over the file at the path as a save does: through a new
  // file in its directory, synced, with the file's owner and permission bits,
  // renamed over it. `beforeReplace` runs right before the rename (to keep the
  // old file); a reason from it stops the save with the file as it was. Empty
  // on success, else the reason.
  [[nodiscard]] virtual std::string SaveFile(
      const std::string& path, std::string_view bytes,
      const std::function<std::string()>& beforeReplace) = 0;
};

}  // namespace sidewise
