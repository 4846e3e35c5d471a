#pragma once
// Plays sounds on its object: its own clip (play, stop, loop) and any number of one-shots at once,
// under one volume and mute switch. An object may carry several sources. A source stops its sounds
// when it is disabled or destroyed. Owned by its object.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // Takes effect at the next Play; a clip that plays goes on.
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }

  // Volume in [0, 1] of everything the source plays.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // A muted source plays on silently (its sounds keep their time and end as usual).
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Plays the clip from its start (again, when it plays). Without a clip: a warning, nothing plays.
  void Play();
  // Plays `clip` once, beside whatever plays, at volume x volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void Stop();
  // The clip or a one-shot still plays (a global pause does not end them).
  bool IsPlaying() const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    int voice;
    float scale;
  };
  float Gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void RefreshGains();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool loop_ = false;
  bool playOnAwake_ = false;

  int voice_ = 0;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
