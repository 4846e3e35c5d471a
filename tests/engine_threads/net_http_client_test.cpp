// The HTTP client against a real loopback server: answers, errors and limits, completion on the main
// thread and on the worker, abort, cancellation, quit, TLS verification.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "tests/engine_threads/support/loopback_server.hpp"

namespace {

using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using enginetest::LoopbackServer;
using enginetest::RefusingPort;
using enginetest::StepUntil;

// Built from the source tree's path, so the fixtures are found whatever directory the tests run
// in. The trailing slash lets a file name be appended directly.
const std::string kFixtures = std::string(PUZZLE_SOURCE_DIR) + "/tests/engine_threads/fixtures/";

// gtest builds a new fixture for each test, so every test gets its own server, world and client. A
// request goes out through Client(), is carried by a worker thread, and completes only when a
// frame of the world runs; this is why the tests step the world instead of just sleeping. The
// Stalled() gate holds some answers back, so that a test can act while a transfer is certainly
// unfinished.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    auto& r = server.Routes();
    r.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello, loopback", "text/plain"); });
    r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    // Sends back the content type and the body it received, so a test can check both sides of a
    // POST from the answer alone.
    r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("type=" + req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
    });
    // Counts down by redirecting: /hop/3 leads to /hop/2, /hop/1 and /hop/0, which is three
    // redirects before the 200. The pattern admits digits only, so std::stoi always has a number
    // to read.
    r.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      int left = std::stoi(req.matches[1]);
      if (left == 0) {
        res.set_content("landed", "text/plain");
      } else {
        res.set_redirect("/hop/" + std::to_string(left - 1));
      }
    });
    // The server only names the file address in its answer; it is the client that has to refuse to
    // follow it.
    r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    // Keeps a server thread waiting until the gate opens, so the client sees a connection that was
    // accepted but gives no answer.
    r.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      server.Stalled().Wait();
      res.set_content("late", "text/plain");
    });
    // set_content announces a length of 10000, so the client can judge the cap before it reads the
    // body.
    r.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(10000, 'x'), "text/plain"); });
    // Ten chunks of 1000 bytes, without a length.
    r.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      // httplib calls the provider again and again with the number of bytes sent so far: offsets 0
      // to 9000 each write 1000 bytes, and offset 10000 ends the stream. With no announced length,
      // the cap can only be applied by counting what arrives.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 10000) {
          sink.done();
          return true;
        }
        std::string chunk(1000, 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // One chunk, then nothing until the gate opens.
    r.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
        if (offset == 0) {
          std::string chunk(100, 'z');
          bool ok = sink.write(chunk.data(), chunk.size());
          // Set on a server thread and read by the test, hence the atomic. It says that the chunk
          // was handed to the connection, not that the client has processed it.
          firstChunkSent = true;
          return ok;
        }
        server.Stalled().Wait();
        sink.done();
        return true;
      });
    });
    // Comes after the last route, because the server's threads read the route table without a lock
    // once they are running.
    server.Start();
  }

  engine::HttpClient& Client() { return engine::HttpClient::Of(world); }

  // Runs one request to its end and returns a copy of the answer. It uses EXPECT because a gtest
  // ASSERT can't be used in a function that returns a value; after a failed wait the caller still
  // gets whatever the operation holds.
  HttpResponse Fetch(HttpRequest request) {
    auto op = Client().Send(std::move(request));
    EXPECT_TRUE(StepUntil(world, Client(), [&] { return op->IsDone(); })) << "no answer from " << op->Url();
    return op->Response();
  }

  // Members are destroyed in reverse order, so this flag outlives the server whose /trickle
  // handler writes it.
  std::atomic<bool> firstChunkSent{false};
  LoopbackServer server;  // outlives the world: the client lets go of its connections first
  engine::World world;
};

// Works on its own copy of the request. It sets both limits at once, so a caller testing one
// passes the default for the other.
HttpRequest WithLimits(HttpRequest r, int redirectLimit, std::int64_t maxBytes) {
  r.redirectLimit = redirectLimit;
  r.maxBytes = maxBytes;
  return r;
}

// All cases go one after the other through the same client, so a failed request must also leave
// the client fit for the next one.
TEST_F(HttpClientTest, AnswersErrorsAndLimits) {
  RefusingPort refusing;
  // Status 0 is expected wherever the client gives up without an accepted answer. A 404 is
  // different: it is an error, yet it keeps its status and page.
  struct Case {
    std::string name;
    HttpRequest request;
    HttpError error;
    long status;
    std::optional<std::string> body;  // unchecked when absent
    int redirects = 0;
  };
  // The defaults stand in for whichever limit a case does not test.
  const int hops = HttpRequest::kDefaultRedirectLimit;
  const auto cap = HttpRequest::kDefaultMaxBytes;
  const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/text";
  // The limits are tested on both sides of their edge. A body of 10000 bytes fails with a cap of
  // 9999 and passes with 10000, so the cap is inclusive. For /hop/3, a limit of 2 follows two
  // redirects and fails on the third, while a limit of 0 means "do not follow" and hands back the
  // 302 without an error.
  std::vector<Case> cases = {
      {"200 with its body", HttpRequest::Get(server.Url("/text")), HttpError::None, 200, "hello, loopback"},
      {"404 keeps the page", HttpRequest::Get(server.Url("/missing")), HttpError::ProtocolError, 404, "no such page"},
      {"HEAD has no body", HttpRequest::Head(server.Url("/text")), HttpError::None, 200, ""},
      {"POST JSON arrives as sent", HttpRequest::PostJson(server.Url("/echo"), "{\"name\":\"Zo\xC3\xAB & co\"}"),
       HttpError::None, 200, "type=application/json\n{\"name\":\"Zo\xC3\xAB & co\"}"},
      {"empty JSON is an empty body", HttpRequest::PostJson(server.Url("/echo"), ""), HttpError::None, 200,
       "type=application/json\n"},
      {"redirects followed", HttpRequest::Get(server.Url("/hop/3")), HttpError::None, 200, "landed", 3},
      {"redirect not followed is the answer", WithLimits(HttpRequest::Get(server.Url("/hop/3")), 0, cap),
       HttpError::None, 302, std::nullopt},
      {"redirects past the limit", WithLimits(HttpRequest::Get(server.Url("/hop/3")), 2, cap),
       HttpError::TooManyRedirects, 0, "", 2},
      {"redirect to another scheme", HttpRequest::Get(server.Url("/to-file")), HttpError::UnsupportedUrl, 0, "", 1},
      {"time-out", HttpRequest::Get(server.Url("/stall"), 0.2), HttpError::Timeout, 0, ""},
      {"announced length above the cap", WithLimits(HttpRequest::Get(server.Url("/big")), hops, 9999),
       HttpError::TooLarge, 0, ""},
      {"announced length at the cap", WithLimits(HttpRequest::Get(server.Url("/big")), hops, 10000), HttpError::None,
       200, std::string(10000, 'x')},
      {"streamed bytes above the cap", WithLimits(HttpRequest::Get(server.Url("/stream")), hops, 5000),
       HttpError::TooLarge, 0, ""},
      {"streamed bytes at the cap", WithLimits(HttpRequest::Get(server.Url("/stream")), hops, 10000),
       HttpError::None, 200, std::string(10000, 'y')},
      {"refused connection", HttpRequest::Get(refused, 5.0), HttpError::ConnectionError, 0, ""},
      {"malformed address", HttpRequest::Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/a b"),
       HttpError::UnsupportedUrl, 0, ""},
      {"file address never read", HttpRequest::Get("file:///etc/passwd"), HttpError::UnsupportedUrl, 0, ""},
      {"ftp address never read", HttpRequest::Get("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/"),
       HttpError::UnsupportedUrl, 0, ""},
  };
  std::vector<HttpRequest> sent;
  // The handler writes to a local vector, so no request may be sent through this client after the
  // test body ends.
  Client().RequestSent.Add([&](const HttpRequest& r) { sent.push_back(r); });
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string url = c.request.url;
    // Passes a copy, which leaves c.request intact for the comparisons below.
    HttpResponse r = Fetch(c.request);
    // Calling back() on an empty vector is undefined, so this check has to stop the test.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().url, url);
    EXPECT_EQ(sent.back().timeoutSeconds, c.request.timeoutSeconds);
    EXPECT_EQ(sent.back().redirectLimit, c.request.redirectLimit);
    EXPECT_EQ(sent.back().maxBytes, c.request.maxBytes);
    // Compares names rather than enum values, so a failure prints something readable.
    EXPECT_EQ(engine::HttpErrorName(r.error), engine::HttpErrorName(c.error)) << r.errorText;
    EXPECT_EQ(r.status, c.status);
    if (c.body) EXPECT_EQ(r.body, *c.body);
    EXPECT_EQ(r.redirects, c.redirects);
    // The answer keeps the address first asked for, even after redirects: /hop/3 is still reported
    // once /hop/0 has answered.
    EXPECT_EQ(r.url, url);
    EXPECT_EQ(r.errorText.empty(), c.error == HttpError::None) << r.errorText;
    // Having no error is not enough to succeed: the unfollowed 302 reports HttpError::None but
    // does not count as a success.
    EXPECT_EQ(r.Succeeded(), c.error == HttpError::None && c.status == 200);
  }
  // One event for each Send: refused addresses raise it too, and the hops of a redirect add none.
  EXPECT_EQ(sent.size(), cases.size());
  EXPECT_EQ(Client().PendingCount(), 0);
}

// An address can carry private data in its path or query, so the log may name the scheme but
// neither of those.
TEST_F(HttpClientTest, ARefusedSchemeIsLoggedWithoutTheAddress) {
  engine::ScopedLogCapture log;
  HttpResponse r = Fetch(HttpRequest::Get("file:///home/someone/secret?id=12345"));
  EXPECT_EQ(r.error, HttpError::UnsupportedUrl);
  EXPECT_TRUE(log.Contains("refused an address of the scheme \"file\""));
  EXPECT_FALSE(log.Contains("12345"));
  EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(HttpClientTest, CompletesOnTheMainThreadInAFrameAfterTheWorkerSideCallback) {
  const auto mainThread = std::this_thread::get_id();
  // Shared between the worker's callback and the test, with the mutex guarding its plain fields.
  // onMainThread starts as true, so a callback that never ran would fail the check at the end.
  struct WorkerSide {
    std::mutex mutex;
    bool ran = false;
    bool onMainThread = true;
    long status = 0;
  };
  auto workerSide = std::make_shared<WorkerSide>();
  HttpRequest request = HttpRequest::Get(server.Url("/text"));
  // Holds the shared_ptr by value, so the state lives as long as the callback, whichever thread
  // lets go of it last.
  request.onWorkerComplete = [workerSide, mainThread](const HttpResponse& r) {
    std::lock_guard lock(workerSide->mutex);
    workerSide->ran = true;
    workerSide->onMainThread = std::this_thread::get_id() == mainThread;
    workerSide->status = r.status;
  };
  auto op = Client().Send(std::move(request));
  bool completedOnMain = false, workerRanFirst = false;
  // Adding the handler after Send loses nothing, since completion needs a frame and none has run
  // yet.
  op->Completed.Add([&](engine::HttpOperation* done) {
    completedOnMain = std::this_thread::get_id() == mainThread && done == op.get();
    std::lock_guard lock(workerSide->mutex);
    workerRanFirst = workerSide->ran;
  });
  std::optional<HttpResponse> viaTask;
  // A coroutine lambda keeps its captures in the lambda object and not in the coroutine's frame,
  // so calling a temporary lambda here would leave the captures dangling after the first
  // suspension.
  auto wait = [&]() -> engine::Task<void> { viaTask = co_await op->AsTask(); };  // outlives its task
  engine::Task<void> waiter = wait();

  // The answer reaches the client's mailbox, but nothing completes until a frame runs.
  ASSERT_TRUE(Client().WaitForWorker(std::chrono::seconds(20)));
  EXPECT_FALSE(op->IsDone());
  EXPECT_FALSE(viaTask);
  // This single frame has to deliver the answer, raise Completed and resume the waiting task.
  world.Step(1.0f / 60.0f);

  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(completedOnMain);
  EXPECT_TRUE(workerRanFirst);
  ASSERT_TRUE(viaTask);
  EXPECT_EQ(viaTask->body, "hello, loopback");
  EXPECT_TRUE(waiter.IsCompleted());
  std::lock_guard lock(workerSide->mutex);
  EXPECT_FALSE(workerSide->onMainThread);
  EXPECT_EQ(workerSide->status, 200);
}

TEST_F(HttpClientTest, TasksAwaitRequestsOneAfterTheOther) {
  auto& client = Client();
  auto twoRequests = [&]() -> engine::Task<std::string> {
    // The second request is created only after this one has resumed the coroutine, so the two
    // never overlap.
    HttpResponse first = co_await client.SendAsync(HttpRequest::Get(server.Url("/text")));
    HttpResponse second = co_await client.SendAsync(HttpRequest::Get(server.Url("/missing")));
    co_return first.body + " | " + std::to_string(second.status);
  };
  engine::Task<std::string> task = twoRequests();
  ASSERT_TRUE(StepUntil(world, client, [&] { return task.IsCompleted(); }));
  // The 404 comes back as an ordinary response: awaiting it does not throw, and its status can be
  // read.
  EXPECT_EQ(task.GetResult(), "hello, loopback | 404");
}

TEST_F(HttpClientTest, AbortMidTransferEndsAtOnceAndTheWorkerDropsIt) {
  // Starts at -1 so that an error value of zero or more shows that the callback has run.
  std::atomic<int> workerSaw{-1};
  HttpRequest request = HttpRequest::Get(server.Url("/trickle"));
  request.onWorkerComplete = [&](const HttpResponse& r) { workerSaw = static_cast<int>(r.error); };
  auto op = Client().Send(std::move(request));
  // Frames go on while the first bytes are under way.
  ASSERT_TRUE(StepUntil(world, Client(), [&] { return firstChunkSent.load(); }));
  world.Step(1.0f / 60.0f);
  ASSERT_FALSE(op->IsDone());

  int events = 0;
  op->Completed.Add([&](engine::HttpOperation*) { ++events; });
  // Takes effect inside the call: the checks below see the final state and one event without
  // another frame.
  op->Abort();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Response().error, HttpError::Aborted);
  // Bytes that had already arrived are not handed out as a partial body.
  EXPECT_EQ(op->Response().body, "");
  EXPECT_EQ(events, 1);
  EXPECT_EQ(Client().PendingCount(), 0);

  // The worker confirms the abort; the late answer changes nothing.
  ASSERT_TRUE(StepUntil(world, Client(), [&] { return workerSaw.load() >= 0; }));
  EXPECT_EQ(workerSaw.load(), static_cast<int>(HttpError::Aborted));
  // Gives the worker's late answer two frames in which it could wrongly complete the operation a
  // second time.
  world.StepFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(op->Response().error, HttpError::Aborted);
}

// Unlike Abort, which leaves a response with an error, cancelling through the token ends the task
// itself as Canceled, with no response to read.
TEST_F(HttpClientTest, ACancellationFromAnotherThreadEndsTheTaskCancelled) {
  engine::CancellationTokenSource source;
  std::atomic<bool> workerAborted{false};
  HttpRequest request = HttpRequest::Get(server.Url("/stall"));
  request.onWorkerComplete = [&](const HttpResponse& r) { workerAborted = r.error == HttpError::Aborted; };
  engine::Task<HttpResponse> task = Client().SendAsync(std::move(request), source.Token());
  world.StepFrames(3, 1.0f / 60.0f);
  EXPECT_FALSE(task.IsCompleted());

  std::thread canceller([&] { source.Cancel(); });
  // The token is certainly cancelled before the next frame, but the task is still completed by
  // stepping the world on this thread.
  canceller.join();
  ASSERT_TRUE(StepUntil(world, Client(), [&] { return task.IsCompleted(); }));
  EXPECT_EQ(task.Status(), engine::TaskStatus::Canceled);
  EXPECT_TRUE(workerAborted);
}

TEST_F(HttpClientTest, QuitAbortsTheRequestsStillRunning) {
  engine::ScopedLogCapture log;
  std::atomic<bool> workerAborted{false};
  HttpRequest stalled = HttpRequest::Get(server.Url("/stall"));
  stalled.onWorkerComplete = [&](const HttpResponse& r) { workerAborted = r.error == HttpError::Aborted; };
  auto op = Client().Send(std::move(stalled));
  auto answered = Client().Send(HttpRequest::Get(server.Url("/text")));
  // The second request must be finished before the quit; otherwise two requests would be aborted
  // and the logged count of 1 would not match.
  ASSERT_TRUE(StepUntil(world, Client(), [&] { return answered->IsDone(); }));

  world.SendQuit();
  // No frame runs after the quit, so the quit itself has to complete the operation.
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Response().error, HttpError::Aborted);
  EXPECT_EQ(answered->Response().error, HttpError::None);
  EXPECT_TRUE(log.Contains("HTTP: aborting 1 request(s) at quit"));
  // The operation ends on the main thread at once, but the worker reports later; the flag is
  // settled only after this wait.
  ASSERT_TRUE(Client().WaitForWorker(std::chrono::seconds(20)));
  EXPECT_TRUE(workerAborted);
}

TEST_F(HttpClientTest, AWorldThatEndsEndsItsRequestsOnTheWorker) {
  // Declared outside the inner scope, because the worker still writes it while the world is being
  // destroyed.
  std::atomic<bool> workerAborted{false};
  {
    engine::World short_lived;
    HttpRequest stalled = HttpRequest::Get(server.Url("/stall"));
    stalled.onWorkerComplete = [&](const HttpResponse& r) { workerAborted = r.error == HttpError::Aborted; };
    auto op = engine::HttpClient::Of(short_lived).Send(std::move(stalled));
    short_lived.StepFrames(2, 1.0f / 60.0f);
  }
  // The world's end joined the worker, which ended the transfer first.
  EXPECT_TRUE(workerAborted);
}

// Stands apart from the fixture because it needs a server with a certificate, and a new world for
// each case to install a differently configured client.
TEST(HttpClientTls, VerifiesThePeerAgainstTheTrustedAuthorities) {
  LoopbackServer https(kFixtures + "loopback_cert.pem", kFixtures + "loopback_key.pem");
  https.Routes().Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("sealed", "text/plain"); });
  https.Start();
  struct Case {
    std::string name;
    std::string caFile;  // empty: the system's authorities, which never signed the loopback certificate
    HttpError error;
    std::string body;
  };
  // The certificate is self-signed, so naming it as the authority file is enough to make the same
  // server acceptable.
  for (const Case& c : std::vector<Case>{{"self-signed peer refused", "", HttpError::ConnectionError, ""},
                                         {"trusted peer answers", kFixtures + "loopback_cert.pem", HttpError::None, "sealed"}}) {
    SCOPED_TRACE(c.name);
    engine::World world;
    auto& client = engine::HttpClient::Install(world, {c.caFile});
    auto op = client.Send(HttpRequest::Get(https.Url("/secure"), 10.0));
    ASSERT_TRUE(StepUntil(world, client, [&] { return op->IsDone(); }));
    EXPECT_EQ(engine::HttpErrorName(op->Response().error), engine::HttpErrorName(c.error)) << op->Response().errorText;
    EXPECT_EQ(op->Response().body, c.body);
    // An unreachable server gives ConnectionError as well; the text shows that the certificate was
    // the reason.
    if (c.error == HttpError::ConnectionError) EXPECT_NE(op->Response().errorText.find("certificate"), std::string::npos);
  }
}

}  // namespace
