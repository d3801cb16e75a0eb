#pragma once
// The real program in a pseudo-terminal at 80 x 25 (libvterm, the harness of
// the end-to-end tests), as the benches of what the user waits for run it:
// started with --no-mouse on the words given, keys sent, and the seconds until
// the screen shows their result. The clock stops at the last byte of the
// update that shows it (the output quiet for 50 ms after it); output that
// comes after that pause is reported, as the sign of a clock stopped early.

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/run_figures.h"
#include "tests/e2e/pty_term.h"

namespace sidewise::bench {

using e2e::PtyOptions;
using e2e::PtyTerm;

inline constexpr std::chrono::milliseconds kLongestWait{10 * 60 * 1000};
inline constexpr std::chrono::milliseconds kQuiet{50};
inline constexpr std::uint8_t kBarAttribute = 0x79;

class ProgramInTerminal {
 public:
  explicit ProgramInTerminal(const std::vector<std::string>& words)
      : started_(Clock::now()), term_(Options(words)) {}
  // Another binary (the program of an earlier commit), or the environment changed.
  ProgramInTerminal(const std::vector<std::string>& words, const std::string& binary,
                    const std::vector<std::pair<std::string, std::string>>& env)
      : started_(Clock::now()), term_(Options(words, binary, env)) {}
  ~ProgramInTerminal() {
    term_.Key(VTERM_KEY_ESCAPE);
    static_cast<void>(term_.WaitExit());
  }
  ProgramInTerminal(const ProgramInTerminal&) = delete;
  ProgramInTerminal& operator=(const ProgramInTerminal&) = delete;

  PtyTerm& Term() { return term_; }

  // Seconds from the program's start until the screen shows `shown`.
  double SinceStart(const std::function<bool()>& shown, const char* what) {
    if (!term_.WaitFor(shown, kLongestWait)) Fail(what);
    return SecondsToEnd(started_, what);
  }

  // Seconds from sending the keys until the screen shows `shown`; `atOnce`
  // (a sync) runs as soon as it shows, and its time counts.
  double Timed(const std::function<void(PtyTerm&)>& keys, const std::function<bool()>& shown,
               const char* what, const std::function<void()>& atOnce = {}) {
    if (!term_.WaitIdle(kLongestWait)) Fail(what);
    const Clock::time_point start = Clock::now();
    keys(term_);
    if (!term_.WaitFor(shown, kLongestWait)) Fail(what);
    if (atOnce) atOnce();
    return SecondsToEnd(start, what);
  }

  // A key whose result is any change of the screen: the cells and their colours.
  double TimedChange(const std::function<void(PtyTerm&)>& keys, const char* what) {
    if (!term_.WaitIdle(kLongestWait)) Fail(what);
    const std::string before = Cells();
    return Timed(keys, [&] { return Cells() != before; }, what);
  }

  // Shows the selection bar (on the first list row) and switches Safety off.
  void ShowBarWithSafetyOff() {
    Timed([](PtyTerm& term) { term.FunctionKey(5); },
          [&] { return term_.CellAttr(1, 6) == kBarAttribute; }, "the bar");
    Timed([](PtyTerm& term) { term.Char('S'); }, [&] { return Text(36, 25, 10) == "Safety OFF"; },
          "Safety off");
  }

  // The bar, with Safety off, moved to the first entry below "." and "..".
  void ShowBarOnFirstEntry() {
    ShowBarWithSafetyOff();
    Timed(
        [](PtyTerm& term) {
          term.Key(VTERM_KEY_DOWN);
          term.Key(VTERM_KEY_DOWN);
        },
        [&] { return term_.CellAttr(1, 8) == kBarAttribute; }, "the bar on the first entry");
  }

  // The characters of `count` cells from (column, row); one outside ASCII (a
  // box line) reads as "#".
  [[nodiscard]] std::string Text(int column, int row, int count) const {
    std::string text;
    for (int c = column; c < column + count; ++c) {
      const char32_t ch = term_.CellChar(c, row);
      text += ch < 0x80 ? static_cast<char>(ch) : '#';
    }
    return text;
  }

  // Every cell's character and colours, to tell one screen from another.
  [[nodiscard]] std::string Cells() const {
    std::string cells;
    for (int row = 1; row <= 25; ++row) {
      cells += term_.Text(row);
      for (int column = 1; column <= 80; ++column) {
        cells += static_cast<char>(term_.CellAttr(column, row));
      }
    }
    return cells;
  }

 private:
  static PtyOptions Options(const std::vector<std::string>& words, const std::string& binary = {},
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    PtyOptions options{.args = {"--no-mouse"}};
    options.args.insert(options.args.end(), words.begin(), words.end());
    if (!binary.empty()) options.binary = binary;
    options.env = env;
    return options;
  }

  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(std::string("the screen did not show ") + what + ":\n" +
                             term_.Screen());
  }

  // Reads the rest of the update that has begun to show the result, then
  // waits for the program to wait for a key: the seconds from `start` to the
  // update's last byte.
  double SecondsToEnd(Clock::time_point start, const char* what) {
    std::size_t seen = term_.BytesReceived();
    Clock::time_point last = Clock::now();
    term_.WaitFor(
        [&] {
          if (term_.BytesReceived() != seen) {
            seen = term_.BytesReceived();
            last = Clock::now();
          }
          return Clock::now() - last >= kQuiet;
        },
        kLongestWait);
    if (!term_.WaitIdle(kLongestWait)) Fail(what);
    if (term_.BytesReceived() != seen) {
      std::fprintf(stderr, "note: the screen changed again after it showed %s\n", what);
    }
    return std::chrono::duration<double>(last - start).count();
  }

  Clock::time_point started_;
  PtyTerm term_;
};

}  // namespace sidewise::bench
