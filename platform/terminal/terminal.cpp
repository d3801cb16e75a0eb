#include "platform/terminal/terminal.h"

namespace sidewise {

Terminal::Terminal(bool wantMouse) : mouse_(wantMouse) {}
Terminal::~Terminal() { Restore(); }
void Terminal::Restore() { active_ = false; }
bool Terminal::Monochrome() const { return monochrome_; }
void Terminal::Flush() {}
bool Terminal::KeyWaiting() { return false; }
int Terminal::ReadRawKey() { return 27; }
bool Terminal::DriverPresent() { return mouse_; }
int Terminal::Reset() { return 0; }
void Terminal::ShowPointer() {}
void Terminal::HidePointer() {}
PointerState Terminal::State() { return pointer_; }
void Terminal::SetPosition(int x, int y) { pointer_.x = x; pointer_.y = y; }
int Terminal::LeftReleases() { const int n = releases_; releases_ = 0; return n; }
void Terminal::SetXRange(int, int) {}
void Terminal::SetYRange(int, int) {}
void Terminal::SetTextPointer(int, int) {}
void InstallTerminalRestoreHandlers() {}

}  // namespace sidewise
