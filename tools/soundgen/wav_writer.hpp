#pragma once
// 16-bit mono PCM WAV bytes of float samples in [-1, 1] (rounded, held to the 16-bit range).

#include <cstdint>
#include <vector>

namespace soundgen {

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace soundgen
