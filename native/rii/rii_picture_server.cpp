#include "native/rii/rii_picture_server.hpp"

#include <httplib.h>

#include <chrono>
#include <regex>

#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"

namespace native {

RiiPictureServer::RiiPictureServer(std::string folder) : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
  server_->Get(R"(/([A-Za-z0-9_\-]+\.png))", [this](const httplib::Request& req, httplib::Response& res) {
    auto bytes = engine::Files::ReadAllText(folder_ + "/" + req.matches[1].str());
    if (!bytes) {
      res.status = 404;
      return;
    }
    res.set_content(*bytes, "image/png");
  });
  // One request per connection: a kept-alive connection would hold the server's stop for seconds.
  server_->set_keep_alive_max_count(1);
  int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    engine::Log::Error("[YorvoKitBridge] the picture server could not bind a port; web pictures fail");
    return;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop must not come before the loop runs, or it would be lost: wait for the loop (bounded).
  auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
  origin_ = "http://127.0.0.1:" + std::to_string(port);
}

RiiPictureServer::~RiiPictureServer() {
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

}  // namespace native
