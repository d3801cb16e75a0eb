#pragma once
// The services that the benchmarks run in memory touch but never need: keys
// that answer Enter, no mouse, a clock that does not wait, a printer that takes
// everything, an editor that changes nothing.

#include <string>
#include <string_view>

#include "platform/memory_display.h"
#include "platform/platform.h"
#include "platform/posix/gio_trash.h"
#include "platform/posix/posix_files.h"

namespace sidewise::bench {

class NoKeys : public sidewise::EventSource {
 public:
  sidewise::InputEvent WaitEvent(int) override {
    return sidewise::InputEvent::Key(sidewise::KeyName::kEnter);
  }
  int Arrived() override { return 0; }
};
class NoMouse : public sidewise::Mouse {
 public:
  bool DriverPresent() override { return false; }
  int Reset() override { return 0; }
  void ShowPointer() override {}
  void HidePointer() override {}
  sidewise::PointerState State() override { return {}; }
  void SetPosition(int, int) override {}
  void SetXRange(int, int) override {}
  void SetYRange(int, int) override {}
};
class NoClock : public sidewise::Clock {
 public:
  void Pause(int) override {}
  std::uint32_t Ticks() override { return 0; }
  sidewise::DateTime Now() override { return {}; }
};
class NoPrinter : public sidewise::PrinterPort {
 public:
  std::uint8_t Status() override { return 0; }
  std::uint8_t Initialise() override { return 0; }
  std::uint8_t PrintCharacter(std::uint8_t) override { return 0; }
  void PutData(char32_t) override {}
  std::uint8_t ReadStatusRegister() override { return 0; }
  void WriteControl(std::uint8_t) override {}
  bool WriteDevice(std::string_view) override { return true; }
  sidewise::JobState EndJob() override { return sidewise::JobState::kTaken; }
  sidewise::JobState WaitForJob(int) override { return sidewise::JobState::kTaken; }
  void StopJob() override {}
  std::string JobMessage() const override { return {}; }
};
class NoEditor : public sidewise::Editor {
 public:
  sidewise::EditOutcome RunEditor(const std::string&) override { return {}; }
  sidewise::EditOutcome RunEditorAt(const std::string&, std::size_t) override { return {}; }
  std::string SaveFile(const std::string&, std::string_view,
                       const std::function<std::string()>&) override {
    return "no editor";
  }
};


// A platform of those services on a screen in memory and the real files and trash.
struct NullPlatform {
  explicit NullPlatform(ScreenSize size = {}) : display(false, size) {}

  MemoryDisplay display;
  NoKeys keys;
  NoMouse mouse;
  NoClock clock;
  PosixFiles files;
  NoPrinter printer;
  NoEditor editor;
  GioTrash trash{files};
  Platform platform{display, keys, mouse, clock, files, printer, editor, trash};
};

}  // namespace sidewise::bench
