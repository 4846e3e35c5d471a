#pragma once
// The simulated library's record of analytics calls: one JSON object per line in analytics.jsonl of
// the data folder, in call order. Thread-safe. Owned by the library.

#include <fstream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace native {

class AnalyticsLog {
 public:
  // An empty path keeps nothing (no data folder).
  explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}

  void Append(const nlohmann::ordered_json& line);
  const std::string& Path() const { return path_; }

 private:
  std::mutex mutex_;
  std::string path_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace native
