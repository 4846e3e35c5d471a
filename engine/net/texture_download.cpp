/*
 * Start hangs two callbacks on one GET: the first decodes on the worker thread into a Decoded
 * block shared by both sides, the second calls Finish when the operation completes. Finish is the
 * one place where a download becomes done; it turns the answer into a texture or an error text,
 * then tells the listeners. Abort ends the operation and falls back to a made-up aborted answer if
 * that did not finish the download.
 */
#include "engine/net/texture_download.hpp"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "engine/net/http_client.hpp"
#include "engine/net/http_operation.hpp"
#include "engine/render/png_data_check.hpp"
#include "engine/render/texture.hpp"

namespace engine {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic) {
  if (bytes.size() < magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

// What the worker thread decoded. Written there before the answer is handed over (under the client's
// mailbox lock), read on the main thread after it was taken: the lock orders the two.
struct TextureDownload::Decoded {
  std::optional<RgbaImage> image;
  std::string error;
};

std::optional<RgbaImage> TextureDownload::Decode(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight,
                                                 std::string* error) {
  auto fail = [&](std::string text) -> std::optional<RgbaImage> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  // Only the two formats pictures come in: stb's other decoders are never handed remote bytes.
  bool png = StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  bool jpeg = StartsWith(bytes, {0xFF, 0xD8, 0xFF});
  if (!png && !jpeg) return fail(bytes.empty() ? "empty picture data" : "not a PNG or JPEG picture");
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("picture data too large");
  const char* kind = png ? "PNG" : "JPEG";
  int w = 0, h = 0, channels = 0;
  const int size = static_cast<int>(bytes.size());
  // Reads only the header, so the dimensions are known and checked before memory for the pixels is
  // allocated.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    const char* reason = stbi_failure_reason();
    return fail(fmt::format("broken {} picture: {}", kind, reason ? reason : "unreadable header"));
  }
  if (w <= 0 || h <= 0) return fail(fmt::format("broken {} picture: size {}x{}", kind, w, h));
  // A chunk that claims more bytes than the answer holds would be allocated at its claimed size.
  if (png) {
    if (std::optional<std::string> refusal = PngDataCheck::Refusal(bytes)) return fail(fmt::format("broken PNG picture: {}", *refusal));
  }
  // The decoded size depends on the dimensions, not on the file size: 4096x4096 texels take 64 MiB
  // as RGBA.
  if (w > maxWidth || h > maxHeight) {
    return fail(fmt::format("{} picture of {}x{} is larger than the limit of {}x{}", kind, w, h, maxWidth, maxHeight));
  }
  // The final 4 makes stb deliver RGBA whatever the file holds; `channels` still reports the
  // file's own count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    return fail(fmt::format("broken {} picture: {}", kind, reason ? reason : "unknown reason"));
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  // The cast comes first so that the whole product is computed as size_t; in int, 32768x32768x4
  // would overflow.
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

std::shared_ptr<TextureDownload> TextureDownload::Start(HttpClient& client, HttpRequest request, int maxWidth,
                                                        int maxHeight) {
  auto download = std::make_shared<TextureDownload>(Key());
  download->url_ = request.url;
  auto decoded = std::make_shared<Decoded>();
  download->decoded_ = decoded;
  request.method = HttpMethod::Get;
  // Captures the shared block and not the download, so the worker can finish decoding even when
  // the download is already gone.
  request.onWorkerComplete = [decoded, maxWidth, maxHeight](const HttpResponse& response) {
    if (!response.Succeeded()) return;
    decoded->image = Decode(response.Bytes(), maxWidth, maxHeight, &decoded->error);
  };
  download->operation_ = client.Send(std::move(request));
  // The download owns the operation, and the operation holds this handler. A strong pointer here
  // would close a cycle, and dropping the last outside reference would never reach the
  // destructor's abort.
  std::weak_ptr<TextureDownload> weak = download;
  download->operation_->Completed.Add([weak](HttpOperation* op) {
    // The locked pointer also keeps the download alive while Finish runs the listeners, should one
    // of them drop the last other reference.
    if (auto self = weak.lock()) self->Finish(op->Response());
  });
  return download;
}

TextureDownload::~TextureDownload() {
  // The handler's weak pointer has expired by now, so this abort does not lead back into Finish.
  if (!done_ && operation_) operation_->Abort();
}

void TextureDownload::Abort() {
  if (done_) return;
  if (operation_) operation_->Abort();  // completes the operation, which finishes this
  // Checked again because the abort above may already have run Finish through the completion
  // handler.
  if (!done_) {
    HttpResponse aborted;
    aborted.url = url_;
    aborted.error = HttpError::Aborted;
    aborted.errorText = "Aborted";
    Finish(aborted);
  }
}

void TextureDownload::Finish(const HttpResponse& response) {
  if (done_) return;
  // Set before any listener runs, so an Abort called from one returns at once and nothing finishes
  // twice.
  done_ = true;
  response_ = response;
  if (response.IsTransportFailure() || response.IsProtocolError()) {
    error_ = response.errorText;
  } else if (!response.Succeeded()) {
    error_ = fmt::format("HTTP status {}", response.status);
  } else if (decoded_ && decoded_->image) {
    texture_ = std::make_shared<Texture>(std::move(*decoded_->image));
    response_.body.clear();
  } else {
    error_ = decoded_ && !decoded_->error.empty() ? decoded_->error : "the picture was not decoded";
  }
  decoded_.reset();
  Completed.Invoke(this);
  completion_.TrySetResult(texture_);
}

}  // namespace engine
