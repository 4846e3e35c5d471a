#pragma once
// One sound: a clip and the volume it is played at (one-shot volume scale). A data asset.

#include <memory>

#include "engine/assets/data_asset.hpp"
#include "engine/audio/audio_clip.hpp"

namespace Data::Sound {

class SoundConfig : public engine::DataAsset {
 public:
  const std::shared_ptr<engine::AudioClip>& AudioClip() const { return _audioClip; }
  float Volume() const { return _volume; }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_audioClip", _audioClip);
    v.Field("_volume", _volume);
  }

  std::shared_ptr<engine::AudioClip> _audioClip;
  float _volume = 1.0f;
};

}  // namespace Data::Sound
