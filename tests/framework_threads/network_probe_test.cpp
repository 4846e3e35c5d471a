// The connectivity probe against real loopback servers (cpp-httplib answers HEAD through its GET
// routes): which answers count as online, the rounds of
// the poll on the frame clock, the switched-off probe, and starting and stopping polls.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "framework/managers/network.hpp"
#include "tests/engine_threads/support/loopback_server.hpp"

namespace {

using Quelvar::Core::Network;
constexpr float kDt = 1.0f / 60.0f;

class NetworkProbe : public ::testing::Test {
 protected:
  NetworkProbe() {
    engine::Log::SetConsoleOutput(false);
    Network::Reset();
    server.Routes().Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
    server.Routes().Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
    server.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& r) {
      r.status = 301;
      r.set_header("Location", "/ok");
    });
    server.Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
      server.Stalled().Wait();
      r.status = 200;
    });
    server.Start();
    client().RequestSent.Add([this](const engine::HttpRequest& request) {
      sentAtFrame.push_back(engine::Time::FrameCount());
      sentUrls.push_back(request.url);
    });
  }
  ~NetworkProbe() override {
    server.Stalled().Open();
    Network::Reset();
  }

  engine::HttpClient& client() { return engine::HttpClient::Of(world); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  // Steps frames until `done` holds (false after `maxFrames`), giving the network worker a moment
  // between frames so that an answer on the loopback lands within a frame or two.
  template <class Done>
  bool StepWhileWaiting(Done done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      client().WaitForWorker(std::chrono::milliseconds(2));
      world.Step(kDt);
    }
    return done();
  }
  // Steps until the task is done, waiting for the network worker between frames.
  bool Finish(engine::Task<bool>& task) {
    return enginetest::StepUntil(world, client(), [&] { return task.IsCompleted(); });
  }

  engine::World world;
  enginetest::LoopbackServer server;
  std::vector<int> sentAtFrame;
  std::vector<std::string> sentUrls;
};

TEST_F(NetworkProbe, OnlyAnAnswerWithStatus200CountsAsOnline) {
  enginetest::RefusingPort refusing;
  const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/ok";

  struct Case {
    const char* name;
    std::string url;
    bool online;
  };
  const std::vector<Case> cases = {
      {"200", server.Url("/ok"), true},
      {"204", server.Url("/empty"), false},
      {"301, not followed", server.Url("/moved"), false},
      {"404", server.Url("/missing"), false},
      {"time-out", server.Url("/stall"), false},
      {"refused", refused, false},
  };
  Network::ProbeTimeoutSeconds = 0.3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Network::EchoServer = c.url;
    engine::Task<bool> probe = Network::CheckInternetConnection();
    ASSERT_TRUE(Finish(probe));
    EXPECT_EQ(probe.GetResult(), c.online);
  }
  EXPECT_EQ(sentUrls.size(), cases.size()) << "one request per probe, the redirect not followed";
}

TEST_F(NetworkProbe, SwitchedOffTheCheckMarksTheNetworkAvailableAndSendsNothing) {
  EXPECT_FALSE(Network::IsNetworkAvailable) << "false before the first check";
  Network::CheckConnection();
  EXPECT_TRUE(Network::IsNetworkAvailable);
  Step(400);
  EXPECT_TRUE(sentUrls.empty());
  EXPECT_EQ(Network::m_cancellationTokenSource, nullptr);
}

TEST_F(NetworkProbe, OnlineRoundsProbeEvery5000msOfGameTime) {
  Network::EchoServer = server.Url("/ok");
  Network::SetCheckConnectionState(true);
  Network::CheckConnection();
  ASSERT_TRUE(StepWhileWaiting([] { return Network::IsNetworkAvailable; }, 120));
  ASSERT_TRUE(StepWhileWaiting([&] { return sentAtFrame.size() >= 3; }, 800));
  for (std::size_t i = 1; i < 3; ++i) {
    const int gap = sentAtFrame[i] - sentAtFrame[i - 1];
    EXPECT_GE(gap, 300) << "the wait follows the answer";
    EXPECT_LE(gap, 300 + 30) << "the answer came back within a few frames";
  }
}

TEST_F(NetworkProbe, OfflineEachRoundTakes1000PlusThe5000msWaitAndYieldsFalse) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Network::EchoServer = server.Url("/ok");
  Network::SetCheckConnectionState(true);
  Network::IsNetworkAvailable = true;
  Network::CheckConnection();
  Step(59);
  EXPECT_TRUE(Network::IsNetworkAvailable) << "the verdict comes after 1000 ms";
  Step(2);
  EXPECT_FALSE(Network::IsNetworkAvailable);
  Network::IsNetworkAvailable = true;
  Step(355);  // 6000 ms after the start: the second round's 1000 ms are not over yet
  EXPECT_TRUE(Network::IsNetworkAvailable);
  Step(10);
  EXPECT_FALSE(Network::IsNetworkAvailable);
  EXPECT_TRUE(sentUrls.empty()) << "no request while the platform reports no network";
}

TEST_F(NetworkProbe, OnePollAtATimeAndAStoppedPollEndsAtItsOwnNextTest) {
  Network::EchoServer = server.Url("/ok");
  Network::SetCheckConnectionState(true);
  Network::CheckConnection();
  Network::CheckConnection();  // already running: nothing more
  ASSERT_TRUE(StepWhileWaiting([] { return Network::IsNetworkAvailable; }, 120));
  EXPECT_EQ(sentUrls.size(), 1u);

  // Stopped in its wait, and a new poll started at once: the old one ends at its next test instead
  // of probing beside the new one.
  Step(100);
  Network::StopCheckConnection();
  Network::CheckConnection();
  ASSERT_TRUE(StepWhileWaiting([&] { return sentUrls.size() >= 2; }, 10));
  const int newStart = sentAtFrame[1];
  StepWhileWaiting([&] { return engine::Time::FrameCount() > newStart + 1200; }, 1300);
  // New poll: at newStart, then about every 300 frames; the old one would add a probe near frame 300.
  for (std::size_t i = 2; i < sentAtFrame.size(); ++i) {
    EXPECT_GE(sentAtFrame[i] - sentAtFrame[i - 1], 300) << "a second poll is probing";
  }
  EXPECT_GE(sentUrls.size(), 4u);
}

}  // namespace
