#pragma once
// A kit that reaches Done with the promotion server's address pointing at a loopback promotion
// server of the test's own: it records every request (path, query, body), answers the line request
// with a text the test sets, serves creatives from a table (counting downloads), answers
// impressions, and answers clicks with a redirect to a landing page that must never be fetched.
// The slot is a real object tree: the slot object with its button, and below it the video player
// with the raw image the pictures go to.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/url_opener.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/video/video_player.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/engine_threads/support/loopback_server.hpp"
#include "tests/kit/support/kit_fixture.hpp"

namespace kittest {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;  // the raw query as sent
  std::string body;
};

// A PNG of one colour (r, g, b, opaque).
inline std::string SolidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  engine::RgbaImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = 255;
    }
  }
  auto bytes = engine::PngCodec::Encode(image);
  return std::string(bytes.begin(), bytes.end());
}

// One answer line; `creative` is the file name under "/creative/" (an address of its own when it
// holds a scheme).
inline nlohmann::ordered_json Line(const std::string& id, const std::string& creative, const std::string& type,
                                   const std::string& base) {
  const std::string creativeUrl = creative.find(':') != std::string::npos ? creative : base + "/creative/" + creative;
  return {{"external_id", id},
          {"app_title", "Game " + id},
          {"app_store_id", "com.example." + id},
          {"app_scheme", "example" + id},
          {"click_url", base + "/click?id=" + id},
          {"impression_url", base + "/imp?id=" + id},
          {"result_url", "https://example.com/result/" + id},
          {"creative_text", ""},
          {"creative_button", ""},
          {"creative_type", type},
          {"creative_url", creativeUrl},
          {"hasCatalog", false},
          {"catalogParams", ""},
          {"cpm", 1.5}};
}

class CrossPromoFixture : public KitFixture {
 public:
  CrossPromoFixture() {
    world_.App().urlOpener = opener_;
    auto& r = server_.Routes();
    r.set_keep_alive_max_count(1);
    r.set_payload_max_length(64 << 20);
    r.Post("/promo/v1", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::string answer;
      int status = 200;
      bool stall = false;
      {
        std::lock_guard lock(mutex_);
        answer = promoAnswer_;
        status = promoStatus_;
        stall = stallPromo_;
      }
      if (stall) server_.Stalled().Wait();
      res.status = status;
      if (status >= 300 && status < 400) res.set_header("Location", "/landing");
      res.set_content(answer, "application/json");
    });
    r.Get(R"(/creative/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      std::lock_guard lock(mutex_);
      auto it = creatives_.find(req.matches[1]);
      if (it == creatives_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    r.Get("/imp", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("impression counted", "text/plain");
    });
    r.Get("/click", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_redirect("/landing");
    });
    r.Get("/landing", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("landing", "text/plain");
    });
    server_.Start();
  }

  ~CrossPromoFixture() override { server_.Stop(); }

  std::string Base() const { return server_.Url(""); }

  void SetAnswer(const std::string& text, int status = 200) {
    std::lock_guard lock(mutex_);
    promoAnswer_ = text;
    promoStatus_ = status;
  }
  void SetLines(const std::vector<nlohmann::ordered_json>& lines) {
    SetAnswer(nlohmann::ordered_json{{"lines", lines}}.dump());
  }
  void SetCreative(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    creatives_[name] = std::move(bytes);
  }
  void StallPromo() {
    std::lock_guard lock(mutex_);
    stallPromo_ = true;
  }

  std::vector<RecordedRequest> Requests(const std::string& path = "") {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_) {
      if (path.empty() || r.path == path) out.push_back(r);
    }
    return out;
  }
  int CountStartingWith(const std::string& prefix) {
    int n = 0;
    for (const auto& r : Requests()) n += r.path.rfind(prefix, 0) == 0;
    return n;
  }

  // The library's configuration with the promotion server's address (or `base` as given), kit
  // logging on, and `inplayType`.
  native::PublisherConfig PromoConfig(const std::optional<std::string>& base = std::nullopt, int inplayType = 0) {
    native::PublisherConfig c = FastConfig();
    auto remote = nlohmann::json::parse(*c.remoteConfigText);
    remote["ads_settings"]["cross_promo_base_url"] = base.value_or(Base());
    remote["runtime"]["debug"] = 1;
    remote["runtime"]["inplay_type"] = inplayType;
    c.remoteConfigText = remote.dump();
    return c;
  }

  YorvoKitInternal::CrossPromoService& Service() { return YorvoKitInternal::CrossPromoService::Instance(); }

  // Starts the kit with the library configured so, and steps until the service's start is over.
  void StartPromo(native::PublisherConfig config) {
    Library(std::move(config));
    StartKit();
    ASSERT_TRUE(enginetest::StepUntil(world_, engine::HttpClient::Of(world_), [&] { return Service().IsStartOver(); }))
        << "the cross-promotion start never ended";
  }
  void StartPromo() { StartPromo(PromoConfig()); }

  // Steps until the condition holds, waiting for the network in between.
  bool StepNet(const std::function<bool()>& done) {
    return enginetest::StepUntil(world_, engine::HttpClient::Of(world_), done, std::chrono::seconds(20));
  }

  // Builds the slot: "Slot" (button) with the child "Video" (video player, raw image).
  void MakeSlot() {
    slot_ = world_.CreateGameObject("Slot");
    slot_->SetActive(false);  // the slot's box starts hidden
    button_ = slot_->AddComponent<engine::Button>();
    engine::GameObject* video = world_.CreateGameObject("Video");
    video->GetTransform().SetParent(&slot_->GetTransform(), false);
    player_ = video->AddComponent<engine::VideoPlayer>();
    image_ = video->AddComponent<engine::RawImage>();
  }
  void ShowSlot(YorvoKitInternal::CrossPromoResponseLine* line = nullptr) {
    if (!slot_) MakeSlot();
    Service().Show(slot_, button_, player_, line);
  }

  std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> PromoFiles() {
    std::vector<std::string> names;
    for (const auto& n : FolderFiles()) {
      if (n.rfind("crosspromo_", 0) == 0) names.push_back(n);
    }
    return names;
  }

  std::shared_ptr<engine::RecordingUrlOpener> opener_ = std::make_shared<engine::RecordingUrlOpener>();
  enginetest::LoopbackServer server_;
  engine::GameObject* slot_ = nullptr;
  engine::Button* button_ = nullptr;
  engine::VideoPlayer* player_ = nullptr;
  engine::RawImage* image_ = nullptr;

 private:
  void Record(const httplib::Request& req) {
    std::string query;
    auto q = req.target.find('?');
    if (q != std::string::npos) query = req.target.substr(q + 1);
    std::lock_guard lock(mutex_);
    requests_.push_back({req.method, req.path, query, req.body});
  }

  std::mutex mutex_;
  std::string promoAnswer_ = R"({"lines": []})";
  int promoStatus_ = 200;
  bool stallPromo_ = false;
  std::map<std::string, std::string> creatives_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace kittest
