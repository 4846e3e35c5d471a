// Pictures over HTTP into textures, against a real loopback server: PNG and JPEG decoded with their
// texels, and every way a picture fails (broken, not a picture, too large, an HTTP error); dropping a
// download aborts it.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/texture_download.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine_threads/support/loopback_server.hpp"

namespace {

using engine::HttpRequest;
using engine::RgbaImage;
using engine::TextureDownload;
using enginetest::LoopbackServer;
using enginetest::StepUntil;

// 3 x 2 texels: red, green, blue over white, half-transparent black, clear.
RgbaImage SmallPicture() {
  // Small enough for the 4 x 4 limit used by Download, and with width and height different, so
  // that swapped axes would show.
  RgbaImage image(3, 2);
  const std::uint8_t texels[6][4] = {{255, 0, 0, 255},   {0, 255, 0, 255}, {0, 0, 255, 255},
                                     {255, 255, 255, 255}, {0, 0, 0, 128},   {0, 0, 0, 0}};
  // Texels are listed row by row: index 4 goes to column 4 % 3 = 1 and row 4 / 3 = 1, the
  // half-transparent black one.
  for (int i = 0; i < 6; ++i) std::copy(texels[i], texels[i] + 4, image.At(i % 3, i / 3));
  return image;
}

// Copies by range and not as a C string, so the zero bytes of a binary picture survive.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Every channel is 200: a flat grey survives lossy compression almost unchanged, so a test can
// compare it within a small tolerance.
std::string Jpeg(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 200);
  std::string out;
  // stb may deliver the file in several pieces, so each is appended. It takes a plain function
  // pointer, so the lambda captures nothing and reaches the output through the context argument.
  stbi_write_jpg_to_func([](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                         &out, width, height, 3, rgb.data(), 90);
  return out;
}

// Each test gets a fresh server that offers good and damaged pictures, and a world whose client
// fetches them. The damaged ones are cut or altered from a valid PNG, so each fails at a different
// stage of reading.
class TextureDownloadTest : public ::testing::Test {
 protected:
  TextureDownloadTest() {
    const std::string png = AsText(engine::PngCodec::Encode(SmallPicture()));
    const std::string wide = AsText(engine::PngCodec::Encode(RgbaImage(8, 2)));
    auto serve = [&](const std::string& path, std::string bytes, std::string type) {
      // The handler keeps its own copies of the bytes and the type, since it is called long after
      // the constructor's locals are gone.
      server.Routes().Get(path, [bytes, type](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, type); });
    };
    serve("/small.png", png, "image/png");
    serve("/small.jpg", Jpeg(4, 3), "image/jpeg");
    serve("/broken.png", png.substr(0, png.size() / 2), "image/png");
    // 33 bytes are the 8-byte PNG signature and the complete 25-byte header chunk, so the size can
    // be read but there is no image data.
    serve("/header-only.png", png.substr(0, 33), "image/png");
    serve("/text.png", "<html>not a picture</html>", "text/html");
    // The end chunk replaced by the head of a chunk claiming 1.7 GB.
    serve("/runaway.png", png.substr(0, png.size() - 12) + std::string("\x69\0\0\0IDAT\1\2\3\4", 12), "image/png");
    // Only the width of 8 breaks the 4 x 4 limit; the height of 2 is within it.
    serve("/wide.png", wide, "image/png");
    server.Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      server.Stalled().Wait();
      res.set_content("late", "text/plain");
    });
    server.Start();
  }

  // Starts a download limited to 4 x 4 texels and steps the world until it is done. A wait that
  // runs out is reported with the path, and the unfinished download is still returned.
  std::shared_ptr<TextureDownload> Download(const std::string& path) {
    auto download = TextureDownload::Start(Client(), HttpRequest::Get(server.Url(path)), 4, 4);
    EXPECT_TRUE(StepUntil(world, Client(), [&] { return download->IsDone(); })) << path;
    return download;
  }
  engine::HttpClient& Client() { return engine::HttpClient::Of(world); }

  // Declared before the world and so destroyed after it: the client is gone before the server
  // stops.
  LoopbackServer server;
  engine::World world;
};

TEST_F(TextureDownloadTest, APngBecomesATextureWithItsTexels) {
  auto download = Download("/small.png");
  ASSERT_TRUE(download->Succeeded()) << download->ErrorText();
  const auto& texture = download->GetTexture();
  ASSERT_EQ(texture->Width(), 3);
  ASSERT_EQ(texture->Height(), 2);
  RgbaImage expected = SmallPicture();
  // PNG is lossless, so the texels must match exactly, including the alpha of 128 and 0.
  EXPECT_EQ(texture->Image().pixels, expected.pixels);
  EXPECT_TRUE(download->ErrorText().empty());
}

TEST_F(TextureDownloadTest, AJpegBecomesATexture) {
  auto download = Download("/small.jpg");
  ASSERT_TRUE(download->Succeeded()) << download->ErrorText();
  EXPECT_EQ(download->GetTexture()->Width(), 4);
  EXPECT_EQ(download->GetTexture()->Height(), 3);
  // Green may be off by up to 4 because JPEG is lossy. Alpha must be exactly 255, as JPEG stores
  // none and the decoder has to fill it in.
  EXPECT_NEAR(download->GetTexture()->Image().At(2, 1)[1], 200, 4);
  EXPECT_EQ(download->GetTexture()->Image().At(2, 1)[3], 255);
}

TEST_F(TextureDownloadTest, WhatIsNotAGoodPictureOfTheAllowedSizeGivesNoTexture) {
  struct Case {
    std::string path;
    std::string error;
  };
  // Each text is only a part of the expected message. No route exists for /missing.png, so the
  // server's own 404 gives the last case.
  for (const Case& c : std::vector<Case>{{"/broken.png", "broken PNG picture"},
                                         {"/header-only.png", "broken PNG picture"},
                                         {"/text.png", "not a PNG or JPEG picture"},
                                         {"/runaway.png", "broken PNG picture: a chunk runs past the end of the file"},
                                         {"/wide.png", "PNG picture of 8x2 is larger than the limit of 4x4"},
                                         {"/missing.png", "HTTP status 404"}}) {
    SCOPED_TRACE(c.path);
    auto download = Download(c.path);
    EXPECT_FALSE(download->Succeeded());
    EXPECT_EQ(download->GetTexture(), nullptr);
    EXPECT_NE(download->ErrorText().find(c.error), std::string::npos) << download->ErrorText();
  }
}

TEST_F(TextureDownloadTest, CompletionReachesTheEventAndTheTask) {
  auto download = TextureDownload::Start(Client(), HttpRequest::Get(server.Url("/small.png")));
  int events = 0;
  // Completion needs a frame, so a handler added after Start is still in time.
  download->Completed.Add([&](TextureDownload*) { ++events; });
  std::shared_ptr<engine::Texture> fromTask;
  auto wait = [&]() -> engine::Task<void> { fromTask = co_await download->AsTask(); };  // outlives its task
  engine::Task<void> waiter = wait();
  ASSERT_TRUE(StepUntil(world, Client(), [&] { return download->IsDone(); }));
  EXPECT_EQ(events, 1);
  // The task and the download share one texture; the pointers are equal, not just the texels.
  EXPECT_EQ(fromTask, download->GetTexture());
  EXPECT_NE(fromTask, nullptr);
}

TEST_F(TextureDownloadTest, DroppingADownloadAbortsItsRequest) {
  {
    auto download = TextureDownload::Start(Client(), HttpRequest::Get(server.Url("/stall")));
    world.StepFrames(2, 1.0f / 60.0f);
    // Shows that the request is really running, without which the zero after the scope would prove
    // nothing.
    EXPECT_EQ(Client().PendingCount(), 1);
  }
  // Releasing the last reference is enough: the request leaves the client at once, with no frame
  // in between.
  EXPECT_EQ(Client().PendingCount(), 0);
  // The worker lets go of the transfer too: the mailbox gets its aborted answer.
  EXPECT_TRUE(Client().WaitForWorker(std::chrono::seconds(20)));
}

}  // namespace
