/*
 * Runs a decoder on a worker thread and passes its results to one consumer through a mutex-guarded
 * queue. Run waits for room, decodes a picture and posts it; the consumer peeks and then takes,
 * which makes room again. One condition variable serves both sides, so posting, taking, restarting
 * and stopping all notify it and each waiter rechecks its own condition.
 */
#include "engine/video/video_decode_thread.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/video/video_decoder.hpp"

namespace engine {

// A limit below 1 becomes 1, because Run waits until the queue is shorter than the limit and at 0
// would never decode. thread_ is declared last in the class, so the mutex, queue and flags exist
// before Run uses them.
VideoDecodeThread::VideoDecodeThread(std::filesystem::path path, int ahead)
    : path_(std::move(path)), ahead_(ahead < 1 ? 1 : ahead), thread_([this] { Run(); }) {}

VideoDecodeThread::~VideoDecodeThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

const VideoDecodeThread::Item* VideoDecodeThread::Peek(double wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::duration<double>(wait), [&] { return !queue_.empty(); });
  // The pointer outlives the lock because push_back on a deque keeps references to its elements
  // valid; it holds until the next Take.
  return queue_.empty() ? nullptr : &queue_.front();
}

VideoDecodeThread::Item VideoDecodeThread::Take() {
  Item item;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return item;
    item = std::move(queue_.front());
    queue_.pop_front();
  }
  changed_.notify_all();
  return item;
}

void VideoDecodeThread::Restart() {
  {
    std::lock_guard lock(mutex_);
    restart_ = true;
  }
  changed_.notify_all();
}

void VideoDecodeThread::Post(Item item) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
  }
  changed_.notify_all();
}

void VideoDecodeThread::Run() {
  std::string error;
  auto postError = [&] {
    Item item;
    item.kind = Item::Kind::Error;
    item.error = error;
    Post(std::move(item));
  };
  std::unique_ptr<VideoDecoder> decoder = VideoDecoder::Open(path_, &error);
  if (!decoder) return postError();

  double endTime = 0.0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || static_cast<int>(queue_.size()) < ahead_; });
      if (stop_) return;
    }
    Item item;
    switch (decoder->Next(item.frame, &error)) {
      case VideoDecoder::Result::Frame:
        // Pictures at 0.00, 0.04 and 0.08 lasting 0.04 each give an end of 0.12.
        endTime = std::max(endTime, item.frame.time + item.frame.duration);
        Texture::BuildSamples(item.frame.image, item.samples);
        Post(std::move(item));
        break;
      case VideoDecoder::Result::Error:
        return postError();
      case VideoDecoder::Result::End: {
        item.kind = Item::Kind::End;
        item.endTime = endTime;
        Post(std::move(item));
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return stop_ || restart_; });
          if (stop_) return;
          // Cleared so that the next end waits for a new request.
          restart_ = false;
        }
        if (!decoder->Rewind(&error)) return postError();
        endTime = 0.0;
        break;
      }
    }
  }
}

}  // namespace engine
