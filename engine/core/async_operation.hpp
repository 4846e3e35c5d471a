#pragma once
// Progress of an asynchronous engine operation (a scene load or unload, an unload of unused assets).
// Shared between the engine and whoever waits for it; main thread only.

#include <functional>
#include <string>

#include "engine/core/event.hpp"

namespace engine {

class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

  // A scene load with activation held back stops at progress 0.9 until it is allowed again.
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

  // Raised once when the operation is done; handlers added after that are not called.
  Event<AsyncOperation*> Completed;

  // Engine side.
  void SetProgress(float p) { progress_ = p; }
  void Finish(bool failed = false, std::string error = {}) {
    if (done_) return;
    done_ = true;
    failed_ = failed;
    error_ = std::move(error);
    progress_ = 1.0f;
    Completed.Invoke(this);
  }

 private:
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  bool allowActivation_ = true;
  std::string error_;
};

}  // namespace engine
