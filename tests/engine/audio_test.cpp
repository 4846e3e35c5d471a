/*
 * Checks sound from WAV bytes to mixed output. The decoding tests describe a file in a WavLayout,
 * turn it into bytes with Wav and compare the resulting clip, or the logged error, with known
 * values. The source tests share a fixture whose backend records commands, so a call on a source
 * is judged by the commands it leaves, and clips advance as the world is stepped. The mixer is
 * driven directly by asking it for frames, and with SDL2 present one more test plays a source
 * through the SDL backend.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

#if PUZZLE_HAS_SDL2
#include <cstdlib>

#include "engine/audio/sdl/sdl_audio_backend.hpp"
#endif

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// WAV numbers are little-endian, so the low byte goes first; bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Copies exactly four characters, so the tag must have that many; "fmt " needs its trailing space.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults give an 8000 Hz, 16-bit mono PCM file without samples, and a test changes just what
// it is about. Some tests fill this by position, so the order of the fields matters.
struct WavLayout {
  unsigned format = 1;  // 1 integer PCM, 3 float, 0xFFFE extensible
  unsigned channels = 1;
  std::uint32_t rate = 8000;
  unsigned bits = 16;
  std::vector<std::uint8_t> data;
  bool extraOddChunk = false;    // an odd-sized chunk before the data (padded)
  std::int64_t claimedSize = -1;  // data size written in the header, when not the real one
  bool dataFirst = false;
};

// Builds the format block first, since its size goes into the chunk header, then the chunks, and
// last the RIFF header, which needs the size of the whole body.
std::vector<std::uint8_t> Wav(const WavLayout& w) {
  std::vector<std::uint8_t> fmt;
  // Bytes in one frame across the channels: 16-bit stereo gives 2 * (16 / 8) = 4.
  unsigned block = w.channels * (w.bits / 8);
  Put16(fmt, w.format);
  Put16(fmt, w.channels);
  Put32(fmt, w.rate);
  Put32(fmt, w.rate * block);
  Put16(fmt, block);
  Put16(fmt, w.bits);
  if (w.format == 0xFFFE) {
    // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and a 16-byte
    // sub-format id, together 22.
    Put16(fmt, 22);
    Put16(fmt, w.bits);
    Put32(fmt, 0);
    Put16(fmt, 1);  // sub-format: integer PCM
    // Fills the sub-format id up to its 16 bytes after the two just written.
    for (int i = 0; i < 14; ++i) fmt.push_back(0);
  }
  std::vector<std::uint8_t> body;
  PutTag(body, "WAVE");
  // The two lambdas append to `body` when they are called, so the order of the calls below is the
  // order of the chunks in the file.
  auto fmtChunk = [&] {
    PutTag(body, "fmt ");
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
  };
  auto dataChunk = [&] {
    PutTag(body, "data");
    // Only the header takes the claimed size; the bytes written are the real ones, which is how a
    // file that was cut short is imitated.
    Put32(body, static_cast<std::uint32_t>(w.claimedSize >= 0 ? w.claimedSize : w.data.size()));
    body.insert(body.end(), w.data.begin(), w.data.end());
  };
  if (w.dataFirst) dataChunk();
  fmtChunk();
  if (w.extraOddChunk) {
    PutTag(body, "LIST");
    // The chunk states 3 bytes, and the fourth is the padding that RIFF puts after an odd size
    // without counting it. A reader that skips only 3 would look for the next tag one byte too
    // early.
    Put32(body, 3);
    body.insert(body.end(), {1, 2, 3, 0});
  }
  if (!w.dataFirst) dataChunk();
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size counts what comes after this field, including the "WAVE" tag that begins the
  // body.
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The casts keep the two's complement pattern: -32768 becomes 0x8000 and is stored as the bytes 00
// 80.
std::vector<std::uint8_t> Pcm16(const std::vector<int>& samples) {
  std::vector<std::uint8_t> d;
  for (int s : samples) Put16(d, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
  return d;
}

// A clip of `seconds` of silence at 1000 frames per second.
std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds) {
  // One channel, so samples equal frames: 0.5 seconds gives 500. The rate of 1000 lies below what
  // FromWav accepts, which does not matter for a clip built directly.
  auto clip = std::make_shared<AudioClip>(std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f), 1, 1000);
  // The second name is the one that the recorded commands report as their clip.
  clip->SetAssetIdentity("sounds/" + name, name);
  return clip;
}

}  // namespace

TEST(AudioClipWav, DecodesTheSampleFormats) {
  std::vector<std::uint8_t> floatData;
  for (float f : {0.5f, -0.25f, 1.0f, 0.0f}) {
    std::uint32_t u;
    // Copies the bits of the float; a cast would convert the value to an integer instead.
    std::memcpy(&u, &f, 4);
    Put32(floatData, u);
  }
  struct Case {
    std::string name;
    WavLayout layout;
    int channels;
    std::vector<float> samples;
  };
  // Samples are scaled by the magnitude of the lowest value: 16384 / 32768 = 0.5 for 16 bits.
  // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5. The 24-bit bytes
  // 00 00 40 are 0x400000, and 0x400000 / 0x800000 = 0.5.
  const std::vector<Case> cases = {
      {"16-bit mono", {1, 1, 8000, 16, Pcm16({0, 16384, -32768, 32767})}, 1, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
      {"8-bit unsigned", {1, 1, 8000, 8, {128, 192, 0, 255}}, 1, {0.0f, 0.5f, -1.0f, 127.0f / 128.0f}},
      {"24-bit", {1, 1, 8000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}}, 1, {0.5f, -0.5f}},
      {"32-bit float stereo", {3, 2, 8000, 32, floatData}, 2, {0.5f, -0.25f, 1.0f, 0.0f}},
      {"extensible 16-bit", {0xFFFE, 1, 8000, 16, Pcm16({16384})}, 1, {0.5f}},
      {"odd chunk before the data", {1, 1, 8000, 16, Pcm16({16384, 0}), true}, 1, {0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = AudioClip::FromWav(Wav(c.layout), c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), c.channels);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(clip->Samples().size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(clip->Samples()[i], c.samples[i], 1e-6f) << i;
  }
}

TEST(AudioClipWav, KnowsItsLength) {
  WavLayout layout;
  layout.rate = 44100;
  layout.channels = 2;
  // Two channels need 2 * 22050 samples for 22050 frames, and 22050 / 44100 gives half a second.
  layout.data = Pcm16(std::vector<int>(2 * 22050, 0));
  auto clip = AudioClip::FromWav(Wav(layout), "half");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Frames(), 22050);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

TEST(AudioClipWav, RejectsWhatItCannotReadWithAClearError) {
  WavLayout adpcm;
  adpcm.format = 2;
  adpcm.data = Pcm16({0});
  WavLayout twelveBits;
  twelveBits.bits = 12;
  WavLayout dataFirst;
  dataFirst.dataFirst = true;
  dataFirst.data = Pcm16({0});
  WavLayout rateAllOnes;
  // The message must show this as 4294967295; a rate held in a signed 32-bit number would come out
  // as -1.
  rateAllOnes.rate = 0xFFFFFFFF;
  rateAllOnes.data = Pcm16({0});
  // Starts from a copy that has a sample, so the rate is the only thing wrong with the file.
  WavLayout rateTooLow = rateAllOnes;
  rateTooLow.rate = AudioClip::kMinSampleRate - 1;
  WavLayout rateTooHigh = rateAllOnes;
  rateTooHigh.rate = AudioClip::kMaxSampleRate + 1;
  std::vector<std::uint8_t> noData = Wav(WavLayout{});
  // The default layout has no samples, so the last 8 bytes are exactly the "data" tag and its
  // size.
  noData.resize(noData.size() - 8);  // drop the data chunk header
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string why;
  };
  // The second row is a proper RIFF header with another form type, so the tag after the size has
  // to be checked as well. A row passes only if its message is logged exactly once.
  const std::vector<Case> cases = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"another format", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
      {"compressed", Wav(adpcm), "unsupported sample format 2"},
      {"odd sample size", Wav(twelveBits), "unsupported sample size of 12 bits"},
      {"data before format", Wav(dataFirst), "data before the format chunk"},
      {"no data", noData, "no data chunk"},
      {"rate of all ones", Wav(rateAllOnes), "unsupported sample rate of 4294967295 Hz (8000 to 192000)"},
      {"rate too low", Wav(rateTooLow), "unsupported sample rate of 7999 Hz"},
      {"rate too high", Wav(rateTooHigh), "unsupported sample rate of 192001 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedLogCapture capture;
    EXPECT_EQ(AudioClip::FromWav(c.bytes, "sounds/" + c.name), nullptr);
    EXPECT_EQ(capture.Count("Audio clip 'sounds/" + c.name + "' could not be decoded: " + c.why), 1);
  }
}

TEST(AudioClipWav, ACutShortFileKeepsTheSamplesThatAreThere) {
  ScopedLogCapture capture;
  WavLayout layout;
  layout.data = Pcm16({16384, 16384, 16384});
  // The header promises 100 bytes where three 16-bit samples make only 6; the clip keeps those
  // three frames and a warning is logged.
  layout.claimedSize = 100;
  auto clip = AudioClip::FromWav(Wav(layout), "short");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Frames(), 3);
  EXPECT_EQ(capture.Count("is cut short"), 1);
}

TEST(AudioClipWav, LoadsFilesByPath) {
  // The process id keeps test runs that happen at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("audio_clip_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WavLayout layout;
  layout.data = Pcm16(std::vector<int>(8000, 0));
  auto bytes = Wav(layout);
  // The stream is a temporary, so it is closed and its bytes written out at the end of this
  // statement, before LoadWav opens the file.
  std::ofstream((dir / "click.wav").string(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                        static_cast<std::streamsize>(bytes.size()));
  auto clip = AudioClip::LoadWav((dir / "click.wav").string());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->AssetName(), "click");
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
  ScopedLogCapture capture;
  EXPECT_EQ(AudioClip::LoadWav((dir / "missing.wav").string()), nullptr);
  EXPECT_EQ(capture.Count("could not be read"), 1);
  std::filesystem::remove_all(dir);
}

namespace {

// A world with one source and a recording backend. Members are built in the order they stand here,
// so the world exists before the object and its source are created.
struct SourceFixture : ::testing::Test {
  World world;
  GameObject* go = GameObject::Create("speaker");
  AudioSource* source = go->AddComponent<AudioSource>();
  RecordingAudioBackend* backend = nullptr;
  std::shared_ptr<AudioClip> click = Silence("click", 0.5f);
  std::shared_ptr<AudioClip> music = Silence("music", 2.0f);

  SourceFixture() {
    auto recording = std::make_unique<RecordingAudioBackend>();
    // The pointer is taken before ownership moves to the audio system, and it is good only while
    // that system keeps this backend.
    backend = recording.get();
    AudioSystem::Of(world).SetBackend(std::move(recording));
    // Drops anything recorded during setup, so that tests can count commands from zero.
    backend->Clear();
  }
  // Adding 0.5 rounds to the nearest frame: 0.45 s is 27 frames, and a product slightly under 27
  // would otherwise be cut to 26.
  void Seconds(float s) { world.StepFrames(static_cast<int>(s * 60.0f + 0.5f), kFrame); }
  // Needs at least one recorded command, since back() on an empty list is undefined.
  AudioCommand Last() const { return backend->Commands().back(); }
};

}  // namespace

TEST_F(SourceFixture, PlayRunsTheClipToItsEnd) {
  source->SetClip(click);
  source->SetVolume(0.8f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_EQ(backend->Commands().size(), 1u);
  EXPECT_EQ(Last().kind, AudioCommand::Kind::Start);
  EXPECT_EQ(Last().clip, "click");
  EXPECT_FLOAT_EQ(Last().gain, 0.8f);
  EXPECT_FALSE(Last().loop);
  Seconds(0.45f);
  EXPECT_TRUE(source->IsPlaying());
  // 0.45 + 0.1 = 0.55 s is past the clip's 0.5 s. Reaching the end by itself also sends a Stop to
  // the backend.
  Seconds(0.1f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Last().kind, AudioCommand::Kind::Stop);
}

TEST_F(SourceFixture, PlayAgainRestartsAndLoopKeepsPlaying) {
  source->SetClip(click);
  source->SetLoop(true);
  source->Play();
  Seconds(0.25f);
  source->Play();
  auto commands = backend->Commands();
  // Start, Stop, Start: a second Play ends the running voice before it begins a new one, so the
  // clip never overlaps itself.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[1].kind, AudioCommand::Kind::Stop);
  EXPECT_EQ(commands[2].kind, AudioCommand::Kind::Start);
  EXPECT_TRUE(commands[2].loop);
  // Four times the clip's length, so only looping can keep it playing.
  Seconds(2.0f);
  EXPECT_TRUE(source->IsPlaying());
  source->SetLoop(false);
  EXPECT_EQ(Last().kind, AudioCommand::Kind::Loop);
  // Longer than one pass of 0.5 s, so the clip must have reached its end wherever it stood when
  // looping was turned off.
  Seconds(0.6f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceFixture, OneShotsPlayBesideTheClipWithTheirVolumeScale) {
  source->SetVolume(0.5f);
  source->SetClip(music);
  source->Play();
  source->PlayOneShot(click, 0.5f);
  source->PlayOneShot(click, 2.0f);
  auto commands = backend->Commands();
  ASSERT_EQ(commands.size(), 3u);
  // Gain is the source's volume times the scale: 0.5 * 0.5 = 0.25 and 0.5 * 2.0 = 1.0, so a scale
  // above 1 is not cut to 1 beforehand.
  EXPECT_FLOAT_EQ(commands[1].gain, 0.25f);
  EXPECT_FLOAT_EQ(commands[2].gain, 1.0f);
  EXPECT_EQ(AudioSystem::Of(world).PlayingVoiceCount(), 3);
  // Stop ends the one-shots together with the clip, hence the count of 0.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(AudioSystem::Of(world).PlayingVoiceCount(), 0);

  // A one-shot alone keeps the source playing until it ends.
  source->PlayOneShot(click);
  Seconds(0.4f);
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceFixture, VolumeAndMuteChangeTheGainOfWhatPlays) {
  source->SetClip(music);
  source->Play();
  source->PlayOneShot(click, 0.5f);
  backend->Clear();
  source->SetVolume(0.4f);
  source->SetMute(true);
  source->SetMute(false);
  source->SetVolume(7.0f);  // clamped
  std::vector<float> gains;
  for (const AudioCommand& c : backend->Commands()) gains.push_back(c.gain);
  // Each change sends one gain per voice, the clip first and then the one-shot at half of it: 0.4
  // and 0.2, two zeros for mute, 0.4 and 0.2 again, then 1.0 and 0.5 because the volume of 7 is
  // held at 1.
  EXPECT_EQ(gains, (std::vector<float>{0.4f, 0.2f, 0.0f, 0.0f, 0.4f, 0.2f, 1.0f, 0.5f}));
  // Muted sounds go on silently and end on time.
  source->SetMute(true);
  Seconds(1.0f);
  EXPECT_TRUE(source->IsPlaying());
  // 1.0 + 1.05 = 2.05 s, just past the 2 s of the music, so time went on while the source was
  // muted.
  Seconds(1.05f);
  EXPECT_FALSE(source->IsPlaying());
  // A source that is muted starts its sounds muted.
  backend->Clear();
  source->PlayOneShot(click);
  EXPECT_FLOAT_EQ(Last().gain, 0.0f);
}

TEST_F(SourceFixture, SeveralSourcesOnOneObjectAreIndependent) {
  auto* second = go->AddComponent<AudioSource>();
  source->SetClip(music);
  second->SetClip(click);
  source->Play();
  second->Play();
  // Past the 0.5 s of the click but well inside the 2 s of the music.
  Seconds(0.6f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(second->IsPlaying());
  second->Play();
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
}

TEST_F(SourceFixture, TheGlobalPauseHoldsEverySoundAndTimeScaleDoesNot) {
  source->SetClip(click);
  source->Play();
  Audio::SetPaused(true);
  EXPECT_EQ(Last().kind, AudioCommand::Kind::Pause);
  // Ten times the clip's length passes without using any of it up; after the resume it still needs
  // its full 0.5 s.
  Seconds(5.0f);
  EXPECT_TRUE(source->IsPlaying());
  Audio::SetPaused(false);
  EXPECT_EQ(Last().kind, AudioCommand::Kind::Resume);
  world.TimeData().timeScale = 0.0f;  // game time stopped: the clip still plays to its end
  Seconds(0.45f);
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.1f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceFixture, DisablingOrDestroyingASourceStopsItsSounds) {
  source->SetClip(music);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Last().kind, AudioCommand::Kind::Stop);
  {
    ScopedLogCapture capture;
    source->Play();
    EXPECT_EQ(capture.Count("cannot play while it is disabled"), 1);
  }
  source->SetEnabled(true);
  // A one-shot alone is enough here: destroying the object must end its voices at once, as no
  // frame is stepped before the count.
  source->PlayOneShot(click);
  world.Destroy(go);
  EXPECT_EQ(AudioSystem::Of(world).PlayingVoiceCount(), 0);
}

TEST_F(SourceFixture, PlayWithoutAClipWarns) {
  ScopedLogCapture capture;
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(capture.Count("has no clip to play"), 1);
  EXPECT_EQ(capture.Count("was given no clip"), 1);
  // Refused calls send nothing to the backend.
  EXPECT_TRUE(backend->Commands().empty());
}

TEST_F(SourceFixture, PlayOnAwakeStartsWhenEnabled) {
  auto* later = GameObject::Create("later");
  // Made inactive before the source is added, so the clip and the flag are in place when
  // SetActive(true) first enables it.
  later->SetActive(false);
  auto* s = later->AddComponent<AudioSource>();
  s->SetClip(click);
  s->SetPlayOnAwake(true);
  EXPECT_FALSE(s->IsPlaying());
  later->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST(AudioMixerTest, ResamplesSpreadsMixesAndClips) {
  // A mono ramp at 1000 frames per second, played at 2000: every other output frame lies halfway.
  auto ramp = std::make_shared<AudioClip>(std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f}, 1, 1000);
  // Each output frame moves 1000 / 2000 = half a clip frame. Output frame 1 lies between 0.0 and
  // 0.2, so it is 0.1 * gain 0.5 = 0.05. Frame 7 lies past the last sample and holds it, 0.6 * 0.5
  // = 0.3. The four clip frames fill eight output frames, and the last two are silent.
  AudioMixer mixer(2000, 2);
  mixer.Start(1, ramp, 0.5f, false);
  // Samples are interleaved: frame f has its left value at 2 * f and its right one at 2 * f + 1,
  // and the mono clip goes to both.
  std::vector<float> out(2 * 10);
  mixer.Mix(out.data(), 10);
  const std::vector<float> left = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.3f, 0.0f, 0.0f};
  for (int f = 0; f < 10; ++f) {
    EXPECT_NEAR(out[2 * f], left[f], 1e-6f) << f;
    EXPECT_FLOAT_EQ(out[2 * f + 1], out[2 * f]);
  }
  EXPECT_EQ(mixer.VoiceCount(), 0);  // ended

  auto loud = std::make_shared<AudioClip>(std::vector<float>{0.8f, -0.8f}, 2, 2000);
  mixer.Start(2, loud, 1.0f, true);
  // Two voices of the same clip add up: 0.8 + 0.8 = 1.6, more than the output range holds. The
  // clip is a single frame long, so the third frame mixed already depends on looping.
  mixer.Start(3, loud, 1.0f, true);
  mixer.Mix(out.data(), 3);
  EXPECT_FLOAT_EQ(out[0], 1.0f);   // 1.6 clipped
  EXPECT_FLOAT_EQ(out[1], -1.0f);  // the right channel of the stereo clip
  EXPECT_FLOAT_EQ(out[4], 1.0f);   // the loop goes on
  EXPECT_EQ(mixer.VoiceCount(), 2);
  mixer.SetPaused(true);
  // The buffer still holds the loud frames, so a paused mixer has to write silence into it and not
  // just leave it alone.
  mixer.Mix(out.data(), 3);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  mixer.SetPaused(false);
  mixer.SetGain(2, 0.25f);
  mixer.Stop(3);
  mixer.Mix(out.data(), 1);
  // Voice 3 is gone and voice 2 alone gives 0.8 * 0.25 = 0.2.
  EXPECT_FLOAT_EQ(out[0], 0.2f);
}

#if PUZZLE_HAS_SDL2
TEST(SdlAudioBackendTest, OpensADeviceAndTakesVoices) {
  // The dummy driver stands in for a sound card, so this runs on any machine.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver variable must be set before this call, because SDL reads it when it starts its
  // audio.
  auto backend = SdlAudioBackend::Open();
  ASSERT_NE(backend, nullptr);
  EXPECT_GT(backend->SampleRate(), 0);
  World world;
  auto* go = GameObject::Create("speaker");
  auto* source = go->AddComponent<AudioSource>();
  // The backend is moved away here, so it cannot be asked anything through this variable
  // afterwards.
  AudioSystem::Of(world).SetBackend(std::move(backend));
  source->SetClip(Silence("tone", 0.2f));
  source->Play();
  source->SetVolume(0.5f);
  Audio::SetPaused(true);
  Audio::SetPaused(false);
  // 20 frames are about 0.33 s, more than the 0.2 s of the clip; the pause and resume above take
  // no time, as no frame is stepped between them.
  world.StepFrames(20, kFrame);
  EXPECT_FALSE(source->IsPlaying());
}
#endif
