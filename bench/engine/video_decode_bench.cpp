// Decoding and converting one 720x1280 video picture to RGBA, as the video player's decoding thread
// does for a promotion clip. The clip is written at start-up by the test clip's tool: 48 pictures at
// 30 a second of moving gradients and discs over a band of fine detail, at x264's default quality
// (about the size and bit rate of a phone-sized promotion video). Goal: under 8 ms a picture. Beside it,
// what a new picture costs the main thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/render/texture.hpp"
#include "engine/video/video_decoder.hpp"
#include "tools/test_clip/clip_writer.hpp"

namespace {

void PaintBusy(int index, std::uint8_t* rgb, int stride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = rgb + y * stride;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = row + x * 3;
      p[0] = static_cast<std::uint8_t>((x + 4 * index) * 255 / (width + 200));
      p[1] = static_cast<std::uint8_t>((y + 6 * index) * 255 / (height + 300));
      p[2] = static_cast<std::uint8_t>(128 + 100 * std::sin((x + y + 8 * index) * 0.01));
      if (y > height / 3 && y < height / 3 + 160) {
        unsigned h = static_cast<unsigned>((x + 2 * index) * 73856093u) ^ static_cast<unsigned>(y * 19349663u);
        p[0] = static_cast<std::uint8_t>((p[0] + (h >> 27)) & 0xFF);
        p[1] = static_cast<std::uint8_t>((p[1] + ((h >> 22) & 31)) & 0xFF);
      }
    }
  }
  for (int d = 0; d < 20; ++d) {
    const double cx = std::fmod(d * 97.0 + index * (3 + d % 5), width), cy = std::fmod(d * 211.0 + index * (2 + d % 3), height);
    const int r = 30 + d * 3;
    for (int y = std::max(0, int(cy) - r); y < std::min(height, int(cy) + r); ++y) {
      for (int x = std::max(0, int(cx) - r); x < std::min(width, int(cx) + r); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
        std::uint8_t* p = rgb + y * stride + x * 3;
        p[0] = static_cast<std::uint8_t>(40 * d);
        p[1] = static_cast<std::uint8_t>(255 - 11 * d);
        p[2] = static_cast<std::uint8_t>(90 + 7 * d);
      }
    }
  }
}

// The clip's file, removed when the program ends.
struct TempClip {
  std::filesystem::path path;
  ~TempClip() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

const std::filesystem::path& Clip() {
  static const TempClip clip{[] {
    auto p = std::filesystem::temp_directory_path() / ("video-bench-" + std::to_string(::getpid()) + ".mp4");
    tools::ClipSpec spec;
    spec.width = 720;
    spec.height = 1280;
    spec.framesPerSecond = 30;
    spec.frames = 48;
    spec.crf = 23;
    std::string error;
    if (!tools::ClipWriter::WriteMp4(p, spec, [&](int i, std::uint8_t* rgb, int stride) { PaintBusy(i, rgb, stride, 720, 1280); },
                                     &error))
      std::fprintf(stderr, "%s\n", error.c_str());
    return p;
  }()};
  return clip.path;
}

void BM_VideoDecodeAndConvert720x1280(benchmark::State& state) {
  std::string error;
  auto decoder = engine::VideoDecoder::Open(Clip(), &error);
  if (!decoder) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::VideoFrame frame;
  for (auto _ : state) {
    auto result = decoder->Next(frame, &error);
    if (result == engine::VideoDecoder::Result::End) {
      state.PauseTiming();
      decoder->Rewind(&error);
      state.ResumeTiming();
      result = decoder->Next(frame, &error);
    }
    if (result != engine::VideoDecoder::Result::Frame) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(frame.image.pixels.data());
  }
  state.counters["bytes_per_picture"] =
      static_cast<double>(std::filesystem::file_size(Clip())) / 48.0;
}
BENCHMARK(BM_VideoDecodeAndConvert720x1280)->Unit(benchmark::kMillisecond);

// The rest of the decoding thread's work on a picture: the texture's sampling copy (premultiplied,
// bordered, in column pairs).
void BM_VideoPictureSamples720x1280(benchmark::State& state) {
  std::string error;
  auto decoder = engine::VideoDecoder::Open(Clip(), &error);
  engine::VideoFrame frame;
  if (!decoder || decoder->Next(frame, &error) != engine::VideoDecoder::Result::Frame) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Texture::Samples samples;
  for (auto _ : state) {
    engine::Texture::BuildSamples(frame.image, samples);
    benchmark::DoNotOptimize(samples.texels.data());
  }
}
BENCHMARK(BM_VideoPictureSamples720x1280)->Unit(benchmark::kMillisecond);

// The main thread's share of a new picture: swapping picture and sampling copy into the player's
// texture, and the first draw's look at the texture (its samples and the visible bounds of the whole
// picture).
void BM_VideoPictureIntoTexture720x1280(benchmark::State& state) {
  std::string error;
  auto decoder = engine::VideoDecoder::Open(Clip(), &error);
  engine::VideoFrame frame;
  if (!decoder || decoder->Next(frame, &error) != engine::VideoDecoder::Result::Frame) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Texture::Samples samples;
  engine::Texture::BuildSamples(frame.image, samples);
  engine::Texture texture;
  const engine::Rect whole(0, 0, static_cast<float>(frame.image.width), static_cast<float>(frame.image.height));
  for (auto _ : state) {
    state.PauseTiming();
    engine::RgbaImage picture = frame.image;
    engine::Texture::Samples copy = samples;
    state.ResumeTiming();
    texture.SetImage(std::move(picture), std::move(copy));
    benchmark::DoNotOptimize(texture.GetSamples().texels.data());
    benchmark::DoNotOptimize(texture.VisibleBoundsOf(whole).empty);
  }
}
BENCHMARK(BM_VideoPictureIntoTexture720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
