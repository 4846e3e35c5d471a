#pragma once
// A fast, lossless zlib (deflate) compressor for the PNG writer: one pass of greedy LZ77 matching
// through a hash of the next four bytes, coded with the fixed Huffman tables in a single block. It
// trades some size (screenshots come out a little larger than with a searching compressor) for a
// speed of several hundred megabytes per second. Stateless; any thread.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class FastDeflate {
 public:
  // A complete zlib stream (header, one deflate block, Adler-32) holding `data`.
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);
  // The Adler-32 and CRC-32 checksums of zlib and PNG.
  static std::uint32_t Adler32(std::span<const std::uint8_t> data);
  static std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);
};

}  // namespace engine
