#include "platform/printer/printer_target.h"

namespace sidewise {

std::uint8_t PrinterTarget::Status() { return 0; }
std::uint8_t PrinterTarget::Initialise() { return 0; }
std::uint8_t PrinterTarget::PrintCharacter(std::uint8_t) { return printer_status::kIoError; }
bool PrinterTarget::WriteDevice(std::string_view) { return false; }
void PrinterTarget::EndJob() {}

}  // namespace sidewise
