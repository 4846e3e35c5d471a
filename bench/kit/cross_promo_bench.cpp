// The cross-promotion service's start over loopback while the main thread steps frames as fast as it
// can: the promotion request, then one 1 MB creative downloaded and written to the data folder (on
// the service's writer thread). Each iteration starts the service anew with the creative not cached
// yet. Reports the time from the start to the service being initialised, and the main thread's
// longest frame meanwhile (wall and thread CPU time). Goals: under 50 ms; no frame over 1 ms.

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <time.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/kit_statics.hpp"
#include "kit/kit_types.hpp"
#include "kit/yorvo_kit.hpp"
#include "native/publisher_library.hpp"
#include "bench/support/thread_seconds.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::ThreadSeconds;

void BM_PromotionRequestAndOneMegabyteCreative(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  httplib::Server server;
  server.set_tcp_nodelay(true);
  std::string creative(1 << 20, '\0');
  for (std::size_t i = 0; i < creative.size(); ++i) creative[i] = static_cast<char>((i * 2654435761u) >> 13);
  std::string lines;
  server.Post("/promo/v1", [&](const httplib::Request&, httplib::Response& res) { res.set_content(lines, "application/json"); });
  server.Get("/creative/c.mp4", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(creative, "video/mp4");
  });
  server.Get("/imp", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { server.listen_after_bind(); });
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  lines = nlohmann::json{{"lines",
                          {{{"external_id", "c"},
                            {"app_title", "C"},
                            {"creative_type", "video"},
                            {"creative_url", base + "/creative/c.mp4"},
                            {"impression_url", base + "/imp"},
                            {"cpm", 1.0}}}}}
              .dump();

  const auto folder = std::filesystem::temp_directory_path() / ("cross_promo_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::WorldOptions options;
  options.app.persistentDataPath = folder.string();
  engine::World world(options);
  engine::RegisterAssetTypes();
  YorvoKitInternal::RegisterKitTypes();
  YorvoKitInternal::ResetKitStatics();
  native::PublisherConfig config;
  config.initStepFrames = 1;
  config.remoteConfigText =
      nlohmann::json{{"ads_settings", {{"cross_promo_base_url", base}}}, {"runtime", {{"inplay_type", 1}}}}.dump();
  native::PublisherLibrary library(world, config, folder.string());
  auto kitConfig = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
  kitConfig->appKey = "wobtrek";
  YorvoKit::init(kitConfig);
  for (int i = 0; i < 600 && !YorvoKit::isInitialized(); ++i) world.Step(1.0f / 60.0f);
  // inplay_type 1 keeps the kit from starting the service itself: each iteration starts it.

  double longestFrame = 0.0, longestFrameCpu = 0.0;
  int failures = 0, frames = 0;
  auto& service = YorvoKitInternal::CrossPromoService::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    YorvoKitInternal::CrossPromoService::ResetForTests();
    std::filesystem::remove(folder / "crosspromo_c.mp4");
    state.ResumeTiming();
    auto frameStart = Clock::now();
    double cpuStart = ThreadSeconds();
    service.Init();
    const auto bound = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      world.Step(1.0f / 60.0f);
      ++frames;
      longestFrame = std::max(longestFrame, std::chrono::duration<double>(Clock::now() - frameStart).count());
      longestFrameCpu = std::max(longestFrameCpu, ThreadSeconds() - cpuStart);
      if (service.IsStartOver() || Clock::now() > bound) break;
      frameStart = Clock::now();
      cpuStart = ThreadSeconds();
    }
    if (!service.IsInitialized() || std::filesystem::file_size(folder / "crosspromo_c.mp4") != creative.size()) ++failures;
  }
  state.counters["longest_frame_us"] = longestFrame * 1e6;
  state.counters["longest_frame_cpu_us"] = longestFrameCpu * 1e6;
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["failures"] = failures;
  YorvoKitInternal::ResetKitStatics();
  server.stop();
  listener.join();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PromotionRequestAndOneMegabyteCreative)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
