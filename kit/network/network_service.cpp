/*
 * Turns engine HTTP requests into one callback plus a task. The public calls differ only in the
 * request they build and in how they adapt the body for their caller; Run applies the limits and
 * sends, and Finish sorts the outcome into a body or an error text and calls back. The task
 * completes after the callback, so whoever awaits it can rely on what the callback stored.
 * Addresses pass through MaskedUrl before they are logged.
 */
#include "kit/network/network_service.hpp"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {

// The body is handed over by reference: a megabyte creative is copied once, into the caller's bytes.
using Deliver = std::function<void(const std::string& body, const std::string& error, std::int64_t announced)>;

// Query keys whose values identify the device; never written to a log line.
constexpr const char* kMaskedKeys[] = {"idfa", "device_id"};

// Delivers exactly one of two outcomes: the body with an empty error, or an error with an empty
// body and an announced length of -1.
void Finish(const char* method, const std::string& url, const engine::HttpResponse& response, const Deliver& deliver) {
  // A named constant rather than a temporary: both arms of the conditional below are then const
  // lvalues, so choosing the body makes no copy of it.
  static const std::string kNoBody;
  std::string error;
  if (response.Succeeded()) {
    // The body goes to the callback as it stands.
  } else if (response.error == engine::HttpError::None || response.error == engine::HttpError::ProtocolError) {
    // The server answered, but not with success: a 404 gives "Request failed. Error status code:
    // 404." This case is passed to the caller without a log line.
    error = fmt::format("Request failed. Error status code: {0}.", response.status);
  } else {
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of this block.
    const std::string& message = response.errorText.empty() ? std::string(engine::HttpErrorName(response.error))
                                                            : response.errorText;
    error = fmt::format("NetworkService {0} method exception: {1}.", method, message);
    YorvoKitDebug::LogError(fmt::format("{0} {1} message: + {2}, stacktrace: {3}, url: {4}", NetworkService::kTag,
                                        method, message, QVUtils::StackTrace(nullptr),
                                        NetworkService::MaskedUrl(url)));
  }
  try {
    deliver(error.empty() ? response.body : kNoBody, error, error.empty() ? response.announcedLength : -1);
  } catch (...) {
    // A throwing callback must not keep the task from completing.
    QVUtils::HandleError(fmt::format("{0} {1} callback exception: {2}", NetworkService::kTag, method,
                                     QVUtils::ExceptionMessage(std::current_exception())));
  }
}

engine::Task<void> Run(const char* method, engine::HttpRequest request, const NetworkService::Limits& limits,
                       Deliver deliver) {
  request.redirectLimit = limits.redirectLimit;
  request.maxBytes = limits.maxBytes;
  engine::TaskCompletionSource<void> done;
  engine::Task<void> task = done.GetTask();
  // Copied now because the request is moved into Send below, while Finish still needs the address
  // for its log line.
  std::string url = request.url;
  auto complete = [method, url, deliver = std::move(deliver), done](const engine::HttpResponse& response) mutable {
    Finish(method, url, response, deliver);
    // Set only after Finish has run the callback; Finish catches what the callback throws, so a
    // throwing callback doesn't leave the task pending.
    done.TrySetResult();
  };
  engine::World* world = engine::World::TryCurrent();
  // Without a world the request fails through the same path as a lost connection: the callback
  // runs at once with "no world to send from" in its error, and the returned task is already
  // complete.
  if (world == nullptr) {
    engine::HttpResponse none;
    none.error = engine::HttpError::ConnectionError;
    none.errorText = "no world to send from";
    complete(none);
    return task;
  }
  auto operation = engine::HttpClient::Of(*world).Send(std::move(request));
  // An operation may be done as soon as Send returns; its callback then runs before the caller
  // receives the task.
  if (operation->IsDone()) {
    complete(operation->Response());
  } else {
    operation->Completed.Add([complete](engine::HttpOperation* op) mutable { complete(op->Response()); });
  }
  return task;
}

}  // namespace

engine::NetworkReachability NetworkService::InternetReachability() {
  return engine::Application::InternetReachability();
}

engine::Task<void> NetworkService::GetAsString(const std::string& url, double timeoutSeconds, TextCallback callback,
                                               Limits limits) {
  return Run("GetAsString", engine::HttpRequest::Get(url, timeoutSeconds), limits,
             [callback = std::move(callback)](const std::string& body, const std::string& error, std::int64_t) {
               if (callback) callback(body, error);
             });
}

engine::Task<void> NetworkService::GetAsByteArray(const std::string& url, double timeoutSeconds,
                                                  BytesCallback callback, Limits limits) {
  return Run("GetAsByteArray", engine::HttpRequest::Get(url, timeoutSeconds), limits,
             [callback = std::move(callback)](const std::string& body, const std::string& error, std::int64_t) {
               if (callback) callback(std::vector<std::uint8_t>(body.begin(), body.end()), error);
             });
}

engine::Task<void> NetworkService::GetAsByteArrayWithLength(const std::string& url, double timeoutSeconds,
                                                            BytesLengthCallback callback, Limits limits) {
  return Run("GetAsByteArray", engine::HttpRequest::Get(url, timeoutSeconds), limits,
             [callback = std::move(callback)](const std::string& body, const std::string& error, std::int64_t announced) {
               // The vector is a temporary passed by value, so the callback can move the bytes
               // into its own storage.
               if (callback) callback(std::vector<std::uint8_t>(body.begin(), body.end()), error, announced);
             });
}

engine::Task<void> NetworkService::Post(const std::string& url, double timeoutSeconds, const std::string& json,
                                        TextCallback callback, Limits limits) {
  return Run("Post", engine::HttpRequest::PostJson(url, json, timeoutSeconds), limits,
             [callback = std::move(callback)](const std::string& body, const std::string& error, std::int64_t) {
               if (callback) callback(body, error);
             });
}

// Rebuilds the query pair by pair, leaving order and other pairs unchanged: "a?idfa=1&x=2" becomes
// "a?idfa=***&x=2". An address without a query comes back as it is.
std::string NetworkService::MaskedUrl(const std::string& url) {
  auto query = url.find('?');
  if (query == std::string::npos) return url;
  std::string out = url.substr(0, query + 1);
  std::size_t start = query + 1;
  while (start <= url.size()) {
    std::size_t end = url.find('&', start);
    if (end == std::string::npos) end = url.size();
    std::string pair = url.substr(start, end - start);
    // With no '=' in the pair, find gives npos and the whole pair becomes the key; having no value
    // to hide, it is then copied unchanged.
    std::string key = pair.substr(0, pair.find('='));
    bool masked = false;
    for (const char* k : kMaskedKeys) masked = masked || key == k;
    out += masked && pair.find('=') != std::string::npos ? key + "=***" : pair;
    if (end == url.size()) break;
    out += '&';
    start = end + 1;
  }
  return out;
}

}  // namespace YorvoKitInternal
