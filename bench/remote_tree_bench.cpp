// A tree on another host over a slow link: the real program in a terminal
// with a local left side and "slow:DIR" on the right, started in the tree
// view (--tree), until the first frame shows the whole tree; against
// `ssh slow find DIR` over the same link in the same round; and C of one
// file of 50 MB from a local side to a remote one, until the target is whole
// on the host, against rsync of the file over the same link and a master
// connection of its own (both pay no new connection in the time). The host is a
// private sshd on 127.0.0.1 (tests/support/private_sshd.h) reached through a
// ProxyCommand that delays every piece 25 ms each way: this program itself,
// run as "--delay-proxy PORT MILLISECONDS". Each run opens its connection
// anew, as a user's start does. One warm-up round, then 5 recorded
// (SIDEWISE_BENCH_ROUNDS more), in alternating order; goals: the tree under
// 2 s, the copy within 1.1 times rsync.
//
// Environment:
//   SIDEWISE_BENCH_DIR    where the tree is made (default /tmp)
//   SIDEWISE_BENCH_ROUNDS recorded rounds (default and least 5)
// Exits 1 when the goal is missed or a run failed; 0 with a note when sshd
// cannot start here.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/paired_rounds.h"
#include "bench/program_in_terminal.h"
#include "tests/support/private_sshd.h"

namespace {

using namespace sidewise::bench;
namespace fs = std::filesystem;

constexpr int kDelayMilliseconds = 25;
constexpr int kDirectories = 90;
constexpr int kFilesEach = 99;  // 90 directories and 8,910 files: 9,000 entries
constexpr double kGoalSeconds = 2.0;
constexpr std::uintmax_t kCopyBytes = 50'000'000;
constexpr double kCopyGoalRatio = 1.1;

// Copies from one descriptor to another, each piece written `delay` after it
// was read, in order; ends at the end of the input.
void DelayedCopy(int from, int to, std::chrono::milliseconds delay) {
  struct Piece {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
  };
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<Piece> pieces;
  bool ended = false;
  std::thread writer([&] {
    for (;;) {
      std::unique_lock held(lock);
      arrived.wait(held, [&] { return !pieces.empty() || ended; });
      if (pieces.empty()) return;
      Piece piece = std::move(pieces.front());
      pieces.pop_front();
      held.unlock();
      std::this_thread::sleep_until(piece.due);
      for (std::size_t done = 0; done < piece.bytes.size();) {
        const ssize_t wrote = write(to, piece.bytes.data() + done, piece.bytes.size() - done);
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
      }
    }
  });
  char buffer[64 * 1024];
  for (ssize_t got; (got = read(from, buffer, sizeof buffer)) > 0;) {
    const std::lock_guard held(lock);
    pieces.push_back({std::chrono::steady_clock::now() + delay,
                      std::string(buffer, static_cast<std::size_t>(got))});
    arrived.notify_one();
  }
  {
    const std::lock_guard held(lock);
    ended = true;
  }
  arrived.notify_one();
  writer.join();
  shutdown(to, SHUT_WR);
}

// The ProxyCommand: standard input and output to 127.0.0.1:PORT, delayed.
int DelayProxy(int port, int milliseconds) {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 1;
  const std::chrono::milliseconds delay(milliseconds);
  std::thread up([&] { DelayedCopy(0, connection, delay); });
  DelayedCopy(connection, 1, delay);
  close(1);
  up.detach();  // its input ends when ssh goes
  return 0;
}

void MakeTree(const fs::path& root) {
  for (int d = 0; d < kDirectories; ++d) {
    const fs::path directory = root / ("dir" + std::to_string(d));
    fs::create_directories(directory);
    for (int f = 0; f < kFilesEach; ++f) {
      std::ofstream(directory / ("file" + std::to_string(f) + ".txt")) << f;
    }
  }
}

// A file of bytes that no compression would shrink.
void MakeFile(const fs::path& path, std::uintmax_t bytes) {
  std::mt19937_64 random(20270101);
  std::vector<std::uint64_t> block(1 << 16);
  std::ofstream out(path, std::ios::binary);
  for (std::uintmax_t written = 0; written < bytes;) {
    for (std::uint64_t& word : block) word = random();
    const std::uintmax_t size = std::min<std::uintmax_t>(bytes - written, block.size() * 8);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(size));
    written += size;
  }
}

// C of the one file from the local side to the remote one, until it is whole there.
double CopyToHost(const std::string& from, const std::string& into, const std::string& rsh) {
  const fs::path target = fs::path(into) / "big.bin";
  fs::remove(target);
  ProgramInTerminal program({"--no-config", from, "slow:" + into}, SIDEWISE_BINARY,
                            {{"SIDEWISE_RSH", rsh}});
  program.SinceStart([&] { return program.Text(1, 8, 7) == "big.bin"; }, "the first frame");
  program.ShowBarOnFirstEntry();
  return program.Timed(
      [](PtyTerm& term) { term.Char('C'); },
      [&] {
        std::error_code ignored;
        return program.Text(42, 8, 7) == "big.bin" && fs::file_size(target, ignored) == kCopyBytes;
      },
      "the copy");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--delay-proxy") {
    return DelayProxy(std::atoi(argv[2]), std::atoi(argv[3]));
  }
  sidewise::testing::PrivateSshd sshd;
  if (!sshd.Skipped().empty()) {
    std::printf("remote tree: skipped: %s\n", sshd.Skipped().c_str());
    return 0;
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  sshd.AddHost("slow", "  Port " + std::to_string(sshd.Port()) + "\n  ProxyCommand " + self +
                           " --delay-proxy %p " + std::to_string(kDelayMilliseconds) + "\n");
  const char* base = std::getenv("SIDEWISE_BENCH_DIR");
  const fs::path work = fs::path(base != nullptr ? base : "/tmp") /
                        ("sidewise-remote-bench-" + std::to_string(getpid()));
  fs::create_directories(work / "left");
  MakeTree(work / "tree");
  const char* roundsText = std::getenv("SIDEWISE_BENCH_ROUNDS");
  const int rounds = std::max(5, roundsText != nullptr ? std::atoi(roundsText) : 5);
  const std::string rsh = "ssh -F " + sshd.Config();
  const std::string tree = (work / "tree").string();

  std::deque<Measure> measures;
  measures.push_back({"T: 9,000 remote entries to the first frame", "ssh host find DIR"});
  measures.push_back({"C: one file of 50 MB to the remote side", "rsync -lpt of it"});
  int status = 0;
  try {
    RunRounds(
        rounds,
        [&] {
          ProgramInTerminal program({"--no-config", "--tree", (work / "left").string(),
                                     "slow:" + tree},
                                    SIDEWISE_BINARY, {{"SIDEWISE_RSH", rsh}});
          PtyTerm& term = program.Term();
          // The counts of the right side: every entry of the tree.
          return std::vector<double>{program.SinceStart(
              [&] { return term.Text(23).find("9000 FILES FOUND") != std::string::npos; },
              "the tree's counts")};
        },
        [&] {
          return std::vector<double>{ShellSeconds(rsh + " slow find '" + tree + "' >/dev/null")};
        },
        {&measures.front()});
  } catch (const std::exception& error) {
    measures.front().note = std::string("failed: ") + error.what();
    status = 1;
  }
  fs::create_directories(work / "big");
  fs::create_directories(work / "into");
  MakeFile(work / "big" / "big.bin", kCopyBytes);
  const std::string socket = (work / "rsync-master").string();
  const std::string master = rsh + " -o ControlPath=" + socket;
  try {
    if (std::system((master + " -o ControlMaster=yes -o ControlPersist=yes -fN slow").c_str()) != 0) {
      throw std::runtime_error("no master connection for rsync");
    }
    RunRounds(
        rounds,
        [&] {
          return std::vector<double>{
              CopyToHost((work / "big").string(), (work / "into").string(), rsh)};
        },
        [&] {
          fs::remove(work / "into" / "big.bin");
          return std::vector<double>{ShellSeconds(
              "rsync -lpt -e '" + master + "' '" + (work / "big" / "big.bin").string() +
              "' slow:'" + (work / "into").string() + "/'")};
        },
        {&measures.back()});
  } catch (const std::exception& error) {
    measures.back().note = std::string("failed: ") + error.what();
    status = 1;
  }
  (void)std::system((master + " -O exit slow 2>/dev/null").c_str());
  PrintTable(measures);
  if (status == 0 && MiddleOf(measures.front().ours) >= kGoalSeconds) {
    std::printf("missed: the first frame took %.2f s, the goal is under %.1f s\n",
                MiddleOf(measures.front().ours), kGoalSeconds);
    status = 1;
  }
  const Measure& copy = measures.back();
  std::vector<double> ratios;
  for (std::size_t k = 0; k < copy.ours.size() && k < copy.references.size(); ++k) {
    ratios.push_back(copy.ours[k] / copy.references[k]);
  }
  if (status == 0 && !ratios.empty() && MiddleOf(ratios) > kCopyGoalRatio) {
    std::printf("missed: the copy took %.2f times rsync's time, the goal is within %.1fx\n",
                MiddleOf(ratios), kCopyGoalRatio);
    status = 1;
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}
