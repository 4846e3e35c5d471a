/*
 * Serves promotion lines, creatives and tracking addresses over loopback HTTP. Start registers the
 * routes, binds a port, fixes the base address and only then starts the listening thread, so the
 * handlers read that address without a lock. The lines file is read anew for each lines or click
 * request, so edits show without a restart. The handlers end in Log, which appends to a file under
 * its own mutex.
 */
#include "native/promo/promo_server.hpp"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace native {

namespace {

namespace fs = std::filesystem;
constexpr const char* kTag = "[PromoServer] ";

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not replaced again and the loop ends. The pattern must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A creative's name is a plain file name of the folder: nothing that climbs out of it.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 128) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  // Two dots in a row are refused anywhere, so "a..png" fails although each of its characters is
  // allowed.
  return name.find("..") == std::string::npos;
}

// Rebuilds the query from the parsed parameters, hiding the values of the two device id keys but
// keeping the keys. Values are the decoded ones and are not encoded again, so the text is for
// reading, not for sending.
std::string MaskedQuery(const httplib::Request& request) {
  std::string out;
  for (const auto& [key, value] : request.params) {
    if (!out.empty()) out += '&';
    out += key + "=" + ((key == "idfa" || key == "device_id") ? std::string("***") : value);
  }
  return out;
}

}  // namespace

PromoServer::PromoServer(std::string folder, std::string dataFolder)
    : folder_(std::move(folder)), dataFolder_(std::move(dataFolder)), server_(std::make_unique<httplib::Server>()) {}

PromoServer::~PromoServer() { Stop(); }

// A second call while the thread exists changes nothing and returns true, so the routes are not
// registered twice.
bool PromoServer::Start() {
  if (thread_.joinable()) return true;
  Routes();
  server_->set_tcp_nodelay(true);
  // One request per connection: an idle kept-alive connection would hold Stop up for seconds.
  server_->set_keep_alive_max_count(1);
  server_->set_payload_max_length(64 * 1024);
  // Binding is separate from listening: the port is known here, before any request can be served,
  // and base_ can be built from it.
  const int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    engine::Log::Error(std::string(kTag) + "no free loopback port; the promotion server is off");
    return false;
  }
  base_ = "http://127.0.0.1:" + std::to_string(port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop is only taken once the loop runs, so Start returns when it does.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
  engine::Log::Info(std::string(kTag) + "serving " + folder_ + " at " + base_);
  return true;
}

// Does nothing before Start or after an earlier Stop. Joining means no listening thread is left
// using the members when the destructor goes on to release them.
void PromoServer::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

// Parses without exceptions, so a broken file ends in a logged false. On false the answer is left
// as it was.
bool PromoServer::LinesAnswer(std::string& answer) const {
  const fs::path path = fs::path(folder_) / kLinesFile;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error(std::string(kTag) + "lines file not found: " + path.string());
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("lines") || !parsed["lines"].is_array()) {
    engine::Log::Error(std::string(kTag) + "lines file is not {\"lines\": [...]}: " + path.string());
    return false;
  }
  answer = ReplaceAll(parsed.dump(), "{base}", base_);
  return true;
}

void PromoServer::Routes() {
  server_->Post("/promo/v1", [this](const httplib::Request& req, httplib::Response& res) {
    std::string answer;
    if (LinesAnswer(answer)) {
      res.set_content(answer, "application/json");
    } else {
      res.status = 500;
      res.set_content(R"({"error":"the server's lines file is broken"})", "application/json");
    }
    Log(req, res.status);
  });
  server_->Get(R"(/promo/creative/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::ifstream in(fs::path(folder_) / name, std::ios::binary);
    // The lines file lies in the same folder but is no creative, so it is answered with 404 just
    // like a missing file.
    if (!IsPlainName(name) || name == kLinesFile || !in) {
      res.status = 404;
    } else {
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The type follows the ending alone: "a.mp4" goes out as video/mp4, any other name as
      // image/png.
      res.set_content(std::move(bytes), name.size() > 4 && name.substr(name.size() - 4) == ".mp4" ? "video/mp4"
                                                                                                  : "image/png");
    }
    Log(req, res.status);
  });
  server_->Get("/promo/impression", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content("impression " + req.get_param_value("id"), "text/plain");
    Log(req, res.status);
  });
  server_->Get("/promo/click", [this](const httplib::Request& req, httplib::Response& res) {
    // The result page of the line, as a real tracker's redirect would lead there.
    std::string target = base_ + "/promo/landing?id=" + req.get_param_value("id");
    // The landing page set above stays the target when the lines cannot be read or no line
    // matches.
    std::string answer;
    if (LinesAnswer(answer)) {
      const nlohmann::json parsed = nlohmann::json::parse(answer);
      for (const auto& line : parsed["lines"]) {
        // rfind with position 0 tests for a prefix, so a result_url that does not begin with
        // "http" is passed over. The loop does not stop at a match, so of several lines with the
        // same id the last one wins.
        if (line.is_object() && line.value("external_id", std::string()) == req.get_param_value("id") &&
            line.value("result_url", std::string()).rfind("http", 0) == 0) {
          target = line.value("result_url", target);
        }
      }
    }
    res.set_redirect(target);
    Log(req, res.status);
  });
  server_->Get("/promo/landing", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content("landing", "text/plain");
    Log(req, res.status);
  });
}

void PromoServer::Log(const httplib::Request& request, int status) {
  if (status < 0) status = 200;  // the server library fills in 200 after the handler
  nlohmann::json line = {{"method", request.method}, {"path", request.path}, {"query", MaskedQuery(request)},
                         {"status", status}};
  if (request.method == "POST") line["body"] = request.body;
  // Handlers may run on several server threads at once; the lock keeps their lines whole. The file
  // is opened for each request and closed on return, so the line is flushed by then.
  std::lock_guard lock(logMutex_);
  std::error_code ec;
  fs::create_directories(dataFolder_, ec);
  std::ofstream out(fs::path(dataFolder_) / kLogFile, std::ios::app | std::ios::binary);
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace native
