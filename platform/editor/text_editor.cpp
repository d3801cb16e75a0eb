/*
 * Answers each edit request with kAbandoned, leaving path, display and keyboard unused.
 */
#include "platform/editor/text_editor.h"

namespace sidewise {

EditOutcome TextEditor::RunEditor(const std::string&) { return EditOutcome::kAbandoned; }

}  // namespace sidewise
