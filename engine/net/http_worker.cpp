/*
 * Runs HTTP transfers on one thread through libcurl's multi interface. Callers on other threads
 * leave starts, aborts and the stop flag in an inbox under the mutex and wake the thread. Run
 * swaps the inbox out, starts and aborts transfers, lets libcurl work, and passes each ended
 * request to finished_ from its own thread. The running transfers belong to that thread alone and
 * need no lock.
 */
#include "engine/net/http_worker.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/net/url.hpp"

namespace engine {

namespace {

// libcurl's global set-up must come before its other calls; the once flag lets several workers be
// made without repeating it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A line break inside a header would end its line and turn the rest into a further header.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string SecondsText(double seconds) { return fmt::format("{:g} s", seconds); }

}  // namespace

// One request while it runs; worker thread only.
struct HttpWorker::Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // Reaches the response only when the transfer succeeds, so a partial body is dropped.
  std::string received;
  // Tells Outcome that a write error was OnBody's own stop.
  bool tooLarge = false;
  // libcurl writes here during the transfer. Like the request's body, it must keep its address,
  // which is why a Transfer lives on the heap and is not moved.
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle points to the header list, so it is freed first. Either may be null when
  // Configure gave up early.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::int64_t cap = t->request.maxBytes;
    // Counted before appending, so the stored body stays within the cap: with a cap of 10 and 8
    // bytes held, 2 more are taken, but a block of 3 is refused whole. This also covers answers
    // that announce no length.
    if (cap > 0 && static_cast<std::int64_t>(t->received.size() + bytes) > cap) {
      t->tooLarge = true;
      return 0;  // anything but `bytes` stops the transfer with a write error
    }
    t->received.append(data, bytes);
    return bytes;
  }

  // Sets the easy handle up; false when libcurl refuses an option (then `why` says which).
  bool Configure(const HttpWorkerSettings& settings, std::string& why) {
    easy = curl_easy_init();
    if (!easy) {
      why = "libcurl could not make a transfer";
      return false;
    }
    const HttpRequest& r = request;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
      // curl_easy_setopt is variadic and converts nothing, so each value must already have the
      // type libcurl reads: a long (hence 1L), a curl_off_t or a pointer. One refusal is
      // remembered while the other options are still set.
      if (curl_easy_setopt(easy, option, value) != CURLE_OK) ok = false;
    };
    set(CURLOPT_URL, r.url.c_str());
    // Redirects too may only lead to http and https.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) set(CURLOPT_CAINFO, settings.caFile.c_str());
    // Very short times are raised to 1 ms, since 0 means no time-out to libcurl: 0.0002 s is 0.2
    // ms, rounds to 0 and becomes 1. The upper bound of 2.0e9 fits a 32-bit long.
    if (r.timeoutSeconds > 0.0) {
      // At most about 23 days: libcurl takes a long of milliseconds.
      double ms = std::min(r.timeoutSeconds * 1000.0, 2.0e9);
      set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(std::llround(ms))));
    }
    set(CURLOPT_FOLLOWLOCATION, r.redirectLimit > 0 ? 1L : 0L);
    if (r.redirectLimit > 0) set(CURLOPT_MAXREDIRS, static_cast<long>(r.redirectLimit));
    // A HEAD answer announces the length of a body it does not send: no cap applies to it.
    if (r.maxBytes > 0 && r.method != HttpMethod::Head) {
      set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    }
    switch (r.method) {
      case HttpMethod::Get: set(CURLOPT_HTTPGET, 1L); break;
      case HttpMethod::Head: set(CURLOPT_NOBODY, 1L); break;
      // libcurl keeps the body's pointer without copying, so it must point into this Transfer's
      // own request. The explicit size lets the body hold zero bytes.
      case HttpMethod::Post:
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        set(CURLOPT_POSTFIELDS, r.body.c_str());
        break;
    }
    std::vector<std::string> lines;
    if (r.method == HttpMethod::Post) {
      lines.push_back("Content-Type: " + (r.contentType.empty() ? std::string("application/octet-stream") : r.contentType));
      lines.emplace_back("Expect:");  // no 100-continue round trip before larger bodies
    }
    for (const auto& [name, value] : r.headers) {
      if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
        Log::Warning("HTTP: a request header with an empty name or a line break was left out");
        continue;
      }
      lines.push_back(name + ": " + value);
    }
    for (const std::string& line : lines) {
      // The text is copied into the list. On failure the old list is still valid and stays in
      // headers for the destructor to free.
      curl_slist* next = curl_slist_append(headers, line.c_str());
      if (!next) {
        ok = false;
        break;
      }
      headers = next;
    }
    if (headers) set(CURLOPT_HTTPHEADER, headers);
    if (!ok) why = "libcurl refused the request's settings";
    return ok;
  }

  HttpResponse Outcome(CURLcode code) {
    HttpResponse out;
    out.url = request.url;
    long status = 0;
    // Read for every result but stored only on CURLE_OK, so a transfer that fails after a status
    // line still reports status 0.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    long redirects = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    out.redirects = static_cast<int>(redirects);
    switch (code) {
      case CURLE_OK:
        out.status = status;
        out.body = std::move(received);
        {
          curl_off_t announced = -1;
          // libcurl gives -1 for an unknown length, which leaves the field at its own -1.
          if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0) {
            out.announcedLength = static_cast<std::int64_t>(announced);
          }
        }
        // The body has been moved in already, so a 404 keeps its page along with the error.
        if (status >= 400) {
          out.error = HttpError::ProtocolError;
          out.errorText = fmt::format("HTTP status {}", status);
        }
        return out;
      case CURLE_OPERATION_TIMEDOUT:
        out.error = HttpError::Timeout;
        out.errorText = "Timed out after " + SecondsText(request.timeoutSeconds);
        break;
      case CURLE_FILESIZE_EXCEEDED:
        out.error = HttpError::TooLarge;
        out.errorText = fmt::format("The answer announces more than the limit of {} bytes", request.maxBytes);
        break;
      case CURLE_TOO_MANY_REDIRECTS:
        out.error = HttpError::TooManyRedirects;
        out.errorText = fmt::format("More than {} redirects", request.redirectLimit);
        break;
      // Run refuses other schemes before a transfer exists, which leaves redirects as the way
      // here.
      case CURLE_UNSUPPORTED_PROTOCOL:
        out.error = HttpError::UnsupportedUrl;
        out.errorText = "A redirect led to an address that is not http or https";
        break;
      case CURLE_URL_MALFORMAT:
        out.error = HttpError::UnsupportedUrl;
        out.errorText = "The address is malformed";
        break;
      default:
        if (code == CURLE_WRITE_ERROR && tooLarge) {
          out.error = HttpError::TooLarge;
          out.errorText = fmt::format("The answer is larger than the limit of {} bytes", request.maxBytes);
        } else {
          out.error = HttpError::ConnectionError;
          // The buffer holds the more precise text, but libcurl does not fill it for every error.
          out.errorText = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
        }
        break;
    }
    return out;
  }
};

HttpWorker::HttpWorker(HttpWorkerSettings settings, Finished finished)
    : settings_(std::move(settings)), finished_(std::move(finished)) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) {
    Log::Error("HTTP: libcurl could not start; every request will fail");
    return;
  }
  // Started last, because Run reads the settings, the sink and the multi handle.
  thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  {
    // The order matters: Run sees the flag, ends what is left as Aborted and returns; only after
    // the join may the multi handle it was using be cleaned up.
    std::lock_guard lock(mutex_);
    inbox_.stop = true;
  }
  Wake();
  if (thread_.joinable()) thread_.join();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Start(std::uint64_t id, HttpRequest request) {
  if (!multi_) {
    // No worker runs: the request ends here, on the calling thread.
    HttpResponse response;
    response.url = request.url;
    response.error = HttpError::ConnectionError;
    response.errorText = "libcurl could not start";
    if (request.onWorkerComplete) request.onWorkerComplete(response);
    finished_(id, std::move(response));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    inbox_.started.emplace_back(id, std::move(request));
  }
  Wake();
}

void HttpWorker::Abort(std::uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    // An id that has already ended may be put here; abortOne ignores it.
    inbox_.aborted.push_back(id);
  }
  Wake();
}

void HttpWorker::AbortAll() {
  {
    std::lock_guard lock(mutex_);
    inbox_.abortAll = true;
  }
  Wake();
}

void HttpWorker::Wake() {
  // The one multi call libcurl allows from another thread during a poll. If the worker is not
  // polling, its next poll returns at once, so the wake is not lost.
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;

  // Ends a request: first its own callback, then the sink. The catches keep an exception from
  // leaving the thread function, which would terminate the program.
  auto finish = [&](std::uint64_t id, const HttpRequest& request, HttpResponse response) {
    if (request.onWorkerComplete) {
      try {
        request.onWorkerComplete(response);
      } catch (const std::exception& e) {
        Log::Error(std::string("HTTP: exception in a worker-side completion: ") + e.what());
      } catch (...) {
        Log::Error("HTTP: exception in a worker-side completion: unknown exception");
      }
    }
    finished_(id, std::move(response));
  };
  // For requests that never entered running; those that did go through end.
  auto fail = [&](std::uint64_t id, const HttpRequest& request, HttpError error, std::string text) {
    HttpResponse response;
    response.url = request.url;
    response.error = error;
    response.errorText = std::move(text);
    finish(id, request, std::move(response));
  };
  auto end = [&](std::uint64_t id, HttpResponse response) {
    // The id must be in running, as the iterator is used unchecked. The local pointer keeps the
    // request alive until finish returns, and the handle leaves the multi before the Transfer
    // frees it.
    auto it = running.find(id);
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    finish(id, t->request, std::move(response));
  };
  auto abortOne = [&](std::uint64_t id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    HttpResponse response;
    response.url = it->second->request.url;
    response.error = HttpError::Aborted;
    response.errorText = "Aborted";
    end(id, std::move(response));
  };

  for (;;) {
    Inbox inbox;
    {
      std::lock_guard lock(mutex_);
      // The fresh Inbox put in its place also clears the flags, and the lock is free again before
      // any transfer work or callback.
      std::swap(inbox, inbox_);
    }
    // Starts come before aborts, so a request started and aborted in the same round is found by
    // abortOne and ends before curl_multi_perform has run it.
    for (auto& [id, request] : inbox.started) {
      // Requests that arrive together with the stop still get an answer.
      if (inbox.stop) {
        fail(id, request, HttpError::Aborted, "Aborted");
        continue;
      }
      if (!Url::IsHttp(request.url)) {
        fail(id, request, HttpError::UnsupportedUrl, "Only http and https addresses are fetched");
        continue;
      }
      auto t = std::make_unique<Transfer>();
      t->id = id;
      // From here on the request is in the Transfer, so the failure below reads t->request.
      t->request = std::move(request);
      std::string why;
      if (!t->Configure(settings_, why) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        // The text is empty when Configure succeeded but the multi handle refused the transfer.
        fail(id, t->request, HttpError::ConnectionError, why.empty() ? "libcurl refused the request" : why);
        continue;
      }
      running.emplace(id, std::move(t));
    }
    for (std::uint64_t id : inbox.aborted) abortOne(id);
    if (inbox.abortAll || inbox.stop) {
      // Ids are copied because abortOne erases from running.
      std::vector<std::uint64_t> ids;
      for (auto& [id, t] : running) ids.push_back(id);
      std::sort(ids.begin(), ids.end());  // in the order they were started
      for (std::uint64_t id : ids) abortOne(id);
    }
    if (inbox.stop) break;

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      void* user = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
      auto* t = static_cast<Transfer*>(user);
      // Copied now: removing the handle in end invalidates the message. Outcome, being an
      // argument, also runs before end destroys the transfer.
      CURLcode code = message->data.result;
      end(t->id, t->Outcome(code));
    }
    // Sleeps until a socket is ready, libcurl's next time-out, or a Wake.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace engine
