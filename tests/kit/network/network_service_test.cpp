// The kit's web client against a real loopback server: outcomes and their texts, the callback and
// the task's completion on the main thread, limits, and the device ids kept out of the log.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/http_client.hpp"
#include "kit/network/network_service.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/engine_threads/support/loopback_server.hpp"
#include "tests/kit/support/kit_fixture.hpp"

namespace {

using YorvoKitInternal::NetworkService;

class NetworkServiceTest : public kittest::KitFixture {
 protected:
  // All routes are set before Start, so the server never answers without them.
  NetworkServiceTest() {
    YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
    auto& r = server.Routes();
    r.set_keep_alive_max_count(1);  // no idle connection keeps the server's stop waiting
    r.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello, kit", "text/plain"); });
    r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    r.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    r.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("\x00\x01\xff\x7f", 4), "application/octet-stream");
    });
    r.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    // Holds the answer back until the server's gate opens, so a request with a short time-out runs
    // out first.
    r.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      server.Stalled().Wait();
      res.set_content("late", "text/plain");
    });
    // Sends the content type and the body back as one text, which lets a single comparison check
    // both.
    r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("type=" + req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
    });
    server.Start();
  }

  // Steps frames until the task has completed, waiting for the network worker in between.
  void Await(const engine::Task<void>& task) {
    // The answer comes from a real thread while the task completes in the world's frames, so both
    // have to move on. The wait gives up at some point, and the message then says so.
    ASSERT_TRUE(enginetest::StepUntil(world_, engine::HttpClient::Of(world_), [&] { return task.IsCompleted(); }))
        << "the request never completed";
  }

  enginetest::LoopbackServer server;
};

// The called flag tells a callback that ran with two empty texts from one that never ran.
struct Outcome {
  std::string text;
  std::string error;
  std::thread::id thread;
  bool called = false;
};

TEST_F(NetworkServiceTest, GetAsStringOutcomesAndTextsCompleteOnTheMainThread) {
  struct Case {
    const char* name;
    std::string url;
    double timeout;
    // How many redirects may be followed, then the largest answer in bytes.
    NetworkService::Limits limits;
    std::string text;
    std::string error;   // exact, or the prefix for a method exception
    bool exception;      // a failure without an answer: the kit error line is written too
  };
  // An answer with a bad status is reported by its number, while a request without a usable answer
  // is reported as an exception. With no redirects allowed, "/moved" ends as status 302; with
  // three it reaches "/text". The 5000 bytes of "/big" go over the cap of 1000, so no part of them
  // is handed on.
  const std::vector<Case> cases = {
      {"success", server.Url("/text"), 3, {}, "hello, kit", "", false},
      {"status 404", server.Url("/missing"), 3, {}, "", "Request failed. Error status code: 404.", false},
      {"redirect not followed", server.Url("/moved"), 3, {0, 1 << 20}, "", "Request failed. Error status code: 302.", false},
      {"redirect followed", server.Url("/moved"), 3, {3, 1 << 20}, "hello, kit", "", false},
      {"time-out", server.Url("/stall"), 0.2, {}, "", "NetworkService GetAsString method exception: ", true},
      {"above the byte cap", server.Url("/big"), 3, {10, 1000}, "", "NetworkService GetAsString method exception: ", true},
      {"file address", "file:///etc/hostname", 3, {}, "", "NetworkService GetAsString method exception: ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Sink().Clear();
    Outcome got;
    // The callback writes to locals by reference. That holds because Await sees the task completed
    // before they go out of scope.
    auto task = NetworkService::GetAsString(c.url, c.timeout, [&](const std::string& text, const std::string& error) {
      got = {text, error, std::this_thread::get_id(), true};
    }, c.limits);
    Await(task);
    ASSERT_TRUE(got.called);
    EXPECT_EQ(got.thread, std::this_thread::get_id()) << "the callback ran off the main thread";
    EXPECT_EQ(got.text, c.text);
    if (c.exception) {
      // A find from the end, limited to position 0, tests for a prefix. The rest of the message
      // comes from the failure itself, so only its start and its final full stop are compared.
      EXPECT_EQ(got.error.rfind(c.error, 0), 0u) << got.error;
      EXPECT_EQ(got.error.back(), '.');
      EXPECT_EQ(log_.Count("[NetworkService] GetAsString message: + "), 1);
      EXPECT_EQ(log_.Count(", stacktrace: n/a, url: " + c.url), 1);
    } else {
      EXPECT_EQ(got.error, c.error);
      // A bad status is told to the caller alone and writes no line to the log.
      EXPECT_EQ(log_.Count("[NetworkService]"), 0);
    }
  }
}

TEST_F(NetworkServiceTest, TheTaskCompletesOnlyAfterTheCallbackRan) {
  bool called = false;
  // Starts as true, so the test also fails if the callback never runs and never writes it.
  bool completedBeforeCallback = true;
  // The callback has to look at the task that its own call returns, so the variable must exist
  // before the call. The optional is filled by the time a later frame runs the callback.
  std::optional<engine::Task<void>> task;
  task = NetworkService::GetAsString(server.Url("/text"), 3, [&](const std::string&, const std::string&) {
    called = true;
    completedBeforeCallback = task->IsCompleted();
  });
  EXPECT_FALSE(task->IsCompleted());
  Await(*task);
  EXPECT_TRUE(called);
  EXPECT_FALSE(completedBeforeCallback);
}

TEST_F(NetworkServiceTest, ByteArrayKeepsEveryByteAndTheOtherMethodsNameThemselves) {
  std::vector<std::uint8_t> bytes;
  // A value the service would not send, so the empty error below proves that the callback set it.
  std::string error = "unset";
  Await(NetworkService::GetAsByteArray(server.Url("/bytes"), 3, [&](const std::vector<std::uint8_t>& b, const std::string& e) {
    bytes = b;
    error = e;
  }));
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xff, 0x7f}));
  EXPECT_EQ(error, "");

  Await(NetworkService::GetAsByteArray(server.Url("/stall"), 0.2, [&](const std::vector<std::uint8_t>& b, const std::string& e) {
    bytes = b;
    error = e;
  }));
  // The four bytes of the first request were still in this variable, so it is the failed request
  // that passed an empty list.
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(error.rfind("NetworkService GetAsByteArray method exception: ", 0), 0u) << error;
  EXPECT_TRUE(log_.Contains("[NetworkService] GetAsByteArray message: + "));

  std::string text = "unset";
  // A file address fails without any server, which brings out the exception text of Post.
  Await(NetworkService::Post("file:///tmp/x", 3, "{}", [&](const std::string& t, const std::string& e) {
    text = t;
    error = e;
  }));
  EXPECT_EQ(text, "");
  EXPECT_EQ(error.rfind("NetworkService Post method exception: ", 0), 0u) << error;
  EXPECT_TRUE(log_.Contains("[NetworkService] Post message: + "));
}

TEST_F(NetworkServiceTest, PostSendsTheJsonTextAsItStandsEmptyIncluded) {
  // One body has a character outside ASCII, to show that the bytes go out unchanged. The other is
  // empty and must still be sent with the JSON content type.
  for (const std::string& json : {std::string(R"({"a":"ü b"})"), std::string()}) {
    SCOPED_TRACE(json);
    std::string text;
    std::string error = "unset";
    Await(NetworkService::Post(server.Url("/echo"), 3, json, [&](const std::string& t, const std::string& e) {
      text = t;
      error = e;
    }));
    EXPECT_EQ(text, "type=application/json\n" + json);
    EXPECT_EQ(error, "");
  }
}

TEST_F(NetworkServiceTest, TheTimeOutAndLimitsAreTheClientsOwn) {
  std::vector<engine::HttpRequest> sent;
  // Listens on the client that the service uses, so the test sees the limits of the real request
  // and not just their effect.
  engine::HttpClient::Of(world_).RequestSent.Add([&](const engine::HttpRequest& r) { sent.push_back(r); });
  // The callback may be null; the task completes all the same.
  Await(NetworkService::GetAsString(server.Url("/text"), 5, nullptr, {0, 65536}));
  Await(NetworkService::Post(server.Url("/echo"), 3, "[]", nullptr, {0, 1 << 20}));
  ASSERT_EQ(sent.size(), 2u);
  // The values differ between the two calls, 5 s and 65536 bytes against 3 s and 1048576 bytes, so
  // a fixed value in the service would be noticed.
  EXPECT_EQ(sent[0].timeoutSeconds, 5);
  EXPECT_EQ(sent[0].redirectLimit, 0);
  EXPECT_EQ(sent[0].maxBytes, 65536);
  EXPECT_EQ(sent[1].timeoutSeconds, 3);
  EXPECT_EQ(sent[1].maxBytes, 1 << 20);
}

TEST_F(NetworkServiceTest, DeviceIdsNeverReachTheLog) {
  // The stalled route with a time-out of 0.2 s forces the failure, and the failure is what writes
  // the address to the log.
  const std::string url = server.Url("/stall?bundle=b&os=android&idfa=AD-SECRET&device_id=DEV-SECRET&lang=en");
  Await(NetworkService::GetAsString(url, 0.2, nullptr));
  // Only the two ids are replaced. The other parameters stay readable and in their order.
  EXPECT_TRUE(log_.Contains("url: " + server.Url("/stall?bundle=b&os=android&idfa=***&device_id=***&lang=en")));
  EXPECT_FALSE(log_.Contains("AD-SECRET"));
  EXPECT_FALSE(log_.Contains("DEV-SECRET"));
}

TEST(NetworkServiceMask, MasksOnlyTheDeviceKeys) {
  struct Case {
    std::string in, out;
  };
  // A key must match in full, so "xidfa" and "idfa_b" keep their values. An empty value is masked
  // as well, while a key without an equals sign has nothing to hide and stays as it is.
  const std::vector<Case> cases = {
      {"http://h/p", "http://h/p"},
      {"http://h/p?idfa=1&device_id=2", "http://h/p?idfa=***&device_id=***"},
      {"http://h/p?xidfa=1&idfa_b=2&lang=de", "http://h/p?xidfa=1&idfa_b=2&lang=de"},
      {"http://h/p?a=1&idfa=&b", "http://h/p?a=1&idfa=***&b"},
      {"http://h/p?idfa", "http://h/p?idfa"},
  };
  for (const auto& c : cases) EXPECT_EQ(NetworkService::MaskedUrl(c.in), c.out) << c.in;
}

}  // namespace
