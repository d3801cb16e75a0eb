#pragma once
// A program run as a child of this one, its standard output read as it comes
// and its standard error kept: the one way the remote shell and rsync are run.

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sidewise {

// Closes a descriptor when it goes.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int opened) : fd(opened) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void Close();
};

// Starts the program of `words` (found on PATH) with the descriptors given as
// its standard input, output and error, in a process group of its own with
// `ownGroup`; 0 when it could not start.
[[nodiscard]] pid_t StartProgram(const std::vector<std::string>& words, int input, int output,
                                 int errors, bool ownGroup = false);

// Waits for the child to end: its exit status, or 128 and the signal that ended it.
[[nodiscard]] int WaitExit(pid_t pid);

// How a program read by RunReading ended.
struct ChildRun {
  bool started = false;  // false: no pipes, or the program could not be started
  bool stopped = false;  // `output` ended it
  int status = -1;       // its exit status, as WaitExit gives it
  std::string errors;    // what it wrote on its standard error
};

// Runs the words with no input. Each piece of standard output goes to `output`
// as it comes, and an empty piece after each tenth of a second without any;
// false from `output` ends the program (SIGTERM, to its whole process group
// with `ownGroup`), which is then read to its end but `output` not asked again.
[[nodiscard]] ChildRun RunReading(const std::vector<std::string>& words, bool ownGroup,
                                  const std::function<bool(std::string_view)>& output);

}  // namespace sidewise
