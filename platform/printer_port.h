#pragma once
// The printer as the program drives it: the BIOS-style status byte, a reset,
// one character with the printer's own waiting, the port of the hand-shake
// (data, status register, control register) and a device stream for the
// report text. Text is UTF-8; the port turns it into what the printer takes.

#include <cstdint>
#include <string>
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

// How a job stands once its input is whole.
enum class JobState {
  kTaken,    // the printer has it
  kRefused,  // it was not taken: a write or the printer command failed, or it was stopped
  kRunning,  // a printer command is still at work on it
};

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
  // Ends one report: the job is handed over (for a command, its input
  // closes). kRunning while the command still runs: WaitForJob or StopJob next.
  [[nodiscard]] virtual JobState EndJob() = 0;
  // Waits at most `milliseconds` for the command of the ended job to end.
  [[nodiscard]] virtual JobState WaitForJob(int milliseconds) = 0;
  // Ends the command of the ended job, with every process of its group; the
  // job is refused.
  virtual void StopJob() = 0;
  // The first line that the command of the last job wrote to its standard
  // error, without the line end; empty when none.
  [[nodiscard]] virtual std::string JobMessage() const = 0;
};

}  // namespace sidewise
