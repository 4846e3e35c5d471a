// 100 sequential GETs of 10 KB each over loopback, sent and completed through the engine's HTTP
// client while the main thread steps frames as fast as it can (each request is sent inside a frame,
// the next one in the frame that sees the answer). Reports the time of the 100 and the main thread's
// longest frame meanwhile (wall and thread CPU time). Goals: the 100 under 100 ms; no frame over 1 ms
// of the main thread's work.

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <time.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "bench/support/thread_seconds.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::ThreadSeconds;

void BM_HundredSequentialGets10KB(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  httplib::Server server;
  // The server writes headers and body apart; without this, Nagle's rule holds the body back until
  // the client's delayed acknowledgement, some 40 ms per request, which measures the kernel, not us.
  server.set_tcp_nodelay(true);
  const std::string body(10 * 1024, 'b');
  server.Get("/10k", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/octet-stream"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { server.listen_after_bind(); });
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/10k";

  engine::World world;
  engine::HttpClient& client = engine::HttpClient::Of(world);
  double longestFrame = 0.0, longestFrameCpu = 0.0;
  int failures = 0, frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      auto frameStart = Clock::now();
      double cpuStart = ThreadSeconds();
      auto op = client.Send(engine::HttpRequest::Get(url, 5.0));
      for (;;) {
        world.Step(1.0f / 60.0f);
        ++frames;
        longestFrame = std::max(longestFrame, std::chrono::duration<double>(Clock::now() - frameStart).count());
        longestFrameCpu = std::max(longestFrameCpu, ThreadSeconds() - cpuStart);
        if (op->IsDone()) break;
        frameStart = Clock::now();
        cpuStart = ThreadSeconds();
      }
      if (!op->Response().Succeeded() || op->Response().body.size() != body.size()) ++failures;
    }
  }
  // Wall time includes the machine's preemptions; CPU time is the main thread's own work.
  state.counters["longest_frame_us"] = longestFrame * 1e6;
  state.counters["longest_frame_cpu_us"] = longestFrameCpu * 1e6;
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["failures"] = failures;
  server.stop();
  listener.join();
}
BENCHMARK(BM_HundredSequentialGets10KB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
