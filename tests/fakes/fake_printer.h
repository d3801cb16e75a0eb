#pragma once
// A printer that records every byte and can be made to fail or go off line.

#include <string>

#include "platform/printer_port.h"

namespace sidewise::testing {

class FakePrinter : public PrinterPort {
 public:
  std::uint8_t status = printer_status::kNotBusy | printer_status::kSelected;
  bool failWrites = false;
  std::string device;      // what WriteDevice received
  std::string characters;  // what PrintCharacter received
  int jobs = 0;

  [[nodiscard]] std::uint8_t Status() override { return status; }
  std::uint8_t Initialise() override { return status; }
  std::uint8_t PrintCharacter(std::uint8_t ch) override {
    characters += static_cast<char>(ch);
    return status;
  }
  [[nodiscard]] bool WriteDevice(std::string_view text) override {
    if (failWrites) return false;
    device += text;
    return true;
  }
  void EndJob() override { ++jobs; }
};

}  // namespace sidewise::testing
