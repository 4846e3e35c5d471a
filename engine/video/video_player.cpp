#include "engine/video/video_player.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {
// Pictures decoded before the one on screen.
constexpr int kDecodeAhead = 3;
// How long one frame waits for a picture the decoding thread has not finished; only a stalled
// machine comes near it.
constexpr double kWaitSeconds = 5.0;
// Frame times add up in floating point; a picture due within this much of the clock is due.
constexpr double kEpsilon = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer() : texture_(std::make_shared<Texture>()) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetSource(std::string path) {
  if (path == source_) return;
  Stop();
  source_ = std::move(path);
}

void VideoPlayer::Play() {
  if (decoder_) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("Video " + source_ + ": cannot play while the player is disabled or its object inactive");
    return;
  }
  ++session_;
  decoder_ = std::make_unique<VideoDecodeThread>(source_, kDecodeAhead);
  started_ = false;
  warnedLate_ = false;
  framesThisRound_ = 0;
  time_ = 0.0;
  frame_ = -1;
}

void VideoPlayer::Stop() {
  ++session_;
  decoder_.reset();
  time_ = 0.0;
  frame_ = -1;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::LateUpdate() { Advance(); }

void VideoPlayer::Show(std::optional<VideoDecodeThread::Item>& picture) {
  if (!picture) return;
  texture_->SetImage(std::move(picture->frame.image), std::move(picture->samples));
  picture.reset();
}

void VideoPlayer::Fail(const std::string& message) {
  Stop();
  Log::Error(message);
  ErrorReceived.Invoke(this, message);
}

void VideoPlayer::Advance() {
  if (!decoder_) return;
  if (started_) time_ += Time::DeltaTime();
  started_ = true;
  const unsigned session = session_;
  std::optional<VideoDecodeThread::Item> due;
  using Kind = VideoDecodeThread::Item::Kind;
  for (;;) {
    const VideoDecodeThread::Item* next = decoder_->Peek(kWaitSeconds);
    if (!next) {
      if (!warnedLate_) Log::Warning("Video " + source_ + ": decoding falls behind; the picture waits");
      warnedLate_ = true;
      break;
    }
    if (next->kind == Kind::Error) {
      std::string message = decoder_->Take().error;
      Show(due);
      return Fail(message);
    }
    if (next->kind == Kind::Frame) {
      if (next->frame.time > time_ + kEpsilon) break;
      due = decoder_->Take();
      ++frame_;
      ++framesThisRound_;
      continue;
    }
    // The end of the clip: due once the clock has passed the last picture's time.
    if (framesThisRound_ == 0) {
      decoder_->Take();
      return Fail("Video " + source_ + ": holds no pictures");
    }
    const double end = next->endTime;
    if (time_ + kEpsilon < end) break;
    decoder_->Take();
    Show(due);
    EndReached.Invoke(this);
    if (session != session_) return;  // a handler stopped it or started something else
    if (!looping_) {
      // Stopped at the end: the last picture stays, and so do the time and its number.
      const double time = time_;
      const int frame = frame_;
      Stop();
      time_ = time;
      frame_ = frame;
      return;
    }
    time_ -= end;
    frame_ = -1;
    framesThisRound_ = 0;
    decoder_->Restart();
  }
  Show(due);
}

void VideoPlayer::VisitFields(FieldVisitor& v) {
  v.Field("source", source_);
  v.Field("isLooping", looping_);
}

}  // namespace engine
