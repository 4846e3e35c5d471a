#pragma once
// Decodes one video file on a thread of its own, a few pictures ahead of the player that owns it.
// The thread opens the file, fills a small queue of pictures (each with the texture's sampling copy
// already made) and, at the end of the clip, posts the
// end and waits until it is told to start again or to stop. The owner (the video player, main
// thread) takes the results in order; destroying the object stops and joins the thread.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/render/texture.hpp"
#include "engine/video/video_frame.hpp"

namespace engine {

class VideoDecodeThread {
 public:
  struct Item {
    enum class Kind { Frame, End, Error };
    Kind kind = Kind::Frame;
    VideoFrame frame;   // Frame
    // Frame: the texture's sampling copy of the picture, made here so the main thread only swaps it in.
    Texture::Samples samples;
    double endTime = 0; // End: where the clip ends (the last picture's time plus its duration)
    std::string error;  // Error
  };

  // Starts decoding `path`, at most `ahead` pictures before the one the owner takes.
  VideoDecodeThread(std::filesystem::path path, int ahead);
  ~VideoDecodeThread();
  VideoDecodeThread(const VideoDecodeThread&) = delete;
  VideoDecodeThread& operator=(const VideoDecodeThread&) = delete;

  // The next result without taking it, waiting up to `wait` seconds for the thread to make it;
  // nullptr when it is still not there.
  const Item* Peek(double wait);
  // Takes the result Peek showed.
  Item Take();
  // After the end: decode the clip again from its start.
  void Restart();

 private:
  void Run();
  void Post(Item item);

  std::filesystem::path path_;
  int ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  bool stop_ = false;
  bool restart_ = false;
  std::thread thread_;
};

}  // namespace engine
