#pragma once
// The printer as the program drives it: the BIOS-style status byte, a reset,
// one character with the printer's own waiting, the port of the hand-shake
// (data, status register, control register) and a device stream for the
// report text. Text is UTF-8; the port turns it into what the printer takes.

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

// Bits of the port's status register and the control values of a strobe.
namespace printer_register {
inline constexpr std::uint8_t kNoError = 0x08;
inline constexpr std::uint8_t kNotBusy = 0x80;
inline constexpr std::uint8_t kStrobeOn = 0x0D;
inline constexpr std::uint8_t kStrobeOff = 0x0C;
}  // namespace printer_register

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // The status byte of the printer.
  [[nodiscard]] virtual std::uint8_t Status() = 0;
  // Resets the printer; returns the status byte.
  virtual std::uint8_t Initialise() = 0;
  // Sends one character with the printer's own waiting; returns the status byte.
  virtual std::uint8_t PrintCharacter(std::uint8_t ch) = 0;

  // Puts a character on the data lines; it is taken only by a strobe.
  virtual void PutData(char32_t ch) = 0;
  // The port's status register: kNoError and kNotBusy both set mean ready.
  [[nodiscard]] virtual std::uint8_t ReadStatusRegister() = 0;
  // Writes the control register; kStrobeOn then kStrobeOff hands over the data.
  virtual void WriteControl(std::uint8_t value) = 0;

  // Writes report text to the printer device; false when the write failed.
  [[nodiscard]] virtual bool WriteDevice(std::string_view text) = 0;
  // Ends one report: the job is handed over (for a command, its input closes
  // and it is waited for); false when it was not taken.
  [[nodiscard]] virtual bool EndJob() = 0;
};

}  // namespace sidewise
