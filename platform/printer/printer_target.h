#pragma once
// The printer on this host: a file (appended to), a printer device, or a
// command that receives each report as one job on its standard input; or none.
// A printer device gets code page 437 bytes, a file or a command UTF-8. A
// command runs in a process group of its own, so that stopping it stops all
// it started; what it says on its standard error is kept for the message.

#include <sys/types.h>

#include <string>

#include "platform/printer_port.h"

namespace sidewise {

class PrinterTarget : public PrinterPort {
 public:
  // How long one write may wait for the target to take it, by default.
  static constexpr int kWriteTimeoutMs = 10000;

  // `target` is a path or "|" and a command (run by /bin/sh -c); empty means
  // "|lp" when an lp command is on PATH, else no printer.
  explicit PrinterTarget(std::string target, int writeTimeoutMs = kWriteTimeoutMs);
  ~PrinterTarget() override;
  PrinterTarget(const PrinterTarget&) = delete;
  PrinterTarget& operator=(const PrinterTarget&) = delete;

  // The target in use after the default was applied; empty for none.
  [[nodiscard]] const std::string& Target() const { return target_; }

  [[nodiscard]] std::uint8_t Status() override;
  std::uint8_t Initialise() override;
  std::uint8_t PrintCharacter(std::uint8_t ch) override;
  void PutData(char32_t ch) override;
  [[nodiscard]] std::uint8_t ReadStatusRegister() override;
  void WriteControl(std::uint8_t value) override;
  [[nodiscard]] bool WriteDevice(std::string_view text) override;
  [[nodiscard]] JobState EndJob() override;
  [[nodiscard]] JobState WaitForJob(int milliseconds) override;
  void StopJob() override;
  [[nodiscard]] std::string JobMessage() const override { return jobMessage_; }

 private:
  enum class Kind { kNone, kPath, kCommand };

  // Opens the path or starts the command for a new job; false when it cannot.
  bool StartJob();
  bool StartCommand();
  // Writes all bytes within the time-out; leaves the outcome in fault_.
  bool Write(const std::string& bytes);
  // Waits at most `milliseconds` until the job's input takes more bytes, or a
  // write would report an error at once; keeps what the command says meanwhile.
  bool WaitWritable(int milliseconds);
  // Keeps what the command has written to its standard error so far.
  void CollectErrors();
  // The command has ended and is reaped: its message is kept, its ends closed.
  void CommandEnded();
  [[nodiscard]] std::string Encode(std::string_view utf8) const;
  // The status while a job is open.
  [[nodiscard]] std::uint8_t JobStatus() const;
  // The status of a path before its job opens it.
  [[nodiscard]] std::uint8_t ProbePath() const;

  std::string target_;
  Kind kind_ = Kind::kNone;
  int writeTimeoutMs_;
  int fd_ = -1;                // the job's input
  pid_t child_ = -1;           // the command of the job, leader of its process group
  int errors_ = -1;            // the command's standard error, to read
  std::string errorText_;      // its first bytes
  std::string jobMessage_;     // the first line of them, once the command ended
  bool printerDevice_ = false; // code page 437 and the device's own status
  bool usb_ = false;
  std::uint8_t fault_ = 0;     // kIoError or kTimeOut from the last write
  char32_t data_ = 0;
  bool strobeOn_ = false;
};

}  // namespace sidewise
