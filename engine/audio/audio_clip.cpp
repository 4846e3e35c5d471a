/*
 * Turns WAV bytes into interleaved float samples. LoadWav reads a file and passes its bytes to
 * FromWav, which logs what DecodeWav reports; DecodeWav itself walks the chunks, remembers the
 * format chunk and builds the clip at the first data chunk. Failures come back as a null clip with
 * a reason, and a data chunk that runs past the end of the bytes is only shortened, with a
 * warning.
 */
#include "engine/audio/audio_clip.hpp"

#include <cstring>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"

namespace engine {

namespace {

// WAV numbers are little-endian. Building them byte by byte works on any host and at any
// alignment, and widening before the shift keeps the top byte out of the sign bit of an int.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Converts one sample at `p`. Integers are divided by the size of their negative range, so 16-bit
// -32768 gives -1 and 32767 just under 1. Floats are copied bit for bit. The caller has checked
// `bits`, so the default case is 32-bit integer.
float Sample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::uint32_t u = U32(p);
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0.
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      // The three bytes go into the top of 32 bits and are shifted back down, which carries the
      // sign along: FF FF FF becomes FFFFFF00 and then -1.
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                  static_cast<std::uint32_t>(p[1]) << 16 |
                                                  static_cast<std::uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
  }
}

}  // namespace

// Channel count and rate are raised to at least 1, as both are used as divisors.
AudioClip::AudioClip(std::vector<float> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels > 0 ? channels : 1), sampleRate_(sampleRate > 0 ? sampleRate : 1) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  std::string error;
  auto clip = DecodeWav(bytes, name, error);
  if (!clip) Log::Error("Audio clip '" + name + "' could not be decoded: " + error);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                                std::string& error) {
  auto fail = [&error](const std::string& why) -> std::shared_ptr<AudioClip> {
    error = why;
    return nullptr;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF/WAVE file");
  }
  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  std::size_t at = 12;
  // Each chunk is a four-byte id, a four-byte size and the body. The condition guarantees a whole
  // chunk header, so `available` below cannot wrap around.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    std::uint32_t size = U32(chunk + 4);
    std::size_t body = at + 8;
    std::size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return fail("format chunk too short");
      const std::uint8_t* f = bytes.data() + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == kExtensible) {
        // The sub-format takes bytes 24 to 39 of the chunk body, so 40 bytes must be present
        // before it is read.
        if (size < 40 || available < 40) return fail("extensible format chunk too short");
        format = U16(f + 24);  // the first two bytes of the sub-format are the plain format code
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The samples can only be interpreted with the format at hand, so a data chunk that comes
      // first is an error.
      if (!haveFormat) return fail("data before the format chunk");
      bool isFloat = format == kFloat;
      if (format != kPcm && !isFloat) return fail("unsupported sample format " + std::to_string(format));
      if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return fail("unsupported sample size of " + std::to_string(bits) + " bits");
      }
      if (channels == 0 || rate == 0) return fail("no channels or no sample rate");
      if (rate < kMinSampleRate || rate > kMaxSampleRate) {
        return fail("unsupported sample rate of " + std::to_string(rate) + " Hz (" + std::to_string(kMinSampleRate) + " to " +
                    std::to_string(kMaxSampleRate) + ")");
      }
      const std::size_t bytesPerSample = bits / 8;
      // 16-bit stereo must have blocks of 2 x 2 = 4 bytes. With channels and sample size already
      // checked, this also means the division by `blockAlign` below is not by zero.
      if (blockAlign != bytesPerSample * channels) return fail("inconsistent block size");
      std::size_t length = size;
      if (length > available) {
        Log::Warning("Audio clip '" + name + "' is cut short; playing the samples that are there");
        length = available;
      }
      // Rounds down, dropping an incomplete last frame: 10 bytes in blocks of 4 give 2 frames. An
      // empty data chunk gives a clip without samples, not an error.
      const std::size_t frames = length / blockAlign;
      std::vector<float> samples(frames * channels);
      const std::uint8_t* data = bytes.data() + body;
      for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Sample(data + i * bytesPerSample, bits, isFloat);
      auto clip = std::make_shared<AudioClip>(std::move(samples), channels, static_cast<int>(rate));
      clip->SetAssetIdentity("", name);
      return clip;
    }
    // An unneeded chunk that claims more bytes than remain ends the walk, as nothing can follow
    // it.
    if (size > available) break;
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return fail(haveFormat ? "no data chunk" : "no format chunk");
}

// Decodes under the full path, so that messages tell which file is meant, then renames the clip to
// the bare file name: "Sounds/hit.wav" becomes "hit".
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path, &why);
  if (!bytes) {
    Log::Error("Audio clip '" + path + "' could not be read (" + why + ")");
    return nullptr;
  }
  std::string name = path;
  // The directory goes first, so a dot in a folder name is not mistaken for the start of the
  // extension.
  if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
  auto clip = FromWav(*bytes, path);
  if (clip) clip->SetAssetIdentity("", name);
  return clip;
}

}  // namespace engine
