// The program's options as a user gives them: a bad value is refused before
// the terminal is touched, with its reason and exit code 2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  std::string output;  // standard output and standard error
  int exitCode = -1;
};

ProgramRun RunProgram(const std::string& arguments) {
  ProgramRun run;
  const std::string command = std::string(SIDEWISE_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

TEST(Options, ABadTimeToleranceIsRefusedWithItsReasonAndExitCodeTwo) {
  const ProgramRun bad = RunProgram("--time-tolerance=two /tmp /tmp");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.output,
            "sidewise: invalid time tolerance 'two': give a whole number of seconds, 0 or more\n"
            "Try 'sidewise --help'.\n");
  const ProgramRun good = RunProgram("--time-tolerance=2 --ignore-hour-shift --version");
  EXPECT_EQ(good.exitCode, 0);
  EXPECT_EQ(good.output.rfind("sidewise ", 0), 0u) << good.output;
}

// "-h" and "-V" were taken as paths and ended in a full-screen box; after "--"
// they are paths still.
TEST(Options, ShortHelpAndVersionAreTheLongOnes) {
  const ProgramRun help = RunProgram("--help");
  ASSERT_EQ(help.exitCode, 0);
  ASSERT_EQ(help.output.rfind("Usage: sidewise ", 0), 0u) << help.output;
  const ProgramRun version = RunProgram("--version");
  ASSERT_EQ(version.exitCode, 0);
  struct Case {
    const char* arguments;
    const std::string& output;
  };
  const Case cases[] = {{"-h", help.output},
                        {"/tmp -h", help.output},
                        {"-V", version.output},
                        {"-V /tmp /var", version.output}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, c.output);
  }
}

}  // namespace
