/*
 * Turns each backend call into one entry of a bounded queue, with unused fields set to neutral
 * values. Record is the single way in, so the size limit holds for every kind of command.
 */
#include "engine/audio/recording_audio_backend.hpp"

#include "engine/audio/audio_clip.hpp"

namespace engine {

void RecordingAudioBackend::Record(AudioCommand command) {
  // At the limit the oldest entry makes room: the 4097th command pushes out the first.
  if (commands_.size() == kMaxCommands) commands_.pop_front();
  commands_.push_back(std::move(command));
}

void RecordingAudioBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  // Only the name is kept, so the log does not prolong the clip's life.
  Record({AudioCommand::Kind::Start, voice, clip ? clip->AssetName() : std::string(), gain, loop});
}

void RecordingAudioBackend::Stop(int voice) { Record({AudioCommand::Kind::Stop, voice, {}, 0.0f, false}); }

void RecordingAudioBackend::SetGain(int voice, float gain) { Record({AudioCommand::Kind::Gain, voice, {}, gain, false}); }

void RecordingAudioBackend::SetLoop(int voice, bool loop) { Record({AudioCommand::Kind::Loop, voice, {}, 0.0f, loop}); }

void RecordingAudioBackend::SetPaused(bool paused) {
  Record({paused ? AudioCommand::Kind::Pause : AudioCommand::Kind::Resume, 0, {}, 0.0f, false});
}

std::vector<std::string> RecordingAudioBackend::StartedClips() const {
  std::vector<std::string> names;
  for (const AudioCommand& c : commands_) {
    // A clip started twice is listed twice.
    if (c.kind == AudioCommand::Kind::Start) names.push_back(c.clip);
  }
  return names;
}

}  // namespace engine
