/*
 * Turns the recorded frame times into a summary, a log line or a CSV file. All three share one
 * formatter, so times print with three decimals everywhere, and the stored times keep the order in
 * which frames were added.
 */
#include "engine/host/frame_times.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {
std::string Milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", ms);
  return text;
}
}  // namespace

FrameTimes::Summary FrameTimes::Summarise() const {
  Summary s;
  s.count = static_cast<int>(times_.size());
  if (times_.empty()) return s;
  // Sorts a copy, because WriteFile numbers the frames by their position in times_.
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  s.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  // For 150 frames the rank is ceil(148.5) = 149, so index 148, the second longest time; for 50
  // frames it is 50, the worst one.
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  s.p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
  s.worst = sorted.back();
  s.over16 = static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 16.0; }));
  return s;
}

std::string FrameTimes::Describe(const Summary& s) {
  return "Frame times: " + std::to_string(s.count) + " frames, median " + Milliseconds(s.median) +
         " ms, 99th percentile " + Milliseconds(s.p99) + " ms, worst " + Milliseconds(s.worst) + " ms, " +
         std::to_string(s.over16) + " over 16 ms";
}

bool FrameTimes::WriteFile(const std::filesystem::path& path, std::string* error) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  out << "frame,milliseconds\n";
  for (std::size_t i = 0; i < times_.size(); ++i) out << i + 1 << ',' << Milliseconds(times_[i]) << '\n';
  // Flushing first brings buffered write errors into the stream state tested next.
  out.flush();
  if (!out) {
    if (error) *error = "write failed for " + path.string();
    return false;
  }
  return true;
}

}  // namespace engine
