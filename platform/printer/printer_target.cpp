/*
 * Sends report bytes to a shell command, a file or a device, and presents the result as printer
 * status bits. The constructor fixes the kind of target; the first write or register read opens
 * the job, and later writes reuse its descriptor until EndJob closes it. Output passes through
 * Write, which notes a failure in fault_ for the status calls until a write succeeds or the job
 * ends. A command may run on after its input is closed, so WaitForJob gives its verdict and
 * StopJob ends it; both finish in CommandEnded.
 */
#include "platform/printer/printer_target.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/printer/bios_status.h"
#include "platform/printer/device_text.h"
#include "platform/posix/signal_cleanup.h"
#include "platform/utf8.h"

extern char** environ;

namespace sidewise {

namespace {

constexpr unsigned kParallelPrinterMajor = 6;
constexpr unsigned kUsbPrinterMajor = 180;
constexpr int kRegisterWaitMs = 10;
// A command is given this long to end after SIGTERM before its group is killed.
constexpr int kStopGraceMs = 500;
// The longest pause between two checks on whether a command has ended.
constexpr int kReapStepMs = 10;
// Enough of the command's standard error for its first line.
constexpr std::size_t kErrorTextBytes = 1024;
constexpr std::uint8_t kOnLine = printer_status::kSelected | printer_status::kNotBusy;

using SteadyClock = std::chrono::steady_clock;

// Walks PATH as a shell does, where an empty entry means the current directory: "/usr/bin::/bin"
// is tried as /usr/bin, then ".", then /bin. A directory or a file without execute permission does
// not count.
bool CommandOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string dirs = path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir = ".";
    const std::string file = dir + "/" + name;
    struct stat info{};
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0) {
      return true;
    }
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// Empty when the descriptor does not answer the request, which also tells a printer from other
// character devices.
std::optional<int> DeviceStatus(int fd) {
  int raw = 0;
  if (ioctl(fd, LPGETSTATUS, &raw) != 0) return std::nullopt;
  return raw;
}

bool IsPrinterMajor(unsigned number) {
  return number == kParallelPrinterMajor || number == kUsbPrinterMajor;
}

// Never negative, since poll would take a negative timeout as no limit. Part milliseconds are cut
// off, so 0.7 ms left counts as 0.
int MillisecondsUntil(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The first line of a text, without its line end and the blanks around it.
std::string FirstLine(const std::string& text) {
  // Only the first line counts: when it is blank the result is empty, even if text follows.
  const std::string line = text.substr(0, text.find('\n'));
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// One write with SIGPIPE held back, so that a command that has ended gives
// EPIPE instead of ending the program.
ssize_t WriteWithoutSigpipe(int fd, const char* bytes, std::size_t size) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pendingBefore;
  sigpending(&pendingBefore);
  // A SIGPIPE that was already waiting belongs to someone else and must not be swallowed below.
  const bool wasPending = sigismember(&pendingBefore, SIGPIPE) == 1;
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t written = write(fd, bytes, size);
  const int error = errno;
  // The failed write left its own SIGPIPE pending; it is taken off here, or it would be delivered
  // as soon as the old mask returns.
  if (written < 0 && error == EPIPE && !wasPending) {
    const timespec none{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return written;
}

}  // namespace

PrinterTarget::PrinterTarget(std::string target, int writeTimeoutMs)
    : target_(std::move(target)), writeTimeoutMs_(writeTimeoutMs) {
  // Only an empty target falls back to lp. This comes before the kind is chosen, so that "|lp" is
  // then classed as a command like one given by the caller.
  if (target_.empty() && CommandOnPath("lp")) target_ = "|lp";
  if (target_.empty()) {
    kind_ = Kind::kNone;
  } else if (target_[0] == '|') {
    kind_ = Kind::kCommand;
  } else {
    kind_ = Kind::kPath;
  }
}

// A command still at work when the program ends sees its input end and is
// left to finish.
PrinterTarget::~PrinterTarget() {
  if (fd_ >= 0) close(fd_);
  if (errors_ >= 0) close(errors_);
  if (child_ > 0) waitpid(child_, nullptr, WNOHANG);
}

// Judges a path while no job is open, without creating or writing anything. Kinds not singled out
// below, such as a pipe, count as on line.
std::uint8_t PrinterTarget::ProbePath() const {
  struct stat info{};
  if (stat(target_.c_str(), &info) != 0) {
    if (errno != ENOENT) return printer_status::kIoError;
    // A file not there yet is made by the first report, if its directory allows.
    const std::size_t slash = target_.rfind('/');
    // The slash is kept, so that "/report" checks "/" and not an empty name.
    const std::string dir = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    return access(dir.c_str(), W_OK | X_OK) == 0 ? kOnLine : printer_status::kIoError;
  }
  if (S_ISDIR(info.st_mode)) return printer_status::kIoError;
  if (S_ISCHR(info.st_mode)) {
    const int fd = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return printer_status::kIoError;
    const std::optional<int> raw = DeviceStatus(fd);
    close(fd);
    if (raw) return BiosStatus(*raw, major(info.st_rdev) == kUsbPrinterMajor);
    // A device that opens but does not answer the status request is a fault only under a printer
    // major; others, such as /dev/null, count as on line.
    return IsPrinterMajor(major(info.st_rdev)) ? printer_status::kIoError : kOnLine;
  }
  if (S_ISREG(info.st_mode) && access(target_.c_str(), W_OK) != 0) return printer_status::kIoError;
  return kOnLine;
}

// Needs an open job, as it asks fd_ itself. The fault of the last write is laid over the device's
// answer: a timeout also takes away the not-busy bit, while an I/O error is simply added.
std::uint8_t PrinterTarget::JobStatus() const {
  std::uint8_t status = kOnLine;
  if (printerDevice_) {
    const std::optional<int> raw = DeviceStatus(fd_);
    status = raw ? BiosStatus(*raw, usb_) : printer_status::kIoError;
  }
  if ((fault_ & printer_status::kTimeOut) != 0) {
    status = static_cast<std::uint8_t>((status & ~printer_status::kNotBusy) | printer_status::kTimeOut);
  }
  return static_cast<std::uint8_t>(status | (fault_ & printer_status::kIoError));
}

// An open job is asked through its own descriptor, so the device is not opened a second time. A
// command not yet started counts as on line without being tried.
std::uint8_t PrinterTarget::Status() {
  switch (kind_) {
    case Kind::kNone: return 0;
    case Kind::kCommand: return fd_ >= 0 ? JobStatus() : kOnLine;
    case Kind::kPath: return fd_ >= 0 ? JobStatus() : ProbePath();
  }
  return 0;
}

std::uint8_t PrinterTarget::Initialise() { return Status(); }

// Does nothing when a job is already open, which lets Write and ReadStatusRegister call it every
// time.
bool PrinterTarget::StartJob() {
  if (fd_ >= 0) return true;
  printerDevice_ = false;
  usb_ = false;
  if (kind_ == Kind::kPath) {
    // Appending adds a report after what a file already holds. Non-blocking mode makes a full
    // device return EAGAIN, so that the time limit in Write applies.
    fd_ = open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               0666);
    if (fd_ < 0) return false;
    struct stat info{};
    if (fstat(fd_, &info) == 0 && S_ISCHR(info.st_mode)) {
      usb_ = major(info.st_rdev) == kUsbPrinterMajor;
      // A device under another major still counts as a printer when it answers the status request;
      // Encode then gives it code page bytes.
      printerDevice_ = IsPrinterMajor(major(info.st_rdev)) || DeviceStatus(fd_).has_value();
    }
    return true;
  }
  return kind_ == Kind::kCommand && StartCommand();
}

// Runs the text after "|" in a shell, with one pipe for its input and one for its complaints. On
// failure all pipe ends are closed again and no member has changed; on success fd_, errors_ and
// child_ hold the command.
bool PrinterTarget::StartCommand() {
  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) return false;
  int errors[2];
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 stay open in the command, while the close-on-exec originals vanish
  // there.
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  // The command's own output would land on the program's screen; its
  // complaints are kept for the message.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  // The signals that the program itself ignores take their usual meaning again.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Group 0 makes the shell the leader of a new group numbered by its own pid, so that kill with
  // -child_ also reaches the programs it starts.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string command = target_.substr(1);
  char shell[] = "/bin/sh";
  char option[] = "-c";
  char* arguments[] = {shell, option, command.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, shell, &actions, &attributes, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The command's ends must not stay open here: a held read end would hide its exit from the
  // writer, and a held write end would keep errors_ from ever reaching its end.
  close(input[0]);
  close(errors[1]);
  if (spawned != 0) {
    close(input[1]);
    close(errors[0]);
    return false;
  }
  child_ = pid;
  // A signal that ends the program hangs the command up, as a closed terminal would.
  KeepGroupToHangUp(pid);
  fd_ = input[1];
  errors_ = errors[0];
  errorText_.clear();
  jobMessage_.clear();
  // Only this side's ends become non-blocking; the command keeps ordinary blocking ones.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  fcntl(errors_, F_SETFL, fcntl(errors_, F_GETFL) | O_NONBLOCK);
  return true;
}

// Empties the error pipe without blocking, and closes it at its end so that later polls skip it.
void PrinterTarget::CollectErrors() {
  char buffer[512];
  while (errors_ >= 0) {
    const ssize_t got = read(errors_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return;  // nothing more for now
    if (got == 0) {
      close(errors_);
      errors_ = -1;
      return;
    }
    // Text past the limit is read but dropped, so that a talkative command never stalls on a full
    // pipe. With 900 bytes kept and 512 read, 124 are added.
    const std::size_t room = kErrorTextBytes - std::min(kErrorTextBytes, errorText_.size());
    errorText_.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
}

// Watches the error pipe as well, because a command blocked on its complaints would stop reading
// its input.
bool PrinterTarget::WaitWritable(int milliseconds) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    pollfd entries[2] = {{fd_, POLLOUT, 0}, {errors_, POLLIN, 0}};
    const int ready = poll(entries, 2, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // An error or hang-up counts as writable too: the next write then returns at once with the
    // real error.
    if ((entries[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) return true;
    CollectErrors();  // the command spoke: go on waiting
  }
}

// True means that the descriptor took every byte, not that a command succeeded. After a failure,
// the part already written stays sent.
bool PrinterTarget::Write(const std::string& bytes) {
  if (!StartJob()) {
    fault_ = printer_status::kIoError;
    return false;
  }
  // One deadline covers the whole text; progress on a part does not extend it.
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(writeTimeoutMs_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = WriteWithoutSigpipe(fd_, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      fault_ = printer_status::kIoError;
      return false;
    }
    const int left = MillisecondsUntil(deadline);
    if (left <= 0 || !WaitWritable(left)) {
      fault_ = printer_status::kTimeOut;
      return false;
    }
  }
  fault_ = 0;
  return true;
}

std::string PrinterTarget::Encode(std::string_view utf8) const {
  return printerDevice_ ? DeviceBytes(utf8) : std::string(utf8);
}

// When the job could not be opened there is no descriptor to ask, so the status comes from a fresh
// probe with the fault added.
std::uint8_t PrinterTarget::PrintCharacter(std::uint8_t ch) {
  (void)Write(std::string(1, static_cast<char>(ch)));
  if (fd_ < 0) return static_cast<std::uint8_t>(Status() | fault_);
  return JobStatus();
}

// New data cancels a strobe in progress; the character is sent only by a full on and off after it.
void PrinterTarget::PutData(char32_t ch) {
  data_ = ch;
  strobeOn_ = false;
}

// Opens the job if needed, and gives 0 when that fails or the printer does not answer. Here the
// error line keeps its register sense: a set bit means no error.
std::uint8_t PrinterTarget::ReadStatusRegister() {
  if (!StartJob()) {
    fault_ = printer_status::kIoError;
    return 0;
  }
  std::uint8_t reg = printer_register::kNoError | printer_register::kNotBusy;
  if (printerDevice_) {
    const std::optional<int> raw = DeviceStatus(fd_);
    if (!raw) return 0;
    const int bits = usb_ ? (*raw & printer_register::kNoError) | printer_register::kNotBusy
                          : *raw & (printer_register::kNoError | printer_register::kNotBusy);
    reg = static_cast<std::uint8_t>(bits);
  }
  if ((fault_ & printer_status::kIoError) != 0) {
    reg = static_cast<std::uint8_t>(reg & ~printer_register::kNoError);
  }
  // A target that takes no data within the wait reads as busy, so a call can last about 10 ms.
  if (!WaitWritable(kRegisterWaitMs)) {
    reg = static_cast<std::uint8_t>(reg & ~printer_register::kNotBusy);
  }
  return reg;
}

// The character goes out when the strobe falls. An off without an on before it sends nothing, so
// repeating the off does not print twice.
void PrinterTarget::WriteControl(std::uint8_t value) {
  if (value == printer_register::kStrobeOn) {
    strobeOn_ = true;
  } else if (value == printer_register::kStrobeOff && strobeOn_) {
    strobeOn_ = false;
    (void)Write(Encode(EncodeUtf8(std::u32string(1, data_))));
  }
}

bool PrinterTarget::WriteDevice(std::string_view text) { return Write(Encode(text)); }

// Closing the input is what tells a command that the report is complete. Without a command, the
// result of the close is the verdict.
JobState PrinterTarget::EndJob() {
  fault_ = 0;
  strobeOn_ = false;
  if (fd_ < 0) return JobState::kTaken;
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (child_ <= 0) return closed ? JobState::kTaken : JobState::kRefused;
  // The command has its input whole; its verdict is its exit status.
  return WaitForJob(0);
}

// Zero milliseconds makes a single check, and kRunning means ask again. A final answer clears
// child_, after which further calls return kTaken, so the first final answer is the one to keep.
JobState PrinterTarget::WaitForJob(int milliseconds) {
  if (child_ <= 0) return JobState::kTaken;
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    CollectErrors();
    int status = 0;
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      CommandEnded();
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? JobState::kTaken : JobState::kRefused;
    }
    if (done < 0 && errno != EINTR) {
      CommandEnded();
      return JobState::kRefused;
    }
    const int left = MillisecondsUntil(deadline);
    if (left <= 0) return JobState::kRunning;
    // Woken early by what the command says.
    pollfd entry{errors_, POLLIN, 0};
    // The exit itself does not wake poll, hence the short steps. Once errors_ is -1, poll ignores
    // the entry and merely sleeps.
    poll(&entry, 1, std::min(left, kReapStepMs));
  }
}

// Asks the whole group to end, allows it the grace time, then kills what is left.
void PrinterTarget::StopJob() {
  if (child_ <= 0) return;
  kill(-child_, SIGTERM);
  // Its leader is left unreaped, so that the group's number stays its own
  // until every member is gone.
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(kStopGraceMs);
  for (;;) {
    // While the command still runs, waitid succeeds and leaves si_pid at the 0 set here, which
    // tells that case from an exit.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 &&
        errno != EINTR) {
      break;
    }
    if (info.si_pid == child_ || SteadyClock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kReapStepMs));
  }
  // Sent even when the shell has ended by itself, as programs it started may still be running in
  // the group.
  kill(-child_, SIGKILL);
  while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
  }
  CommandEnded();
}

// Called once the command is gone. The pipe may still hold its last words, so it is drained before
// the message is made and the descriptor closed.
void PrinterTarget::CommandEnded() {
  CollectErrors();
  jobMessage_ = FirstLine(errorText_);
  errorText_.clear();
  if (errors_ >= 0) close(errors_);
  errors_ = -1;
  child_ = -1;
  // The system may give the number to another group later, which a signal must not hang up.
  KeepGroupToHangUp(0);
}

}  // namespace sidewise
