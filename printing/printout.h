#pragma once
// One printed job (a report or the link dump): text and line ends on the
// printer device, each write checked, the direct operations and the page eject
// beside them. After the first failed write, or the first character of a direct
// operation that timed out, nothing more reaches the printer.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/program_state.h"

namespace sidewise {

class Printout {
 public:
  Printout(ProgramState& state, Platform& platform) : state_(state), platform_(platform) {}
  Printout(const Printout&) = delete;
  Printout& operator=(const Printout&) = delete;
  Printout(Printout&&) = default;
  Printout& operator=(Printout&&) = delete;

  void Text(std::string_view text);
  void LineEnd();
  void Repeat(char32_t ch, std::uint8_t count);
  void Indented(std::string_view text, std::uint16_t indent);
  void Centred(std::string_view text, std::uint8_t width, char32_t fill = U' ');
  void Eject();

  // The seconds a character of the direct operations may wait from now on.
  void SetTimeout(std::uint8_t seconds) { state_.printTimeout = seconds; }
  // How the entry lines write a date: an ISO date with its year cut, so
  // that the columns of the paper stay.
  [[nodiscard]] DateForm EntryDates() const {
    return state_.settings.dates == DateForm::kMonthDayYear ? DateForm::kMonthDayYear
                                                            : DateForm::kShortIso;
  }
  // The date line of a report starting now, in the language of COUNTRY.
  [[nodiscard]] std::string DateLine() const;

  // True once a write to the device has failed or a character timed out: the
  // job must not go on.
  [[nodiscard]] bool Failed() const { return failed_; }

  // Hands the job over (see job_end.h); tells the user when a write failed or
  // the job was not taken.
  void Finish();

 private:
  ProgramState& state_;
  Platform& platform_;
  bool failed_ = false;
};

}  // namespace sidewise
