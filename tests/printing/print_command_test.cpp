// The print command: the ready test, the report that the menu chooses, and a
// printer whose writes fail part way.

#include "printing/print_command.h"

#include <gtest/gtest.h>

#include "platform/printer/printer_target.h"
#include "tests/fakes/recording_keyboard.h"
#include "tests/printing/report_fixture.h"

namespace sidewise::testing {
namespace {

void TwoSides(ProgramState& state) {
  FillList(state.left, Numbered("L", 3, Stamp(1990, 1, 1)), "/left/*.*");
  FillList(state.right, Numbered("R", 2, Stamp(1990, 1, 1)), "/right/*.*");
}

TEST(PrintCommand, PrinterNotReadyShowsTheMessageAndNoMenu) {
  for (const std::uint8_t status : {std::uint8_t{0}, std::uint8_t{0x30}}) {
    ReportProgram program;
    TwoSides(program.state);
    program.printer.status = status;
    RecordingKeyboard keys(program.display);
    keys.Type(" ");
    Platform platform = program.PlatformWith(keys);
    PrintCommand(program.state, platform);
    ASSERT_EQ(keys.screens.size(), 1u);
    EXPECT_TRUE(keys.Saw(22, "PRINTER NOT ONLINE"));
    EXPECT_FALSE(keys.Saw(6, "PRINT OPTIONS"));
    EXPECT_EQ(program.printer.paper, "");
  }
}

TEST(PrintCommand, EachMenuItemPrintsItsReport) {
  const struct {
    int downs;
    const char* title;
  } cases[] = {
      {0, "DIRECTORY COMPARISON"},
      {1, "DIRECTORY, NAME ORDER OF /left/*.*"},
      {2, "DIRECTORY, DATE ORDER OF /left/*.*"},
      {3, "DIRECTORY, SIZE ORDER OF /left/*.*"},
      {4, "DIRECTORY, NAME ORDER OF /right/*.*"},
      {5, "DIRECTORY, DATE ORDER OF /right/*.*"},
      {6, "DIRECTORY, SIZE ORDER OF /right/*.*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ReportProgram program;
    TwoSides(program.state);
    for (int i = 0; i < c.downs; ++i) program.keyboard.Extended(scan::kDown);
    program.keyboard.Type("\r");
    PrintCommand(program.state, program.platform);
    EXPECT_NE(Lines(program.printer.paper)[0].find(c.title), std::string::npos);
    EXPECT_EQ(program.printer.jobs, 1);
  }
}

TEST(PrintCommand, EscPrintsNothing) {
  ReportProgram program;
  TwoSides(program.state);
  program.keyboard.Raw(27);
  PrintCommand(program.state, program.platform);
  EXPECT_EQ(program.printer.paper, "");
  EXPECT_EQ(program.printer.jobs, 0);
}

TEST(PrintCommand, AFailedDeviceWriteStopsTheReportAndSaysSo) {
  ReportProgram program;
  TwoSides(program.state);
  program.printer.deviceWritesBeforeFailure = 3;  // the fourth write fails
  RecordingKeyboard keys(program.display);
  keys.Type("\r ");
  Platform platform = program.PlatformWith(keys);
  PrintCommand(program.state, platform);
  EXPECT_EQ(program.printer.paper,
            "     " + std::string(22, ' ') + "DIRECTORY COMPARISON" + std::string(23, ' ') +
                "PAGE 1\r\n");
  EXPECT_TRUE(keys.Saw(22, "DEVICE WRITE FAULT"));
  EXPECT_EQ(program.printer.jobs, 1);
  EXPECT_TRUE(keys.Empty());
}

// A printer that takes no character (a command that does not read, a printer
// gone off line) cost one time-out for every centred part of every page, with
// the keyboard unread, and the report said nothing of the characters it lost:
// the first character that times out ends the job and says so.
TEST(PrintCommand, ACharacterThatTimesOutEndsTheReportAndSaysSo) {
  ReportProgram program;
  FillList(program.state.left, Numbered("L", 200, Stamp(1990, 1, 1)), "/left/*.*");
  FillList(program.state.right, {}, "/right/*.*");
  program.printer.clock = &program.clock;
  program.printer.statusRegister = printer_register::kNoError;  // busy for ever
  RecordingKeyboard keys(program.display);
  keys.Type("\r ");
  Platform platform = program.PlatformWith(keys);
  PrintCommand(program.state, platform);
  EXPECT_EQ(program.printer.busyReads, 180);  // one time-out: the 10 seconds a report allows
  EXPECT_EQ(program.printer.paper, "     ");
  EXPECT_TRUE(keys.Saw(22, "DEVICE WRITE FAULT"));
  EXPECT_EQ(program.printer.jobs, 1);
  EXPECT_TRUE(keys.Empty());
}

TEST(PrintCommand, AJobThePrinterRefusesIsReported) {
  ReportProgram program;
  TwoSides(program.state);
  program.printer.jobAccepted = false;
  RecordingKeyboard keys(program.display);
  keys.Type("\r ");
  Platform platform = program.PlatformWith(keys);
  PrintCommand(program.state, platform);
  EXPECT_TRUE(keys.Saw(22, "DEVICE WRITE FAULT"));
}

TEST(PrintCommand, AFullDeviceStopsTheReportAndSaysSo) {
  ReportProgram program;
  TwoSides(program.state);
  PrinterTarget full("/dev/full", 1000);
  RecordingKeyboard keys(program.display);
  keys.Type("\r ");
  Platform platform = program.PlatformWith(keys, &full);
  PrintCommand(program.state, platform);
  EXPECT_TRUE(keys.Saw(22, "DEVICE WRITE FAULT"));
  EXPECT_TRUE(keys.Empty());
}

}  // namespace
}  // namespace sidewise::testing
