#include "framework/managers/network.hpp"

#include <exception>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/http_request.hpp"

namespace Quelvar::Core {

void Network::CheckConnection() {
  if (!m_needToCheckConnection) {
    IsNetworkAvailable = true;
    return;
  }
  if (m_cancellationTokenSource) return;
  m_cancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
  // Fire and forget: the poll runs on the frame loop until its own switch is stopped.
  Poll(m_cancellationTokenSource->Token()).Forget();
}

void Network::StopCheckConnection() {
  if (!m_cancellationTokenSource) return;
  m_cancellationTokenSource->Cancel();
  m_cancellationTokenSource.reset();
}

engine::Task<void> Network::Poll(engine::CancellationToken stop) {
  // Each poll tests its own switch, so an old poll that is still waiting when a new one starts ends
  // at its next test instead of running beside it.
  try {
    while (!stop.IsCancellationRequested()) {
      IsNetworkAvailable = co_await IsSuccessNetwork();
      co_await engine::Tasks::Delay(NextTimeNetworkCheckDelayMs);
    }
  } catch (const std::exception& e) {
    // The verdict keeps its last value; a stop and a new start begin a new poll.
    engine::Log::Error(std::string("Network: the connectivity poll ended: ") + e.what());
  }
}

engine::Task<bool> Network::IsSuccessNetwork() {
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    co_await engine::Tasks::Delay(NetworkNotReachableDelayMs);
    co_return false;
  }
  co_return co_await CheckInternetConnection();
}

engine::Task<bool> Network::CheckInternetConnection() {
  engine::HttpRequest request = engine::HttpRequest::Head(EchoServer, ProbeTimeoutSeconds);
  request.redirectLimit = 0;
  engine::HttpResponse response = co_await engine::HttpClient::Of(engine::World::Current()).SendAsync(std::move(request));
  co_return !response.IsConnectionError() && !response.IsProtocolError() && response.status == 200;
}

void Network::Reset() {
  if (m_cancellationTokenSource) m_cancellationTokenSource->Cancel();
  m_cancellationTokenSource.reset();
  IsNetworkAvailable = false;
  m_needToCheckConnection = false;
  EchoServer = "https://www.example.com/";
  ProbeTimeoutSeconds = 5.0;
}

}  // namespace Quelvar::Core
