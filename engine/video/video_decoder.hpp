#pragma once
// Reads the first video stream of a local file (any container and codec the FFmpeg libraries know,
// H.264 in MP4 for the game's creatives) and converts each picture to RGBA, one after the other.
// Synchronous and single-threaded: the player runs it on its decoding thread, the benchmark directly.
// Owned by whoever opened it; audio and other streams are skipped.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/video/video_frame.hpp"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

class VideoDecoder {
 public:
  // Pictures above this size on either side are refused: a file that claims more is broken or hostile.
  static constexpr int kMaxSide = 4096;

  enum class Result { Frame, End, Error };

  // nullptr with `error` (naming the file and the reason) when the file is missing, not a video, or
  // holds no stream that can be decoded.
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& path, std::string* error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int Width() const;
  int Height() const;

  // The next picture in display order into `frame` (its image's memory is reused when the size fits);
  // End after the last one; Error (with `error`) when the file breaks off or cannot be decoded.
  Result Next(VideoFrame& frame, std::string* error);
  // Back to the first picture.
  bool Rewind(std::string* error);

 private:
  VideoDecoder() = default;
  std::string Fail(const std::string& what, int code) const;

  std::string name_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  double timeBase_ = 0.0;
  double frameDuration_ = 0.0;
  long long startPts_ = 0;
  double lastTime_ = -1.0;
};

}  // namespace engine
