#pragma once
// The publisher's promotion server, simulated: an HTTP server on 127.0.0.1 at a free port, on threads
// of its own. POST "/promo/v1" answers the lines of the lines file in its folder (with "{base}" in
// every address replaced by the server's own address); "/promo/creative/NAME" serves a file of the
// folder; "/promo/impression" counts a show; "/promo/click" answers with a redirect to the line's
// result page. Every request is logged as one JSON line to promo_server.jsonl in the data folder,
// with the device ids masked. Owned by the simulated publisher library, which starts it when its
// configuration has a "promo_server" section.

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace native {

class PromoServer {
 public:
  static constexpr const char* kLinesFile = "lines.json";
  static constexpr const char* kLogFile = "promo_server.jsonl";

  // `folder` holds the lines file and the creatives; the log goes to `dataFolder`.
  PromoServer(std::string folder, std::string dataFolder);
  ~PromoServer();
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  // Binds a free loopback port and serves from a thread; false (logged) when no port could be bound.
  bool Start();
  void Stop();
  // "http://127.0.0.1:PORT", empty before Start.
  const std::string& BaseUrl() const { return base_; }

  // The lines answer for this server: the lines file with "{base}" replaced, or nothing (logged,
  // naming the file) when the file is missing or not {"lines": [...]}.
  bool LinesAnswer(std::string& answer) const;

 private:
  void Routes();
  void Log(const httplib::Request& request, int status);

  std::string folder_;
  std::string dataFolder_;
  std::string base_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::mutex logMutex_;
};

}  // namespace native
