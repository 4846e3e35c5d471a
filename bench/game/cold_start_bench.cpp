// Cold start of the executable: the real `puzzle` started headless with --exit-when-playable and the
// simulated library stepping its start-up states every frame, timed from the process start to its
// exit at the first playable frame, on a fresh data folder and on one a first run has saved. The
// per-stage counters are the milliseconds (since the process started) each start-up stage was first
// reached, as the executable prints them; "paced_ms" is the frame of the first playable frame at
// 60 frames a second, what a paced window would take at the least (headless runs unpaced, so the kit
// phase's two 0.25 s waits are 30 frames of work).
//
//   cmake --preset release && cmake --build --preset release -j6 --target game_bench puzzle
//   build/release/bench/game_bench --benchmark_filter=ColdStart --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  bool ok = false;
  double wallMs = 0.0;
  std::map<std::string, double> stageMs;
  int playableFrame = 0;
};

fs::path Scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("cold_start_bench_" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::ofstream(d / "publisher.json") << R"({ "init": { "step_frames": 1, "last_state": 7 } })";
    return d;
  }();
  return dir;
}

// Runs the executable once on `dataDir`, reading its standard output.
Run RunOnce(const fs::path& dataDir) {
  Run run;
  const std::string exe = PUZZLE_APP_PATH;
  const std::string data = dataDir.string();
  const std::string config = (Scratch() / "publisher.json").string();
  std::vector<std::string> args = {exe, "--headless", "--exit-when-playable", "--frames", "1800", "--data-dir", data,
                                   "--publisher-config", config};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  static const std::regex stage(R"(Stage: (.+) at frame (\d+) \(([0-9.]+) ms\))");
  for (std::sregex_iterator it(text.begin(), text.end(), stage), end; it != end; ++it) {
    run.stageMs[(*it)[1]] = std::stod((*it)[3]);
    if ((*it)[1] == "playable") run.playableFrame = std::stoi((*it)[2]);
  }
  return run;
}

void Report(benchmark::State& state, const std::vector<Run>& runs) {
  std::map<std::string, double> sums;
  double frames = 0;
  for (const Run& r : runs) {
    for (const auto& [name, ms] : r.stageMs) sums[name] += ms;
    frames += r.playableFrame;
  }
  const double n = runs.empty() ? 1.0 : static_cast<double>(runs.size());
  for (const auto& [name, ms] : sums) {
    std::string key = name;
    for (char& c : key) c = c == ' ' ? '_' : c;
    state.counters[key + "_ms"] = ms / n;
  }
  state.counters["paced_ms"] = frames / n * 1000.0 / 60.0;
}

// Runs the executable once per iteration on the folder `folderForRun` gives (made outside the
// timing) and reports the runs.
void Measure(benchmark::State& state, const std::function<fs::path()>& folderForRun) {
  std::vector<Run> runs;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path data = folderForRun();
    state.ResumeTiming();
    Run r = RunOnce(data);
    if (!r.ok) {
      state.SkipWithError("the executable did not reach a playable frame");
      break;
    }
    state.SetIterationTime(r.wallMs / 1000.0);
    runs.push_back(r);
  }
  Report(state, runs);
}

void BM_ColdStartFreshDataFolder(benchmark::State& state) {
  static std::atomic<int> counter{0};
  Measure(state, [] {
    const fs::path data = Scratch() / ("fresh_" + std::to_string(counter++));
    fs::remove_all(data);
    return data;
  });
}
BENCHMARK(BM_ColdStartFreshDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColdStartSavedDataFolder(benchmark::State& state) {
  const fs::path data = Scratch() / "saved";
  fs::remove_all(data);
  if (!RunOnce(data).ok) {
    state.SkipWithError("the first run did not reach a playable frame");
    return;
  }
  Measure(state, [&data] { return data; });
}
BENCHMARK(BM_ColdStartSavedDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
