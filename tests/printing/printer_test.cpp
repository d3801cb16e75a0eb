// The printer operations against the recording printer: the bytes of the three
// direct operations, the ready test, the time-out and the page eject prompt.

#include "printing/printer.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/fakes/recording_keyboard.h"
#include "tests/fakes/test_program.h"

namespace sidewise::testing {
namespace {

using namespace printer_status;

// Each row runs one operation on a new program and compares the exact bytes sent, the status left
// in the screen state and the number of initialisations.
TEST(DirectOperations, SendTheseBytes) {
  // Five characters over the field of 65. The lambda below holds it by reference, so it has to
  // outlive the loop over the cases.
  const std::string seventy(70, 'x');
  struct Case {
    const char* what;
    std::function<void(ProgramState&, Platform&)> run;
    std::string paper;
    // 0 after characters were sent, 1 when the operation had nothing to send.
    int lastStatus;
  };
  // Centring halves the spare cells and rounds the left part down: 20 characters in 65 leave 45,
  // so 22 go left and 23 right. Text is cut by cells first: in a field of 3 the second wide
  // character would end at cell 4, so it is dropped and its one spare cell is filled on the right.
  const Case cases[] = {
      {"centred title in 65",
       [](auto& s, auto& p) { PrintCentred(s, p, "DIRECTORY COMPARISON", 65, U' '); },
       std::string(22, ' ') + "DIRECTORY COMPARISON" + std::string(23, ' '), 0},
      {"centred, odd spare goes right", [](auto& s, auto& p) { PrintCentred(s, p, "ab", 5, U'*'); },
       "*ab**", 0},
      {"centred text longer than the field is cut",
       [&](auto& s, auto& p) { PrintCentred(s, p, seventy, 65, U' '); }, std::string(65, 'x'), 0},
      {"centred in width 0 sends nothing", [](auto& s, auto& p) { PrintCentred(s, p, "ab", 0, U' '); },
       "", 1},
      {"centred empty text is all fill", [](auto& s, auto& p) { PrintCentred(s, p, "", 3, U'-'); },
       "---", 0},
      {"centred counts characters, not bytes",
       [](auto& s, auto& p) { PrintCentred(s, p, "M\u00e4rz", 6, U' '); }, " M\u00e4rz ", 0},
      {"centred by cells, a wide character in two",
       [](auto& s, auto& p) { PrintCentred(s, p, "\u540d\u524d", 6, U' '); }, " \u540d\u524d ", 0},
      {"centred text cut before a wide character that does not fit whole",
       [](auto& s, auto& p) { PrintCentred(s, p, "\u540d\u524d", 3, U'-'); }, "\u540d-", 0},
      {"centred controls and bytes that are not UTF-8 as \"?\"",
       [](auto& s, auto& p) { PrintCentred(s, p, "a\x01\xff", 3, U' '); }, "a??", 0},
      {"indented text and a bare line feed",
       [](auto& s, auto& p) { PrintIndented(s, p, "AB", 3); }, "   AB\n", 0},
      {"indented empty text sends only the line feed",
       [](auto& s, auto& p) { PrintIndented(s, p, "", 20); }, "\n", 0},
      {"repeat", [](auto& s, auto& p) { PrintRepeat(s, p, U' ', 42); }, std::string(42, ' '), 0},
      {"repeat of 0 sends nothing", [](auto& s, auto& p) { PrintRepeat(s, p, U'x', 0); }, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each case, so that paper and initialisations count from nothing.
    TestProgram program;
    c.run(program.state, program.platform);
    EXPECT_EQ(program.printer.paper, c.paper);
    EXPECT_EQ(program.state.screen.lastStatus, c.lastStatus);
    EXPECT_EQ(program.printer.initialises, 1);  // also when nothing is sent
  }
}

TEST(DirectOperations, BusyPrinterStopsTheOperationAfterTheTimeout) {
  TestProgram program;
  // The wait is measured in ticks of this clock; the expected 180 reads amount to one tick for
  // each busy read.
  program.printer.clock = &program.clock;
  program.printer.statusRegister = printer_register::kNoError;  // busy for ever
  program.state.printTimeout = 10;
  // Nine characters would be due, three of them fill before the text. The empty paper shows that
  // the wait comes before the first fill character, and 180 reads instead of 1620 that the others
  // aren't tried.
  PrintCentred(program.state, program.platform, "ABC", 9, U' ');
  EXPECT_EQ(program.printer.paper, "");
  EXPECT_EQ(program.printer.busyReads, 180);  // 10 seconds of 18 ticks, for the first character only
  EXPECT_EQ(program.state.screen.lastStatus, 1);
}

TEST(DirectOperations, TimeoutEndsWhenTheTickCountRollsOver) {
  TestProgram program;
  program.printer.clock = &program.clock;
  program.printer.statusRegister = 0;  // an error, so never ready
  // The roll-over comes after 16 of the 54 ticks. A wait that compared plain 16-bit counts would
  // end too early or not at all.
  program.clock.ticks = 0xFFF0;        // the low 16 bits roll over within the wait
  program.state.printTimeout = 0;      // 0 counts as 3 seconds
  PrintRepeat(program.state, program.platform, U'x', 2);
  // 3 seconds of 18 ticks, once: the second x isn't tried after the first has timed out.
  EXPECT_EQ(program.printer.busyReads, 54);
  EXPECT_EQ(program.printer.paper, "");
}

// Busy, I/O error and time-out don't matter here as long as the printer is selected and has paper.
// Not busy alone isn't enough.
TEST(PrinterReady, CountsOnlySelectedAndPaper) {
  const struct {
    std::uint8_t status;
    bool ready;
  } cases[] = {
      {kSelected | kNotBusy, true},  {kSelected, true},          // busy
      {kSelected | kIoError, true},  {kSelected | kTimeOut, true},
      {kSelected | kOutOfPaper, false}, {kNotBusy, false}, {0, false},
  };
  for (const auto& c : cases) {
    // Cast because a std::uint8_t would be traced as a character, not as a number.
    SCOPED_TRACE(static_cast<int>(c.status));
    TestProgram program;
    program.printer.status = c.status;
    EXPECT_EQ(PrinterReady(program.platform), c.ready);
  }
}

// The prompt takes over row 1, so SetUp puts known text there and the cursor elsewhere; the tests
// that go on after the prompt check that both come back.
class EjectPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.state.screen.MoveCursor(1, 1);
    program.state.screen.WriteText("ROW ONE OF THE VIEW");
    program.state.screen.MoveCursor(12, 9);
  }
  void ExpectRowOneAndCursorAsBefore() {
    EXPECT_EQ(program.Row(1).substr(0, 19), "ROW ONE OF THE VIEW");
    EXPECT_EQ(program.state.screen.CursorColumn(), 12);
    EXPECT_EQ(program.state.screen.CursorRow(), 9);
  }
  // Row 1 while the prompt waits for the key (the keyboard is read then).
  std::string PromptRow() {
    Platform platform = program.PlatformWith(keys);
    EjectPage(program.state, platform);
    // The first recorded screen is the one at the first key read. at() throws if no key was read,
    // so a prompt that never came fails the test.
    return keys.screens.at(0).RowText(1);
  }
  TestProgram program;
  // Declared after program, since members are initialised in order and this one needs its display.
  RecordingKeyboard keys{program.display};  // the answers to the prompt
};

TEST_F(EjectPageTest, ReturnsAtOnceWhenThePageIsOut) {
  program.printer.status = kSelected | kNotBusy;  // 0x90
  // The form feed is sent first and its status judged afterwards, so a good status means no prompt
  // and no key read.
  EjectPage(program.state, program.platform);
  EXPECT_EQ(program.printer.paper, "\f");
  EXPECT_EQ(program.display.Bells(), 0);
  ExpectRowOneAndCursorAsBefore();
}

TEST_F(EjectPageTest, RetryAsksAgainUntilThePageIsOut) {
  // One status for each form feed: the first gives 0x30, shown as [48] in the prompt, the second
  // lets the page out.
  program.printer.formFeedStatuses = {kSelected | kOutOfPaper, kSelected | kNotBusy};
  keys.Raw(0);
  keys.Raw(scan::kF1);  // an extended key is no answer
  // It arrives as two reads, 0 and the scan code, and both must be skipped. So is the x; the small
  // r is taken as Retry.
  keys.Type("xr");
  const std::string prompt = PromptRow();
  EXPECT_EQ(prompt.substr(0, 56), "[48] Printer is not available. Abort, Retry, or Ignore? ");
  EXPECT_EQ(program.printer.paper, "\f\f");
  // One ring for three keys that are no answer: the prompt isn't started again for them.
  EXPECT_EQ(program.display.Bells(), 1) << "the prompt rings the bell";
  EXPECT_TRUE(keys.Empty());
  ExpectRowOneAndCursorAsBefore();
}

TEST_F(EjectPageTest, IgnoreGoesOnWithoutThePage) {
  // 8 + 16 gives the [24] below. PrinterReady accepts this status, but the page eject asks.
  program.printer.status = kIoError | kSelected;
  keys.Type("I");
  EXPECT_EQ(PromptRow().substr(0, 5), "[24] ");
  // One form feed only, as Ignore doesn't send it again.
  EXPECT_EQ(program.printer.paper, "\f");
  ExpectRowOneAndCursorAsBefore();
}

TEST_F(EjectPageTest, AbortHaltsWithTheStatusAsExitCode) {
  program.printer.status = kNotBusy;  // not selected: 128
  program.keyboard.Type("a");
  try {
    EjectPage(program.state, program.platform);
    // Reached only when EjectPage returns, which Abort must not allow: it leaves by throwing
    // ProgramHalt.
    FAIL() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exitCode, 128);
    EXPECT_EQ(halt.message, "\aProgram halted.\nError # 128\n[EJECT]\n");
  }
}

}  // namespace
}  // namespace sidewise::testing
