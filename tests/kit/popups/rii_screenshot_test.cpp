// The reward popup as drawn, against committed references (PUZZLE_UPDATE_REFERENCE=1 rewrites
// them): the full view with the shipped document and with a document that restyles everything
// (pictures from a loopback server, another font, Russian texts), and the icon view. The countdown
// is held by the application's pause while the pictures arrive, so each picture is of one moment.

#include <gtest/gtest.h>

#include <string>

#include "engine/net/http_client.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/storage/files.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/engine_threads/support/loopback_server.hpp"
#include "tests/kit/support/kit_fixture.hpp"
#include "tests/support/reference_image.hpp"

using namespace YorvoKitInternal;

namespace {

std::string Source(const std::string& path) { return std::string(PUZZLE_SOURCE_DIR) + "/" + path; }

class RiiScreenshots : public kittest::KitFixture {
 public:
  RiiScreenshots() : kittest::KitFixture(540, 960) {}

  void SetUp() override {
    server_.Routes().Get(R"(/([a-z_]+\.png))", [](const httplib::Request& req, httplib::Response& res) {
      auto bytes = engine::Files::ReadAllText(Source("content/resources/Sprites/KitUi/" + req.matches[1].str()));
      if (!bytes) {
        res.status = 404;
        return;
      }
      res.set_content(*bytes, "image/png");
    });
    server_.Start();
  }

  // The kit started with `documentFile` as its customization document (web pictures from the
  // test's server), an offer of `kind` shown and held, its pictures in.
  void Show(const std::string& documentFile, int kind, engine::SystemLanguage language = engine::SystemLanguage::English) {
    world_.App().info.systemLanguage = language;
    std::string document = *engine::Files::ReadAllText(Source(documentFile));
    for (std::size_t at = 0; (at = document.find("http://pictures.invalid", at)) != std::string::npos;) {
      document.replace(at, 23, server_.Url(""));
    }
    auto config = kittest::FastConfig();
    auto remote = nlohmann::ordered_json::parse(*config.remoteConfigText);
    remote["game_settings"]["rii_config_ui"] = document;
    config.remoteConfigText = remote.dump();
    Library(config);
    StartKit();
    ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
    AdsManager().OnRewardInsteadInterstitialUiStart(kind, 10, R"({"type":1,"amount":120})");
    ASSERT_TRUE(YorvoKitRiiPopup::IsShowing());
    world_.SendPause(true);
    ASSERT_TRUE(enginetest::StepUntil(world_, engine::HttpClient::Of(world_),
                                      [&] { return engine::HttpClient::Of(world_).PendingCount() == 0; }));
    Step(2);
    EXPECT_FALSE(log_.Contains("Image load failed"));
  }
  static YorvoKitInternal::AdsManager& AdsManager() { return YorvoKitInternal::AdsManager::Instance(); }

  engine::RgbaImage Picture() { return engine::RenderSystem::Of(world_).RenderScreen().ToImage(); }

  enginetest::LoopbackServer server_;
};

TEST_F(RiiScreenshots, TheFullViewWithTheShippedDocument) {
  Show("content/native/rii_config_ui.json", 1);
  testsupport::ExpectMatchesReference(Picture(), Source("tests/kit/references/rii_full_shipped.png"));
}

TEST_F(RiiScreenshots, TheFullViewRestyledInRussian) {
  Show("tests/kit/fixtures/rii_restyle_document.json", 1, engine::SystemLanguage::Russian);
  testsupport::ExpectMatchesReference(Picture(), Source("tests/kit/references/rii_full_restyled.png"));
}

TEST_F(RiiScreenshots, TheIconView) {
  Show("content/native/rii_config_ui.json", 0);
  testsupport::ExpectMatchesReference(Picture(), Source("tests/kit/references/rii_icon_shipped.png"));
}

}  // namespace
