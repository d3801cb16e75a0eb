#pragma once
// The printer as the program drives it: the BIOS-style status byte, a reset,
// one character at a time, and a device stream for the report text.

#include <cstdint>
#include <string_view>

namespace sidewise {

// Bits of the printer status byte.
namespace printer_status {
inline constexpr std::uint8_t kTimeOut = 0x01;
inline constexpr std::uint8_t kIoError = 0x08;
inline constexpr std::uint8_t kSelected = 0x10;
inline constexpr std::uint8_t kOutOfPaper = 0x20;
inline constexpr std::uint8_t kAcknowledge = 0x40;
inline constexpr std::uint8_t kNotBusy = 0x80;
}  // namespace printer_status

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // The status byte of the printer.
  [[nodiscard]] virtual std::uint8_t Status() = 0;
  // Resets the printer; returns the status byte.
  virtual std::uint8_t Initialise() = 0;
  // Sends one character with the printer's own waiting; returns the status byte.
  virtual std::uint8_t PrintCharacter(std::uint8_t ch) = 0;
  // Writes report text (UTF-8) to the printer device; false when the write failed.
  [[nodiscard]] virtual bool WriteDevice(std::string_view text) = 0;
  // Ends one report: the job is handed over (for a command, its input closes).
  virtual void EndJob() = 0;
};

}  // namespace sidewise
