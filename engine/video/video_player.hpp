#pragma once
// Plays a video file on its object: play, stop, looping, the end-of-video and error events, and the
// current picture in a texture that any image or sprite can show. The file is decoded on a thread of
// its own, a few pictures ahead; the clock is the engine's (scaled game time), so a run that steps
// frames shows the same picture in the same frame every time. Owned by its object; main thread only.
//
// Timing: the frame in which the player first updates after Play shows the clip's first picture at
// time 0; each later frame adds its delta time and shows the last picture whose time has come. When
// that picture has not been decoded yet the frame waits for it (the decoding thread normally keeps
// several pictures ready), so a slow machine shows the same sequence, only later. At the clip's end
// the end event fires; a looping player then goes on from the start with the time left over, any
// other stops with its last picture on the texture.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/render/texture.hpp"
#include "engine/video/video_decode_thread.hpp"

namespace engine {

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // The local file to play (a path). Changing it stops what plays.
  const std::string& Source() const { return source_; }
  void SetSource(std::string path);
  bool IsLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }

  // Starts the clip from its start; nothing when it already plays. A disabled player (or one whose
  // object is inactive) does not play: a warning says so. A missing or broken file is reported through
  // the error event (and the log) in the first frame that plays.
  void Play();
  // Stops and goes back to the start; the texture keeps the last picture shown.
  void Stop();
  bool IsPlaying() const { return decoder_ != nullptr; }

  // Seconds into the clip of the current frame, and the number of the picture shown (from 0 at each
  // start of the clip; -1 before the first).
  double PlaybackTime() const { return time_; }
  int Frame() const { return frame_; }
  // The picture shown: the video's size once its first picture is there, empty before.
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

  // Raised each time the clip reaches its end (at every loop of a looping player).
  Event<VideoPlayer*> EndReached;
  // Raised with the reason (naming the file) when the file cannot be played; playing stops.
  Event<VideoPlayer*, const std::string&> ErrorReceived;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Advance();
  void Show(std::optional<VideoDecodeThread::Item>& picture);
  void Fail(const std::string& message);

  std::string source_;
  bool looping_ = false;
  std::shared_ptr<Texture> texture_;
  std::unique_ptr<VideoDecodeThread> decoder_;
  unsigned session_ = 0;  // bumped by every start and stop, so a handler's Play or Stop is noticed
  bool started_ = false;  // the first frame of a play has been shown
  bool warnedLate_ = false;
  int framesThisRound_ = 0;
  double time_ = 0.0;
  int frame_ = -1;
};

}  // namespace engine
