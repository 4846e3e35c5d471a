// Pictures named by the customization document, against a loopback server started in the test:
// each kind of path, the download bounds (time-out, answer size announced or received, decoded size,
// redirects and where they lead), the failure line, a view that goes on while its picture stalls,
// and a download whose runner stops (no report, the request aborted).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/rgba_image.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "kit/ui/rc_rii_ui_config_reader.hpp"
#include "kit/ui/rii_dynamic_layout_builder.hpp"
#include "kit/ui/rii_popup_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/engine_threads/support/loopback_server.hpp"
#include "tests/kit/support/kit_fixture.hpp"
#include "tests/kit/ui/rii_view_fixture.hpp"

namespace {

// Loads pictures through RIIPopupUtils::LoadSprite from routes whose bodies are mostly built by
// Png, and checks what reaches the callback and the log. SetUp registers the routes, starts the
// server and then makes the runner that carries the downloads. Load returns a shared report at
// once, and Settle steps the world until the callback has filled it. Handlers run on the server's
// threads, so they share just an atomic request counter and the gate of the stalled routes with
// the test.
std::string Png(int width, int height) {
  auto bytes = engine::PngCodec::Encode(engine::RgbaImage(width, height));
  return std::string(bytes.begin(), bytes.end());
}

class RiiSprites : public kittest::KitFixture {
 public:
  void SetUp() override {
    YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
    auto& r = server_.Routes();
    // One request a connection: a connection the client keeps idle would hold the server's stop
    // at the test's end for the whole keep-alive time.
    r.set_keep_alive_max_count(1);
    auto serve = [&](const std::string& path, std::string body, const char* type) {
      // The body and type are captured by value: the handler stays in the server long after this
      // call of serve has returned.
      r.Get(path, [this, body, type](const httplib::Request&, httplib::Response& res) {
        ++requests_;
        res.set_content(body, type);
      });
    };
    serve("/pic.png", Png(3, 2), "image/png");
    serve("/text.png", "<html>not a picture</html>", "text/html");
    // 2049 is one past the limit of 2048, on one side at a time, so width and height are each
    // tested alone.
    serve("/wide.png", Png(2049, 1), "image/png");
    serve("/tall.png", Png(1, 2049), "image/png");
    // set_content announces the length, so this body, one byte over the limit, can be refused from
    // its headers.
    serve("/huge.png", std::string(RIIPopupUtils::kMaxBytes + 1, 'x'), "image/png");
    for (int i = 1; i <= 4; ++i) {
      // The hops count down to the picture: /hop3 goes to /hop2, /hop1 and /pic.png, which is 3
      // redirects, and /hop4 needs one more.
      std::string next = i == 1 ? "/pic.png" : "/hop" + std::to_string(i - 1);
      r.Get("/hop" + std::to_string(i), [this, next](const httplib::Request&, httplib::Response& res) {
        ++requests_;
        res.set_redirect(next);
      });
    }
    // More than the cap, in chunks: no length is announced, so only the bytes received can tell.
    r.Get("/endless.png", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      res.set_chunked_content_provider("image/png", [](std::size_t offset, httplib::DataSink& sink) {
        // Ends by itself at about twice the limit, so a client that went on reading would still
        // finish: after 64 blocks of 64 KiB the offset equals 4194304, one more block is sent, and
        // the next call is done.
        if (offset > 2 * static_cast<std::size_t>(RIIPopupUtils::kMaxBytes)) {
          sink.done();
          return true;
        }
        const std::string block(64 * 1024, 'x');
        // The write fails once the client has hung up, and returning false then ends the answer.
        return sink.write(block.data(), block.size());
      });
    });
    r.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      // The first address is plain http, so only a check of the redirect's target can stop this
      // one.
      res.set_redirect("file:///etc/hostname");
    });
    // The headers and the first bytes of a picture, then nothing until the test ends.
    r.Get("/half.png", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      // Announces 1000 bytes and sends 10, so the client has to go on waiting. The second call
      // comes with offset 10 and blocks at the gate.
      res.set_content_provider(1000, "image/png", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        if (offset == 0) {
          const std::string head = Png(1, 1).substr(0, 10);
          return sink.write(head.data(), head.size());
        }
        server_.Stalled().Wait();
        // Gives up the answer once the gate is open; the remaining 990 bytes are never sent.
        return false;
      });
    });
    // Takes the request and never answers until the test opens the gate.
    r.Get("/stall.png", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a test can tell that the request has arrived while it is still
      // unanswered.
      ++requests_;
      server_.Stalled().Wait();
      res.set_content(Png(1, 1), "image/png");
    });
    // Comes after the routes, since the server's threads read the handler lists once it is
    // listening.
    server_.Start();
    runnerObject_ = engine::GameObject::Create("Runner");
    runner_ = runnerObject_->AddComponent<RiiDynamicLayoutBuilder>();
  }

  // A null sprite can mean a failure or no answer yet; the number of calls tells them apart and
  // also shows a callback that ran twice.
  struct Report {
    int calls = 0;
    std::shared_ptr<engine::Sprite> sprite;
  };

  std::shared_ptr<Report> Load(const std::string& url) {
    auto report = std::make_shared<Report>();
    // The callback holds its own reference to the report, so a late call still writes to live
    // memory even if the test has let go of it.
    RIIPopupUtils::LoadSprite(runner_, url, [report](std::shared_ptr<engine::Sprite> s) {
      ++report->calls;
      report->sprite = std::move(s);
    });
    return report;
  }

  bool Settle(const std::shared_ptr<Report>& report) {
    return enginetest::StepUntil(world_, engine::HttpClient::Of(world_), [&] { return report->calls > 0; });
  }

  enginetest::LoopbackServer server_;
  std::atomic<int> requests_{0};
  engine::GameObject* runnerObject_ = nullptr;
  RiiDynamicLayoutBuilder* runner_ = nullptr;
};

TEST_F(RiiSprites, WebPicturesByTable) {
  EXPECT_EQ(RIIPopupUtils::timeoutSeconds, 10.0) << "the game's time-out";
  struct Case {
    const char* path;
    bool sprite;
    const char* why;  // in the failure line
    // Rows that leave the time-out out get the regular one, so a short value from one row doesn't
    // carry over to the next.
    double timeout = RIIPopupUtils::kTimeoutSeconds;
  };
  // The stalling rows lower the time-out: the same download, failing in a fraction of a second.
  const Case cases[] = {
      {"/pic.png", true, nullptr},
      {"/hop3", true, nullptr},
      {"/hop4", false, "More than 3 redirects"},
      {"/to-file", false, "not http or https"},
      {"/missing.png", false, "404"},
      {"/text.png", false, "not a PNG or JPEG picture"},
      {"/wide.png", false, "2049x1 is larger than the limit of 2048x2048"},
      {"/tall.png", false, "1x2049 is larger than the limit of 2048x2048"},
      {"/huge.png", false, "announces more than the limit of 2097152 bytes"},
      {"/endless.png", false, "larger than the limit of 2097152 bytes"},
      {"/stall.png", false, "Timed out after 0.3 s", 0.3},
      {"/half.png", false, "Timed out after 0.3 s", 0.3},
  };
  for (const Case& c : cases) {
    // Set before the load starts, as the download is to run under this row's time-out.
    RIIPopupUtils::timeoutSeconds = c.timeout;
    int errors = log_.Errors();
    std::string url = server_.Url(c.path);
    auto report = Load(url);
    // Holds for failures too: the callback must not run inside LoadSprite when the path is a web
    // address.
    EXPECT_EQ(report->calls, 0) << "a download reports later: " << c.path;
    ASSERT_TRUE(Settle(report)) << c.path;
    EXPECT_EQ(report->calls, 1) << c.path;
    EXPECT_EQ(report->sprite != nullptr, c.sprite) << c.path;
    if (c.sprite) {
      // A width of 3 identifies the 3x2 picture, so the redirected row is shown to end at the same
      // one.
      EXPECT_EQ(report->sprite->GetTexture()->Width(), 3);
      EXPECT_EQ(report->sprite->Pivot().x, 0.5f);
      EXPECT_EQ(log_.Errors(), errors) << c.path;
    } else {
      EXPECT_EQ(log_.Errors(), errors + 1) << c.path;
      // The address in the line is the one asked for, even when the fault came after redirects, as
      // with /hop4.
      EXPECT_TRUE(log_.Contains("Image load failed: " + url + "\n")) << c.path;
      // Only failing rows have a reason; it is null in the others, and a std::string can't be
      // built from null.
      EXPECT_TRUE(log_.Contains(std::string(c.why))) << c.path;
      EXPECT_TRUE(log_.Contains(", url: " + url)) << c.path;
    }
  }
}

TEST_F(RiiSprites, AnHttpsPictureLoadsFromATrustedPeer) {
  const std::string fixtures = std::string(PUZZLE_SOURCE_DIR) + "/tests/engine_threads/fixtures/";
  enginetest::LoopbackServer https(fixtures + "loopback_cert.pem", fixtures + "loopback_key.pem");
  https.Routes().set_keep_alive_max_count(1);
  https.Routes().Get("/pic.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(Png(3, 2), "image/png"); });
  https.Start();
  // Replaces the world's client with one given the server's certificate as trusted; it has to be
  // in place before the load.
  engine::HttpClient::Install(world_, {fixtures + "loopback_cert.pem"});
  auto report = Load(https.Url("/pic.png"));
  ASSERT_TRUE(Settle(report));
  ASSERT_NE(report->sprite, nullptr);
  // The height is that of the 3x2 picture, so the body was decoded as well as received.
  EXPECT_EQ(report->sprite->GetTexture()->Height(), 2);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(RiiSprites, AViewGoesOnWhileItsPictureStallsAndKeepsItsOwnPictureOnTheTimeOut) {
  // Lowered before Build, which starts the downloads.
  RIIPopupUtils::timeoutSeconds = 0.3;
  kittest::RiiView view = kittest::BuildRiiView();
  engine::Image* background = view.builder->contentBackground.Get();
  // The view gets a picture of its own first; otherwise a background cleared by the failure would
  // look the same as one left alone.
  background->SetSprite(view.softSprite);
  const std::string stalled = server_.Url("/half.png");
  auto doc = YorvoKitInternal::RCRiiUiConfigReader::Read(
                 R"({"popup":{"background":{"image":")" + stalled + R"("},
                    "rows":[{"id":"Title[0]","blocks":[{"id":"Text[0]","text":{"text":"Goes on"}}]},
                            {"id":"Reward[1]","blocks":[{"id":"Picture[2]","image":{"image_url":")" +
                 server_.Url("/pic.png") + R"("}}]}]}})")
                 .popup;
  view.builder->Build(&doc, YorvoKitInternal::QVRiiRewardType::Soft, nullptr);
  EXPECT_EQ(view.title->TargetText()->GetText(), "Goes on") << "the rest of the document applies at once";
  auto& client = engine::HttpClient::Of(world_);
  EXPECT_EQ(client.PendingCount(), 2) << "both pictures are on their way";
  engine::Image* picture = view.picture->targetImage.Get();
  // The two downloads may end in either order, so the wait is for both the arrived picture and the
  // failure line.
  ASSERT_TRUE(enginetest::StepUntil(world_, client, [&] {
    return picture->GetSprite() != nullptr && log_.Contains("Image load failed");
  }));
  EXPECT_TRUE(log_.Contains("Image load failed: " + stalled + "\nTimed out after 0.3 s, url: " + stalled));
  // The one error belongs to the stalled background; the other picture loads without a line.
  EXPECT_EQ(log_.Errors(), 1);
  EXPECT_EQ(background->GetSprite(), view.softSprite) << "a failed download keeps the view's own picture";
  EXPECT_EQ(client.PendingCount(), 0);
}

TEST_F(RiiSprites, OtherPathsAreAnsweredAtOnceFromTheResourceStore) {
  struct Case {
    std::string path;
    int errors;  // lines of the store
  };
  // The rows cover blank paths, names the store doesn't have, other schemes and paths that leave
  // the store. The prefix is matched by case: "HTTPS:" in capitals is answered like any other
  // path, without a request.
  const std::vector<Case> cases = {
      {"", 0},
      {"   ", 0},
      {"res:Nowhere/none", 0},
      {"Nowhere/none", 0},
      {"HTTPS:" + server_.Url("/pic.png").substr(6), -1},
      {"file:///etc/hostname", -1},
      {"res:../secret", 1},
      {"/absolute/path", 1},
  };
  for (const Case& c : cases) {
    int errors = log_.Errors();
    auto report = Load(c.path);
    // The callback has already run when Load returns, so no stepping is needed, the opposite of a
    // web picture.
    EXPECT_EQ(report->calls, 1) << "at once: " << c.path;
    EXPECT_EQ(report->sprite, nullptr) << c.path;
    // A negative count marks the rows for which the number of error lines is left open.
    if (c.errors >= 0) EXPECT_EQ(log_.Errors() - errors, c.errors) << c.path;
    EXPECT_FALSE(log_.Contains("Image load failed: " + c.path)) << c.path;
  }
  // Gives a request started by mistake some steps to reach the server before the counter is read.
  Step(3);
  EXPECT_EQ(requests_.load(), 0) << "nothing but http: and https: goes to the network";
}

TEST_F(RiiSprites, AStoppedRunnerAbortsItsDownloadAndReportsNothing) {
  auto report = Load(server_.Url("/stall.png"));
  auto& client = engine::HttpClient::Of(world_);
  // Waits until the server holds the request, so that what is aborted below is a download under
  // way and not one still to be sent.
  ASSERT_TRUE(enginetest::StepUntil(world_, client, [&] { return requests_.load() == 1; }));
  EXPECT_EQ(client.PendingCount(), 1);
  world_.Destroy(runnerObject_);
  // The world takes one step before the client is asked whether anything is still pending.
  Step();
  EXPECT_EQ(client.PendingCount(), 0) << "the request is aborted with its routine";
  // The answer becomes possible only after the abort; the five steps that follow would deliver it
  // if the download were still alive.
  server_.Stalled().Open();
  Step(5);
  // No call at all, not even one with a null sprite: the runner that asked is gone.
  EXPECT_EQ(report->calls, 0);
  EXPECT_FALSE(log_.Contains("Image load failed"));
}

}  // namespace
