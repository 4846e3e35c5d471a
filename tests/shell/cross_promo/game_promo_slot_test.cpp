// The promotion slot in the game itself: the whole start-up from "PreLoader" with the simulated
// library's promotion server on loopback serving the shipped lines. The first level is played to its
// end with the finger; once the idle time has passed the slot in "MenuSliced" shows the first cached
// creative, refreshes to the next after the remote refresh time, and a tap on it reaches the server's
// click log (its redirect not followed) and opens the line's result page.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/net/http_client.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/raw_image.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "shell/cross_promo/yorvo_promo_wrapper.hpp"
#include "shell/type_call_event_commands.hpp"
#include "tests/shell/support/startup_fixture.hpp"

namespace {

using Game::Data::Player;
using Quelvar::Core::CallEvent::CallEvent;

class GamePromoSlot : public shelltest::StartupFixture {
 protected:
  ~GamePromoSlot() override { completed_.reset(); }

  // The test's library with the promotion server on the shipped lines and creatives.
  static native::PublisherConfig PromoConfig() {
    native::PublisherConfig config = testsupport::KitSession::FastConfig();
    config.promoServerFolder = std::string(PUZZLE_SOURCE_DIR) + "/content/native/promo";
    return config;
  }

  // A run of the game on a save whose player has closed the rate-us dialog, up to the first playable
  // frame with the promotion service's start over.
  void BootToPlayable() {
    Player::Init();
    Player::playerInfo->_rateUs = true;
    Player::Save();
    Restart();
    World().ScreenData().width = 540;
    World().ScreenData().height = 960;
    Boot(PromoConfig());
    auto& service = YorvoKitInternal::CrossPromoService::Instance();
    ASSERT_TRUE(StepNet([&] { return Playable() && service.IsStartOver(); }, 1800)) << PlayableText() << "\n" << LogText();
    ASSERT_TRUE(service.IsInitialized()) << LogText();
    // Registered once the game's call-event registry is up, as the game's own handlers are.
    completed_ = std::make_shared<CallEvent>();
    completed_->Init(TypeCallEventCommands::CompleteLevel, CallEvent::PlainAction([this] { completedAt_ = Frame(); }));
    wrapper_ = World().FindObjectOfType<GameModes::Sliced::Core::YorvoPromoWrapper>();
    ASSERT_NE(wrapper_, nullptr) << "MenuSliced holds no promotion wrapper";
    slot_ = wrapper_->yorvoPromo.Get();
    ASSERT_NE(slot_, nullptr) << "the wrapper holds no slot";
    ASSERT_NE(slot_->promoRect.Get(), nullptr);
  }

  // Steps frames, letting the network's answers in between, until `done` (at most `frames` frames
  // and 30 s of real time).
  template <class F>
  bool StepNet(F done, int frames) {
    auto& http = engine::HttpClient::Of(World());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < frames && std::chrono::steady_clock::now() < end; ++i) {
      if (done()) return true;
      http.WaitForWorker(std::chrono::milliseconds(2));
      Step();
    }
    return done();
  }

  // Every part of the picture dragged by the finger to its place.
  void CompleteLevel() {
    GameModes::Sliced::Core::SlicedObject* picture = World().FindObjectOfType<GameModes::Sliced::Core::SlicedLevelInitialize>()->CurrentSlicedObject();
    ASSERT_NE(picture, nullptr);
    Step(60);  // the parts come in
    devtools::DragDriver driver(World());
    for (const auto& triple : *picture->ItemControllers()) {
      if (!triple.View || triple.Model->IsCompleted.Value()) continue;
      engine::Transform* parent = triple.View->GetTransform().Parent();
      const engine::Vector3 place = parent ? parent->TransformPoint(triple.Model->EndPosition) : triple.Model->EndPosition;
      devtools::DragResult r = driver.DragTo(&triple.View->GetGameObject(), place);
      ASSERT_TRUE(r.Ok()) << triple.View->GetGameObject().Name() << ": " << r.failure;
      Step(20);
    }
    ASSERT_TRUE(StepNet([&] { return completedAt_ >= 0; }, 600)) << "the level never completed\n" << LogText();
  }

  bool BoxShown() const { return slot_->promoRect.Get()->GetGameObject().ActiveInHierarchy(); }

  std::vector<nlohmann::json> ServerLog(const std::string& path) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(std::filesystem::path(Dir()) / "promo_server.jsonl");
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j.value("path", "") == path) lines.push_back(std::move(j));
    }
    return lines;
  }
  // The ids of the impressions the server has counted, in order.
  std::vector<std::string> Impressions() const {
    std::vector<std::string> ids;
    for (const auto& l : ServerLog("/promo/impression")) ids.push_back(l.value("query", ""));
    return ids;
  }

  // The screen's colour at a point of the slot's box, given as fractions of it from its top-left.
  const std::uint8_t* BoxPixel(const engine::RgbaImage& screen, float fx, float fy) const {
    const engine::Rect r = slot_->promoRect.Get()->ScreenRect();  // bottom-left origin, y up
    const int x = static_cast<int>(r.x + fx * r.width);
    const int y = static_cast<int>(r.y + (1.0f - fy) * r.height);
    return screen.At(x, screen.height - 1 - y);
  }

  GameModes::Sliced::Core::YorvoPromoWrapper* wrapper_ = nullptr;
  YorvoKitInternal::CrossPromo* slot_ = nullptr;
  std::shared_ptr<CallEvent> completed_;
  int completedAt_ = -1;
};

TEST_F(GamePromoSlot, ACompletedLevelShowsACachedCreativeThatRefreshesAndATapIsReportedToTheServer) {
  BootToPlayable();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(slot_->GetGameObject().ActiveInHierarchy()) << "hidden while the level plays";
  EXPECT_TRUE(Impressions().empty());

  CompleteLevel();
  ASSERT_FALSE(HasFatalFailure());
  // The idle time (2 s, the shipped setting) passes with the show pending and the box hidden.
  Step(115 - (Frame() - completedAt_));
  EXPECT_TRUE(wrapper_->IsShowing());
  EXPECT_FALSE(BoxShown()) << "shown before the idle time had passed";
  Step(10);
  ASSERT_TRUE(BoxShown()) << LogText();
  const int shownAt = Frame();
  ASSERT_TRUE(StepNet([&] { return Impressions().size() == 1u; }, 120)) << "no impression reached the server";
  EXPECT_EQ(Impressions()[0], "id=garden");

  // The garden picture fills the box: sky above, the sun right of the middle, grass below.
  struct Probe {
    float fx, fy;
    int r, g, b;
  };
  const engine::RgbaImage screen = Screenshot();
  for (const Probe& p : {Probe{0.08f, 0.08f, 120, 190, 240}, Probe{0.7f, 0.35f, 250, 210, 60}, Probe{0.3f, 0.92f, 70, 150, 60}}) {
    const std::uint8_t* px = BoxPixel(screen, p.fx, p.fy);
    EXPECT_NEAR(px[0], p.r, 3) << p.fx << "," << p.fy;
    EXPECT_NEAR(px[1], p.g, 3) << p.fx << "," << p.fy;
    EXPECT_NEAR(px[2], p.b, 3) << p.fx << "," << p.fy;
  }

  // The refresh comes after the remote cross_refresh_timeout (15 s) and shows the next line.
  Step(15 * 60 - 10 - (Frame() - shownAt));
  EXPECT_EQ(Impressions().size(), 1u) << "refreshed before 15 s";
  ASSERT_TRUE(StepNet([&] { return Impressions().size() == 2u; }, 120)) << "the slot never refreshed";
  EXPECT_EQ(Impressions()[1], "id=city");
  EXPECT_TRUE(BoxShown());

  // A tap on the slot: one click request to the server, its redirect not followed, then the result page.
  devtools::DragDriver driver(World());
  const engine::Rect box = slot_->promoRect.Get()->ScreenRect();
  ASSERT_TRUE(driver.Tap({box.x + box.width / 2, box.y + box.height / 2}).Ok());
  ASSERT_TRUE(StepNet([&] { return !urls->Opened().empty(); }, 600)) << "the click never ended\n" << LogText();
  const std::vector<nlohmann::json> clicks = ServerLog("/promo/click");
  ASSERT_EQ(clicks.size(), 1u);
  std::vector<std::string> params;
  std::stringstream query(clicks[0].value("query", ""));
  for (std::string param; std::getline(query, param, '&');) params.push_back(param.substr(0, param.find('=') + 1) + (param.rfind("click_id=", 0) == 0 ? "" : param.substr(param.find('=') + 1)));
  EXPECT_EQ(params, (std::vector<std::string>{"click_id=", "id=city"})) << clicks[0].dump();
  EXPECT_TRUE(ServerLog("/promo/landing").empty()) << "the click's redirect was followed";
  ASSERT_EQ(urls->Opened().size(), 1u);
  EXPECT_NE(urls->Opened()[0].find("/promo/landing?id=city"), std::string::npos) << urls->Opened()[0];
  EXPECT_EQ(log.Errors(), 0) << LogText();
}

}  // namespace
