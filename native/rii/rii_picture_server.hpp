#pragma once
// The simulated publisher's picture server: the PNG files of one folder over HTTP on 127.0.0.1 at a
// free port, for the web pictures of the customization document. Names are plain file names (no
// folders); anything else is a 404. Runs on its own threads from construction to destruction.

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace native {

class RiiPictureServer {
 public:
  explicit RiiPictureServer(std::string folder);
  ~RiiPictureServer();
  RiiPictureServer(const RiiPictureServer&) = delete;
  RiiPictureServer& operator=(const RiiPictureServer&) = delete;

  // "http://127.0.0.1:<port>"; empty when the server could not start.
  const std::string& Origin() const { return origin_; }

 private:
  std::string folder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string origin_;
};

}  // namespace native
