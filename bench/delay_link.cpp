// A slow network link for the remote benches: used as ssh's ProxyCommand,
// it connects to HOST:PORT and carries bytes both ways, each chunk handed on
// DELAY milliseconds after it arrived, as a link with that latency each way.
//   delay_link HOST PORT DELAY_MS

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// One direction: what `from` gives reaches `to` a delay later; the end of
// `from` ends `to` (a socket is shut for writing, a pipe closed).
class DelayedPipe {
 public:
  DelayedPipe(int from, int to, bool toIsSocket, Clock::duration delay)
      : from_(from), to_(to), toIsSocket_(toIsSocket), delay_(delay) {}

  void Run() {
    std::thread writer([this] { Deliver(); });
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(from_, buffer, sizeof buffer);
      std::lock_guard lock(mutex_);
      if (got <= 0) {
        ended_ = true;
        ready_.notify_one();
        break;
      }
      queue_.emplace_back(Clock::now() + delay_,
                          std::string(buffer, static_cast<std::size_t>(got)));
      ready_.notify_one();
    }
    writer.join();
  }

 private:
  void Deliver() {
    for (;;) {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return ended_ || !queue_.empty(); });
      if (queue_.empty()) break;
      auto [due, bytes] = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      std::this_thread::sleep_until(due);
      const char* at = bytes.data();
      std::size_t left = bytes.size();
      while (left > 0) {
        const ssize_t put = ::write(to_, at, left);
        if (put <= 0) return;
        at += put;
        left -= static_cast<std::size_t>(put);
      }
    }
    if (toIsSocket_) {
      ::shutdown(to_, SHUT_WR);
    } else {
      ::close(to_);
    }
  }

  int from_;
  int to_;
  bool toIsSocket_;
  Clock::duration delay_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::pair<Clock::time_point, std::string>> queue_;
  bool ended_ = false;
};

int Connect(const char* host, const char* port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host, port, &hints, &found) != 0) return -1;
  int socket = -1;
  for (addrinfo* at = found; at != nullptr && socket < 0; at = at->ai_next) {
    socket = ::socket(at->ai_family, at->ai_socktype, at->ai_protocol);
    if (socket >= 0 && ::connect(socket, at->ai_addr, at->ai_addrlen) != 0) {
      ::close(socket);
      socket = -1;
    }
  }
  ::freeaddrinfo(found);
  return socket;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: delay_link HOST PORT DELAY_MS\n");
    return 2;
  }
  const int socket = Connect(argv[1], argv[2]);
  if (socket < 0) {
    std::fprintf(stderr, "delay_link: cannot connect to %s:%s\n", argv[1], argv[2]);
    return 1;
  }
  const auto delay = std::chrono::milliseconds(std::atoi(argv[3]));
  DelayedPipe out(STDIN_FILENO, socket, true, delay);
  DelayedPipe in(socket, STDOUT_FILENO, false, delay);
  std::thread back([&in] { in.Run(); });
  out.Run();
  back.join();
  ::close(socket);
  return 0;
}
