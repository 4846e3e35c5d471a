#pragma once
// The connectivity probe: the verdict IsNetworkAvailable, kept up to date while switched on by a
// background poll that sends an HTTP HEAD request to EchoServer every 5000 ms (status 200 means
// online). Switched off (the game's start-up does that), each start of the check just marks the
// network available and nothing is sent. Static; main thread; Reset for tests.

#include <memory>
#include <string>

#include "engine/core/cancellation.hpp"
#include "engine/core/task.hpp"

namespace Quelvar::Core {

class Network {
 public:
  static inline bool IsNetworkAvailable = false;
  static inline bool m_needToCheckConnection = false;
  // The running poll's stop switch; none while no poll runs.
  static inline std::shared_ptr<engine::CancellationTokenSource> m_cancellationTokenSource;

  static constexpr int NetworkNotReachableDelayMs = 1000;
  static constexpr int NextTimeNetworkCheckDelayMs = 5000;
  // The HEAD request's time-out: 5 s (a setting; tests shorten it).
  static inline double ProbeTimeoutSeconds = 5.0;
  // A public site that answers HEAD with 200. A setting: tests point it at a loopback server.
  static inline std::string EchoServer = "https://www.example.com/";

  static void SetCheckConnectionState(bool state) { m_needToCheckConnection = state; }
  // Starts the poll (or, switched off, marks the network available); returns at once.
  static void CheckConnection();
  // Asks the running poll to stop after its current probe and wait; the next CheckConnection starts
  // a new one.
  static void StopCheckConnection();

  // One probe: false after 1000 ms when the platform reports no network, else the HEAD request's.
  static engine::Task<bool> IsSuccessNetwork();
  // One HEAD request (5 s time-out, redirects not followed): true only for an answer with status 200.
  static engine::Task<bool> CheckInternetConnection();

  // As at process start (tests).
  static void Reset();

 private:
  static engine::Task<void> Poll(engine::CancellationToken stop);
};

}  // namespace Quelvar::Core
