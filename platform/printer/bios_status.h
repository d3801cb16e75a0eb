#pragma once
// The printer status byte from what a Linux printer device reports.

#include <cstdint>

namespace sidewise {

// The status byte of a device's LPGETSTATUS value. A parallel port gives its
// status register (acknowledge and error active low); a USB printer reports
// no busy and acknowledge bits, so it counts as not busy without acknowledge.
[[nodiscard]] std::uint8_t BiosStatus(int raw, bool usb);

}  // namespace sidewise
