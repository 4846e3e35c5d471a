#pragma once
// The time each frame took on the host (real time, the world's step with its render), and their
// summary: count, median, 99th percentile, worst, and how many took longer than a 60 Hz frame. The
// headless host keeps one when asked to write frame times. Main thread.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
 public:
  struct Summary {
    int count = 0;
    double median = 0, p99 = 0, worst = 0;  // milliseconds
    int over16 = 0;                         // frames over 16 ms
  };

  void Add(double milliseconds) { times_.push_back(milliseconds); }
  const std::vector<double>& Times() const { return times_; }

  // The median of an even count is the mean of the middle two; the 99th percentile is the nearest
  // rank (the smallest time that at least 99 % of the frames do not exceed).
  Summary Summarise() const;
  // "Frame times: <count> frames, median <m> ms, 99th percentile <p> ms, worst <w> ms, <n> over 16 ms"
  static std::string Describe(const Summary& summary);
  // One line per frame, "<frame>,<milliseconds>" after a "frame,milliseconds" header; false with
  // `error` set when the file cannot be written.
  bool WriteFile(const std::filesystem::path& path, std::string* error) const;

 private:
  std::vector<double> times_;
};

}  // namespace engine
