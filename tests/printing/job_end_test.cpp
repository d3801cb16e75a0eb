// The end of a printed job: a printer command that is still at work says so
// on the screen and Esc stops it; one that ends by itself is waited for; the
// message of a job not taken carries what the command said.

#include "printing/job_end.h"

#include <gtest/gtest.h>

#include "tests/fakes/recording_keyboard.h"
#include "tests/printing/report_fixture.h"

namespace sidewise::testing {
namespace {

constexpr const char* kNotice = "THE PRINTER COMMAND IS STILL RUNNING";

struct Ending {
  ReportProgram program;
  RecordingKeyboard keys{program.display};
  Platform platform = program.PlatformWith(keys);
  std::string before;

  explicit Ending(const std::string& script) {
    keys.Type(script);
    before = program.display.RowText(22);
  }
  void Run(bool writeFailed = false) {
    EndPrintedJob(CanvasOf(program.state, platform), platform.events, platform.clock,
                  platform.printer, writeFailed);
  }
};

TEST(EndPrintedJob, EscStopsACommandThatRunsOn) {
  Ending e("\x1b ");
  e.program.printer.jobRunsForWaits = 1000000;
  e.Run();
  ASSERT_EQ(e.keys.messages.size(), 2u);
  EXPECT_EQ(BoxLine(e.keys.screens[0], 22), kNotice);
  EXPECT_EQ(BoxLine(e.keys.screens[0], 24), "PRESS ESC TO STOP IT");
  EXPECT_EQ(e.keys.messages[1], "DEVICE WRITE FAULT");
  EXPECT_EQ(e.program.printer.jobsStopped, 1);
  EXPECT_EQ(e.program.display.RowText(22), e.before) << "the screen as it was";
}

// Keys typed while it runs do nothing but Esc.
TEST(EndPrintedJob, ACommandThatEndsByItselfIsWaitedForAndTaken) {
  Ending e("x\r");
  e.program.printer.jobRunsForWaits = 20;
  e.Run();
  ASSERT_EQ(e.keys.screens.size(), 2u);
  EXPECT_EQ(BoxLine(e.keys.screens[0], 22), kNotice) << "at the x";
  EXPECT_EQ(BoxLine(e.keys.screens[1], 22), kNotice) << "at the Enter";
  EXPECT_TRUE(e.keys.Shown().empty()) << "no fault afterwards";
  EXPECT_EQ(e.program.printer.jobWaits, 20);
  EXPECT_EQ(e.program.printer.jobsStopped, 0);
  EXPECT_TRUE(e.keys.Empty());
  EXPECT_EQ(e.program.display.RowText(22), e.before);
}

TEST(EndPrintedJob, ACommandThatEndsAtOnceShowsNothing) {
  Ending e("");
  e.program.printer.jobRunsForWaits = 1;
  e.Run();
  EXPECT_TRUE(e.keys.messages.empty());
  EXPECT_EQ(e.program.printer.jobWaits, 1);
}

// The command's first line of errors stands below the message where it fits.
TEST(EndPrintedJob, ARefusedJobShowsWhatTheCommandSaidWhereItFits) {
  const std::string fits = "lp: Error - no default destination available.";
  const std::string tooLong(49, 'x');
  for (const std::string& said : {fits, tooLong, std::string()}) {
    SCOPED_TRACE(said);
    Ending e(" ");
    e.program.printer.jobAccepted = false;
    e.program.printer.jobMessage = said;
    e.Run();
    ASSERT_EQ(e.keys.Shown(), std::vector<std::string>{"DEVICE WRITE FAULT"});
    EXPECT_EQ(BoxLine(e.keys.screens[0], 23), said == fits ? said : "");
  }
}

TEST(EndPrintedJob, AFailedWriteIsAFaultEvenWhenTheJobIsTaken) {
  Ending e(" ");
  e.Run(true);
  EXPECT_EQ(e.keys.Shown(), std::vector<std::string>{"DEVICE WRITE FAULT"});
}

}  // namespace
}  // namespace sidewise::testing
