#pragma once
// The printer on this host: a file, a printer device or a command that
// receives each report on its standard input, or none.

#include <string>

#include "platform/printer_port.h"

namespace sidewise {

class PrinterTarget : public PrinterPort {
 public:
  // `target` is a path or "|" and a command; empty means no printer.
  explicit PrinterTarget(std::string target) : target_(std::move(target)) {}

  [[nodiscard]] std::uint8_t Status() override;
  std::uint8_t Initialise() override;
  std::uint8_t PrintCharacter(std::uint8_t ch) override;
  [[nodiscard]] bool WriteDevice(std::string_view text) override;
  void EndJob() override;

 private:
  std::string target_;
};

}  // namespace sidewise
