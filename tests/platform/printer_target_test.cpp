// The printer targets of this host: the device status decode, a file, a
// command with a stand-in lp on PATH, and targets that fail or stall.

#include "platform/printer/printer_target.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/printer/bios_status.h"
#include "platform/printer/device_text.h"
#include "tests/fakes/temp_tree.h"

namespace sidewise {
namespace {

namespace fs = std::filesystem;
using namespace printer_status;
using testing::TempTree;

// Register checks are masked with this, so both bits must be set while the other bits of the
// register may hold anything.
constexpr std::uint8_t kReadyRegister = printer_register::kNoError | printer_register::kNotBusy;

// Each raw value differs from the idle 0xD8 by the line under test. Clearing 0x80 gives 0x58,
// which loses kNotBusy; clearing 0x08 gives 0xD0, which adds kIoError; clearing 0x40 gives 0x98,
// which adds kAcknowledge. The USB rows have 0x80 and 0x40 clear and must still read as kNotBusy
// without kAcknowledge.
TEST(BiosStatus, DecodesParallelAndUsbDevices) {
  const struct {
    int raw;
    bool usb;
    std::uint8_t status;
  } cases[] = {
      {0xD8, false, kNotBusy | kSelected},                // idle, on line
      {0x58, false, kSelected},                           // busy
      {0x78, false, kSelected | kOutOfPaper},             // busy, paper out
      {0xD0, false, kNotBusy | kSelected | kIoError},     // error line low
      {0x98, false, kNotBusy | kAcknowledge | kSelected}, // acknowledge line low
      {0x48, false, 0},                                   // off line
      {0xDF, false, kNotBusy | kSelected},                // the unused low bits
      {0x18, true, kNotBusy | kSelected},
      {0x38, true, kNotBusy | kSelected | kOutOfPaper},
      {0x10, true, kNotBusy | kSelected | kIoError},
      {0x00, true, kNotBusy | kIoError},
  };
  for (const auto& c : cases) {
    // A failing row is named by its raw value in decimal: 0xD8 shows as 216.
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(BiosStatus(c.raw, c.usb), c.status);
  }
}

TEST(DeviceBytes, AreCodePage437) {
  EXPECT_EQ(DeviceBytes("M\u00e4rz \u00e4rger.txt\r\n\f"), "M\x84rz \x84rger.txt\r\n\f");
  EXPECT_EQ(DeviceBytes("\u00c4\u00d6\u00dc\u00c9 \u2500\u2502"), "\x8E\x99\x9A\x90 \xC4\xB3");
  // The three UTF-8 bytes of the euro sign give one question mark, and the stray byte 0xff gives
  // another; the full stop after it survives.
  EXPECT_EQ(DeviceBytes("\u20ac\xff."), "??.");  // no euro in the code page; invalid UTF-8
  // A character of two columns takes two cells of the listing, and two bytes.
  EXPECT_EQ(DeviceBytes("\u540d\u524d.txt \U0001F600.md\r\n"), "????.txt ??.md\r\n");
}

// A file that is missing or cannot be opened reads as an empty string, which the polling loops
// below rely on. Binary mode keeps the bytes exact.
std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Ends the job and waits for the verdict of a command that is still at work.
JobState Verdict(PrinterTarget& printer) {
  const JobState job = printer.EndJob();
  // A job that EndJob() settles itself keeps that verdict; only kRunning leads to the wait.
  return job == JobState::kRunning ? printer.WaitForJob(10000) : job;
}

// PATH belongs to the whole process, so each test gets it saved before and restored after, and
// works in a directory tree of its own.
class PrinterTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "bin");
    const char* path = std::getenv("PATH");
    // The value is copied because a later setenv may invalidate the pointer getenv returned, and a
    // std::string must not be built from null.
    savedPath = path != nullptr ? path : "";
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
  // A stand-in lp in dir/bin that keeps each job and its arguments in dir/jobs.
  void InstallLp() {
    fs::create_directories(dir / "jobs");
    const fs::path lp = dir / "bin" / "lp";
    // The script counts the files in jobs before it creates its own, so the first job becomes job0
    // and args0. The stream is a temporary that closes at the end of the statement, so the script
    // is complete before anything runs it.
    std::ofstream(lp) << "#!/bin/sh\n"
                      << "jobs='" << (dir / "jobs").string() << "'\n"
                      << "n=$(ls \"$jobs\" | wc -l)\n"
                         "cat > \"$jobs/job$n\"\n"
                         "echo \"$@\" > \"$jobs/args$n\"\n"
                         "echo request id is fake-$n\n";
    // A file made by ofstream has no execute permission, and the shell would not run it.
    fs::permissions(lp, fs::perms::owner_all);
    setenv("PATH", ((dir / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }
  TempTree tree;
  // Initialised from tree, so it has to be declared after it.
  fs::path dir = tree.Path();
  std::string savedPath;
};

TEST_F(PrinterTargetTest, WithoutLpOnPathThereIsNoPrinter) {
  // The bin directory is still empty here, so the search for lp finds nothing. PATH is changed
  // before the printer is constructed.
  setenv("PATH", (dir / "bin").c_str(), 1);
  PrinterTarget printer("");
  EXPECT_EQ(printer.Target(), "");
  EXPECT_EQ(printer.Status(), 0);
  EXPECT_FALSE(printer.WriteDevice("x"));
}

TEST_F(PrinterTargetTest, DefaultCommandGetsEachJobOnItsInput) {
  InstallLp();
  PrinterTarget printer("");
  ASSERT_EQ(printer.Target(), "|lp");
  EXPECT_EQ(printer.Status(), kNotBusy | kSelected);
  EXPECT_TRUE(printer.WriteDevice("M\u00e4rz\r\n"));
  // PutData alone sends nothing; the strobe going on and off does. This job mixes three routes,
  // WriteDevice, the strobed register and PrintCharacter, and they must arrive in call order.
  printer.PutData(U'\u00e4');
  EXPECT_EQ(printer.ReadStatusRegister() & kReadyRegister, kReadyRegister);
  printer.WriteControl(printer_register::kStrobeOn);
  printer.WriteControl(printer_register::kStrobeOff);
  EXPECT_EQ(printer.PrintCharacter(12), kNotBusy | kSelected);
  EXPECT_EQ(Verdict(printer), JobState::kTaken);
  EXPECT_TRUE(printer.WriteDevice("second"));
  EXPECT_EQ(Verdict(printer), JobState::kTaken);
  // A command gets UTF-8, not the code page 437 bytes of DeviceBytes. The final form feed is the
  // character 12 printed above.
  EXPECT_EQ(Contents(dir / "jobs" / "job0"), "M\u00e4rz\r\n\u00e4\f");
  // The second job is number 2, not 1, because the first left two files, job0 and args0, for the
  // script to count.
  EXPECT_EQ(Contents(dir / "jobs" / "job2"), "second");
}

TEST_F(PrinterTargetTest, CommandRunsAsWrittenThroughTheShell) {
  InstallLp();
  PrinterTarget printer("|lp -d 'my queue' -o raw");
  EXPECT_TRUE(printer.WriteDevice("x"));
  EXPECT_EQ(Verdict(printer), JobState::kTaken);
  // The quotes are gone from the recorded arguments, which shows that a shell parsed the command
  // line.
  EXPECT_EQ(Contents(dir / "jobs" / "args0"), "-d my queue -o raw\n");
}

TEST_F(PrinterTargetTest, ACommandThatFailsIsReportedAndDoesNotEndTheProgram) {
  // The command ends without reading: writes meet a closed pipe.
  PrinterTarget printer("|exit 3", 2000);
  // More than a pipe holds by default on Linux (64 KiB), so the write cannot succeed merely by
  // filling the buffer before the command exits.
  const std::string block(256 * 1024, 'x');
  EXPECT_FALSE(printer.WriteDevice(block));
  EXPECT_EQ(printer.Status() & kIoError, kIoError);
  // The nonzero exit code 3 makes the verdict kRefused.
  EXPECT_EQ(Verdict(printer), JobState::kRefused);
  EXPECT_EQ(printer.Status(), kNotBusy | kSelected);  // the next job starts afresh
}

TEST_F(PrinterTargetTest, ACommandThatStopsReadingTimesOut) {
  // exec replaces the shell with sleep, which never reads its input. It outlives the limit of 200,
  // so the full pipe and not a closed one stops the write.
  PrinterTarget printer("|exec sleep 2", 200);
  EXPECT_FALSE(printer.WriteDevice(std::string(256 * 1024, 'x')));
  // The whole status is compared: still selected, but without kNotBusy.
  EXPECT_EQ(printer.Status(), kSelected | kTimeOut);
  EXPECT_EQ(printer.EndJob(), JobState::kRunning);
  printer.StopJob();
}

TEST_F(PrinterTargetTest, ACommandThatEndsByItselfIsWaitedFor) {
  const fs::path file = dir / "slow.txt";
  // cat ends once EndJob() closes its input, but the sleep keeps the shell alive, so the exit code
  // is not there yet.
  PrinterTarget printer("|cat > '" + file.string() + "'; sleep 1");
  EXPECT_TRUE(printer.WriteDevice("report"));
  EXPECT_EQ(printer.EndJob(), JobState::kRunning);
  // A wait that runs out leaves the job as it was, and it can be waited for again.
  EXPECT_EQ(printer.WaitForJob(100), JobState::kRunning);
  EXPECT_EQ(printer.WaitForJob(10000), JobState::kTaken);
  EXPECT_EQ(Contents(file), "report");
  EXPECT_EQ(printer.JobMessage(), "");
}

// The first line of what a command says on its standard error, its first
// 1024 bytes at most; a chatty command does not block on it.
TEST_F(PrinterTargetTest, ACommandLeavesTheFirstLineOfItsErrors) {
  // The exit code alone decides the verdict: a warning with exit code 0 is still kTaken. In the
  // first row the leading space and the carriage return are dropped from the message. In the last,
  // 100000 bytes without a newline overfill a pipe, so the command can finish only if its errors
  // are read along the way.
  const struct {
    std::string command;
    JobState job;
    std::string message;
  } cases[] = {
      {"printf ' lp: Error - no default destination available.\r\nmore\n' >&2; exit 1",
       JobState::kRefused, "lp: Error - no default destination available."},
      {"exit 1", JobState::kRefused, ""},
      {"echo 'a warning' >&2", JobState::kTaken, "a warning"},
      {"head -c 100000 /dev/zero | tr '\\0' x >&2; exit 2", JobState::kRefused,
       std::string(1024, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // cat takes in the whole job first, so the write succeeds whatever the command does
    // afterwards.
    PrinterTarget printer("|cat > /dev/null; " + c.command);
    EXPECT_TRUE(printer.WriteDevice("report"));
    EXPECT_EQ(Verdict(printer), c.job);
    EXPECT_EQ(printer.JobMessage(), c.message);
  }
}

// The command's process group goes, whatever it started: a member that
// ignores SIGTERM is killed.
TEST_F(PrinterTargetTest, StoppingACommandEndsItsWholeProcessGroup) {
  // An ignored signal stays ignored in child processes, so in the second round the sleep ignores
  // SIGTERM as well as the shell.
  for (const char* start : {"", "trap '' TERM; "}) {
    SCOPED_TRACE(start);
    const fs::path pidFile = dir / "sleeper";
    // Without this the second round could read the process number left by the first.
    fs::remove(pidFile);
    PrinterTarget printer(std::string("|") + start + "sleep 300 & echo $! > '" +
                          pidFile.string() + "'; wait");
    EXPECT_TRUE(printer.WriteDevice("report"));
    EXPECT_EQ(printer.EndJob(), JobState::kRunning);
    // EndJob() can return before the shell has written the number, so this polls for up to 500
    // times 10 ms, five seconds.
    for (int i = 0; i < 500 && Contents(pidFile).empty(); ++i) usleep(10000);
    const std::string sleeper = Contents(pidFile);
    ASSERT_FALSE(sleeper.empty());
    printer.StopJob();
    EXPECT_EQ(printer.WaitForJob(0), JobState::kTaken) << "nothing runs any more";
    // The sleeper is gone, or a zombie waiting for whoever adopted it.
    const fs::path status = "/proc/" + sleeper.substr(0, sleeper.find('\n')) + "/stat";
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
      const std::string stat = Contents(status);
      // The line reads like "4711 (sleep) Z 1". The name may itself hold a parenthesis, so the
      // last one is sought, and the state letter stands two characters after it.
      const std::size_t paren = stat.rfind(')');
      ended = stat.empty() || (paren != std::string::npos && stat.substr(paren + 2, 1) == "Z");
      if (!ended) usleep(10000);
    }
    EXPECT_TRUE(ended);
  }
}

TEST_F(PrinterTargetTest, AFileIsAppendedToInUtf8) {
  const fs::path file = dir / "listing.txt";
  std::ofstream(file) << "earlier\n";
  PrinterTarget printer(file.string());
  EXPECT_EQ(printer.Status(), kNotBusy | kSelected);
  EXPECT_TRUE(printer.WriteDevice("\u00c4RGER "));
  printer.PutData(U'x');
  EXPECT_EQ(printer.ReadStatusRegister() & kReadyRegister, kReadyRegister);
  printer.WriteControl(printer_register::kStrobeOn);
  printer.WriteControl(printer_register::kStrobeOff);
  // The earlier strobe must not carry over to this character; the contents checked below have no
  // y.
  printer.PutData(U'y');  // never strobed: not sent
  EXPECT_TRUE(printer.WriteDevice("\r\n"));
  printer.PrintCharacter(12);
  // A file has no process to wait for, so the verdict is there at once.
  EXPECT_EQ(printer.EndJob(), JobState::kTaken);
  EXPECT_EQ(Contents(file), "earlier\n\u00c4RGER x\r\n\f");
}

TEST_F(PrinterTargetTest, AFileIsMadeByTheFirstWriteNotByTheReadyTest) {
  const fs::path file = dir / "new.txt";
  PrinterTarget printer(file.string());
  EXPECT_EQ(printer.Status(), kNotBusy | kSelected);
  // Asking for the status must not leave an empty file behind.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(printer.WriteDevice("a"));
  EXPECT_EQ(printer.EndJob(), JobState::kTaken);
  EXPECT_EQ(Contents(file), "a");
}

TEST_F(PrinterTargetTest, APathThatCannotBeWrittenIsNotOnLine) {
  // The first path is a directory, which cannot be opened for writing; the second lies in a
  // directory that does not exist and is not created.
  for (const fs::path& path : {dir, dir / "missing" / "file"}) {
    SCOPED_TRACE(path);
    PrinterTarget printer(path.string());
    EXPECT_EQ(printer.Status() & kSelected, 0);
    EXPECT_FALSE(printer.WriteDevice("a"));
  }
}

TEST_F(PrinterTargetTest, AFullDeviceGivesAnIoErrorStatus) {
  // On Linux this device opens normally but fails every write with "no space left", so the status
  // is good until the first byte is sent.
  PrinterTarget printer("/dev/full", 1000);
  EXPECT_EQ(printer.Status(), kNotBusy | kSelected);
  EXPECT_FALSE(printer.WriteDevice("a"));
  EXPECT_EQ(printer.Status() & kIoError, kIoError);
  // A full device counts as an I/O error on a selected printer, not as paper out; the mask leaves
  // the other bits open.
  EXPECT_EQ(printer.PrintCharacter(12) & (kIoError | kSelected | kOutOfPaper), kIoError | kSelected);
  // The register's error bit is inverted: clear means an error.
  EXPECT_EQ(printer.ReadStatusRegister() & printer_register::kNoError, 0);
  EXPECT_EQ(printer.EndJob(), JobState::kTaken);
}

}  // namespace
}  // namespace sidewise
