#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 at a free port, listening on its own threads for the
// length of one test; routes are cpp-httplib handlers. Handlers that must stall wait on the server's
// gate, which opens when the test opens it or when the server goes away, so no test waits on a
// stalled handler at its end. Also a port that refuses connections, and the helper that steps frames
// until an answer is in.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"

namespace enginetest {

// Opens once; waiting threads go on then (or when their bound passes).
class Gate {
 public:
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  bool Wait(std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// A TCP port on 127.0.0.1 that is bound but never listens: connecting to it is refused. Held for
// the test, so no other process can take the port meanwhile.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class LoopbackServer {
 public:
  LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
  // HTTPS with this certificate and key (PEM files).
  LoopbackServer(const std::string& certFile, const std::string& keyFile)
      : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true) {}
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Routes() { return *server_; }
  Gate& Stalled() { return gate_; }

  // Binds a free port (connections queue from here on) and accepts them on a thread.
  void Start() {
    server_->set_tcp_nodelay(true);  // headers and body written apart must not wait for an ACK
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The server only takes a stop once its loop runs: a stop that came earlier would be lost and
    // leave the thread blocked in accept for ever. So Start returns once the loop is running.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!server_->is_running() && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
  }
  void Stop() {
    gate_.Open();
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  bool https_ = false;
  int port_ = -1;
  Gate gate_;
  std::thread thread_;
};

// Steps frames of 1/60 s until `done` holds, waiting for the network worker between frames instead
// of spinning; false when `bound` of real time passes first.
template <class Done>
bool StepUntil(engine::World& world, engine::HttpClient& client, Done done,
               std::chrono::milliseconds bound = std::chrono::seconds(20)) {
  auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    client.WaitForWorker(std::chrono::milliseconds(50));
    world.Step(1.0f / 60.0f);
  }
  return true;
}

}  // namespace enginetest
