#pragma once
// A picture fetched over HTTP into an engine texture: a GET, then the PNG or JPEG decoded on the
// network worker thread (refused above a size cap before any texel is decoded), and the texture made
// on the main thread when the request completes. Shared by whoever waits for it; dropping the last
// reference before it is done aborts the request. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/net/http_request.hpp"
#include "engine/net/http_response.hpp"
#include "engine/render/rgba_image.hpp"

namespace engine {

class HttpClient;
class HttpOperation;
class Texture;

class TextureDownload {
  struct Key {  // private: only Start makes downloads
    explicit Key() = default;
  };

 public:
  static constexpr int kDefaultMaxSide = 4096;

  // Sends `request` as a GET (its method and worker-side callback are replaced). A picture wider than
  // `maxWidth` or higher than `maxHeight` texels is refused.
  static std::shared_ptr<TextureDownload> Start(HttpClient& client, HttpRequest request,
                                                int maxWidth = kDefaultMaxSide, int maxHeight = kDefaultMaxSide);
  explicit TextureDownload(Key) {}
  ~TextureDownload();
  TextureDownload(const TextureDownload&) = delete;
  TextureDownload& operator=(const TextureDownload&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // A texture was made.
  bool Succeeded() const { return texture_ != nullptr; }
  // The texture once done and decoded; nullptr otherwise.
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  // Empty on success; else why there is no texture (the HTTP failure, the status, or the decoder's
  // refusal).
  const std::string& ErrorText() const { return error_; }
  // The HTTP answer once done (its body is dropped after a successful decode).
  const HttpResponse& Response() const { return response_; }

  // Raised once, on the main thread, when done (successful or not).
  Event<TextureDownload*> Completed;
  // The texture, or nullptr on failure, when done.
  Task<std::shared_ptr<Texture>> AsTask() const { return completion_.GetTask(); }

  // Unless done, ends now without a texture (as Aborted).
  void Abort();

  // Decodes a PNG or JPEG picture of at most maxWidth x maxHeight texels into RGBA; nullopt with
  // `error` set for anything else (another format, a broken file, a picture too large).
  static std::optional<RgbaImage> Decode(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight,
                                         std::string* error);

 private:
  struct Decoded;
  void Finish(const HttpResponse& response);

  std::string url_;
  std::shared_ptr<HttpOperation> operation_;
  std::shared_ptr<Decoded> decoded_;
  bool done_ = false;
  std::shared_ptr<Texture> texture_;
  std::string error_;
  HttpResponse response_;
  TaskCompletionSource<std::shared_ptr<Texture>> completion_;
};

}  // namespace engine
