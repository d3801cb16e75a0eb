/*
 * Masks a raw device status and flips its active-low lines, with a separate path for USB printers.
 */
#include "platform/printer/bios_status.h"

#include "platform/printer_port.h"

namespace sidewise {

std::uint8_t BiosStatus(int raw, bool usb) {
  // Drops the low three bits: 0xDF becomes 0xD8.
  const auto bits = static_cast<std::uint8_t>(raw & 0xF8);
  if (usb) {
    return static_cast<std::uint8_t>(((bits & 0x38) ^ printer_status::kIoError) |
                                     printer_status::kNotBusy);
  }
  return static_cast<std::uint8_t>(bits ^ (printer_status::kAcknowledge | printer_status::kIoError));
}

}  // namespace sidewise
