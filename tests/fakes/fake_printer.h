#pragma once
// A printer that records every character it takes, in order, and can be made
// busy, fail its writes, time out or report a fault at a form feed.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/printer_port.h"
#include "platform/utf8.h"
#include "tests/fakes/fake_clock.h"

namespace sidewise::testing {

class FakePrinter : public PrinterPort {
 public:
  std::uint8_t status = printer_status::kNotBusy | printer_status::kSelected;
  // Statuses that the next form feeds return, one each; `status` when empty.
  std::deque<std::uint8_t> formFeedStatuses;
  // The port's status register; while it is not ready each read advances
  // `clock` (when set) by `ticksPerBusyRead`, as time passes while waiting.
  std::uint8_t statusRegister = printer_register::kNoError | printer_register::kNotBusy;
  FakeClock* clock = nullptr;
  std::uint32_t ticksPerBusyRead = 1;
  // Device writes fail once this many have succeeded (-1: never).
  int deviceWritesBeforeFailure = -1;
  bool jobAccepted = true;
  // A printer command that runs this many waits after its input closed.
  int jobRunsForWaits = 0;
  std::string jobMessage;  // what the command said on its standard error

  std::string paper;  // everything taken, in order, as UTF-8
  int initialises = 0;
  int busyReads = 0;
  int deviceWrites = 0;
  int jobs = 0;
  int jobWaits = 0;
  int jobsStopped = 0;

  [[nodiscard]] std::uint8_t Status() override { return status; }
  std::uint8_t Initialise() override {
    ++initialises;
    return status;
  }
  std::uint8_t PrintCharacter(std::uint8_t ch) override {
    paper += static_cast<char>(ch);
    if (formFeedStatuses.empty()) return status;
    const std::uint8_t result = formFeedStatuses.front();
    formFeedStatuses.pop_front();
    return result;
  }
  void PutData(char32_t ch) override {
    data_ = ch;
    strobeOn_ = false;
  }
  [[nodiscard]] std::uint8_t ReadStatusRegister() override {
    constexpr std::uint8_t kReady = printer_register::kNoError | printer_register::kNotBusy;
    if ((statusRegister & kReady) != kReady) {
      ++busyReads;
      if (clock != nullptr) clock->ticks += ticksPerBusyRead;
    }
    return statusRegister;
  }
  void WriteControl(std::uint8_t value) override {
    if (value == printer_register::kStrobeOn) {
      strobeOn_ = true;
    } else if (value == printer_register::kStrobeOff && strobeOn_) {
      paper += EncodeUtf8(std::u32string(1, data_));
      strobeOn_ = false;
    }
  }
  [[nodiscard]] bool WriteDevice(std::string_view text) override {
    if (deviceWritesBeforeFailure >= 0 && deviceWrites >= deviceWritesBeforeFailure) return false;
    ++deviceWrites;
    paper += text;
    return true;
  }
  [[nodiscard]] JobState EndJob() override {
    ++jobs;
    runsLeft_ = jobRunsForWaits;
    stopped_ = false;
    return Verdict();
  }
  [[nodiscard]] JobState WaitForJob(int) override {
    ++jobWaits;
    if (runsLeft_ > 0) --runsLeft_;
    return Verdict();
  }
  void StopJob() override {
    ++jobsStopped;
    stopped_ = true;
    runsLeft_ = 0;
  }
  [[nodiscard]] std::string JobMessage() const override { return jobMessage; }

 private:
  [[nodiscard]] JobState Verdict() const {
    if (runsLeft_ > 0) return JobState::kRunning;
    return jobAccepted && !stopped_ ? JobState::kTaken : JobState::kRefused;
  }

  char32_t data_ = 0;
  bool strobeOn_ = false;
  int runsLeft_ = 0;
  bool stopped_ = false;
};

}  // namespace sidewise::testing
