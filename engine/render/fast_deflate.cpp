#include "engine/render/fast_deflate.hpp"

#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 4;  // matches are found through four bytes
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 16;

// A code with its extra bits, ready to be written least significant bit first.
struct Code {
  std::uint32_t bits = 0;
  int count = 0;
};

std::uint32_t Reverse(std::uint32_t code, int length) {
  std::uint32_t r = 0;
  for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
  return r;
}

// The fixed Huffman code of a literal/length symbol (deflate's block type 1).
Code FixedLiteral(int symbol) {
  if (symbol < 144) return {Reverse(0x30u + static_cast<std::uint32_t>(symbol), 8), 8};
  if (symbol < 256) return {Reverse(0x190u + static_cast<std::uint32_t>(symbol - 144), 9), 9};
  if (symbol < 280) return {Reverse(static_cast<std::uint32_t>(symbol - 256), 7), 7};
  return {Reverse(0xC0u + static_cast<std::uint32_t>(symbol - 280), 8), 8};
}

struct Tables {
  std::array<Code, 256> literal;
  std::array<Code, kMaxMatch + 1> length;  // code and extra bits of each match length
  std::array<Code, 30> distanceCode;       // the 5-bit code of each distance symbol
  std::array<std::uint16_t, 30> distanceBase{};
  std::array<std::uint8_t, 30> distanceExtra{};
  std::array<std::uint8_t, 512> distanceSymbol{};  // by distance - 1: below 256 direct, else by (d - 1) >> 7
  std::array<std::array<std::uint32_t, 256>, 8> crc{};  // slicing by eight bytes

  Tables() {
    for (int s = 0; s < 256; ++s) literal[static_cast<std::size_t>(s)] = FixedLiteral(s);
    static constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int s = 0; s < 29; ++s) {
      const Code code = FixedLiteral(257 + s);
      const int last = s == 28 ? 258 : kLengthBase[s + 1] - 1;
      for (int len = kLengthBase[s]; len <= last; ++len) {
        const std::uint32_t extra = static_cast<std::uint32_t>(len - kLengthBase[s]);
        length[static_cast<std::size_t>(len)] = {code.bits | (extra << code.count), code.count + kLengthExtra[s]};
      }
    }
    static constexpr std::uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    for (int s = 0; s < 30; ++s) {
      distanceCode[static_cast<std::size_t>(s)] = {Reverse(static_cast<std::uint32_t>(s), 5), 5};
      distanceBase[static_cast<std::size_t>(s)] = kDistanceBase[s];
      distanceExtra[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(s < 4 ? 0 : (s - 2) / 2);
      const int last = s == 29 ? kWindow : kDistanceBase[s + 1] - 1;
      for (int d = kDistanceBase[s]; d <= last; ++d) {
        const int index = d - 1 < 256 ? d - 1 : 256 + ((d - 1) >> 7);
        distanceSymbol[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(s);
      }
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      crc[0][n] = c;
    }
    for (std::size_t k = 1; k < 8; ++k) {
      for (std::size_t n = 0; n < 256; ++n) crc[k][n] = (crc[k - 1][n] >> 8) ^ crc[0][crc[k - 1][n] & 0xFFu];
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : out_(out) {}
  void Put(std::uint32_t bits, int count) {
    acc_ |= static_cast<std::uint64_t>(bits) << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      for (int i = 0; i < 4; ++i) *out_++ = static_cast<std::uint8_t>(acc_ >> (8 * i));
      acc_ >>= 32;
      filled_ -= 32;
    }
  }
  void Put(const Code& code) { Put(code.bits, code.count); }
  // Pads to a whole byte and returns the end of what was written.
  std::uint8_t* Finish() {
    while (filled_ > 0) {
      *out_++ = static_cast<std::uint8_t>(acc_);
      acc_ >>= 8;
      filled_ -= 8;
    }
    filled_ = 0;
    return out_;
  }

 private:
  std::uint8_t* out_;
  std::uint64_t acc_ = 0;
  int filled_ = 0;
};

inline std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline std::uint32_t Hash(std::uint32_t v) { return (v * 2654435761u) >> (32 - kHashBits); }

// Bytes that match at a and b, from 0 up to `limit`.
inline int MatchLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
  int n = 0;
  while (n + 8 <= limit) {
    const std::uint64_t diff = Load64(a + n) ^ Load64(b + n);
    if (diff != 0) return n + (__builtin_ctzll(diff) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

std::uint32_t FastDeflate::Adler32(std::span<const std::uint8_t> data) {
  std::uint32_t a = 1, b = 0;
  std::size_t i = 0;
  while (i < data.size()) {
    // 5552 bytes is the most that can be summed before b could overflow 32 bits.
    const std::size_t end = std::min(data.size(), i + 5552);
    for (; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521u;
    b %= 65521u;
  }
  return (b << 16) | a;
}

std::uint32_t FastDeflate::Crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
  const auto& t = GetTables().crc;
  crc = ~crc;
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  for (; left >= 8; left -= 8, p += 8) {
    const std::uint32_t lo = Load32(p) ^ crc, hi = Load32(p + 4);
    crc = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
  }
  for (; left > 0; --left, ++p) crc = t[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> FastDeflate::Compress(std::span<const std::uint8_t> data) {
  const Tables& t = GetTables();
  const std::uint8_t* in = data.data();
  const int n = static_cast<int>(data.size());
  // At most 9 bits a byte (every byte a high literal), plus the header, the block's ends and the sum.
  std::vector<std::uint8_t> out(data.size() + data.size() / 8 + 32);
  out[0] = 0x78;  // deflate, 32 KB window
  out[1] = 0x01;  // fastest level; (0x78 * 256 + 0x01) is a multiple of 31
  BitWriter bits(out.data() + 2);
  bits.Put(0b011, 3);  // the final block, fixed Huffman codes

  std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
  int i = 0;
  while (i + kMinMatch <= n) {
    const std::uint32_t word = Load32(in + i);
    std::int32_t& slot = head[Hash(word)];
    const int candidate = slot;
    slot = i;
    if (candidate >= 0 && i - candidate <= kWindow && Load32(in + candidate) == word) {
      const int length =
          kMinMatch + MatchLength(in + candidate + kMinMatch, in + i + kMinMatch, std::min(kMaxMatch, n - i) - kMinMatch);
      const int distance = i - candidate;
      bits.Put(t.length[static_cast<std::size_t>(length)]);
      const int index = distance - 1 < 256 ? distance - 1 : 256 + ((distance - 1) >> 7);
      const std::size_t symbol = t.distanceSymbol[static_cast<std::size_t>(index)];
      bits.Put(t.distanceCode[symbol]);
      bits.Put(static_cast<std::uint32_t>(distance - t.distanceBase[symbol]), t.distanceExtra[symbol]);
      // The match's last position is remembered too, so a run that follows finds it.
      if (length > kMinMatch && i + length + kMinMatch <= n) head[Hash(Load32(in + i + length - 1))] = i + length - 1;
      i += length;
    } else {
      bits.Put(t.literal[in[i]]);
      ++i;
    }
  }
  for (; i < n; ++i) bits.Put(t.literal[in[i]]);
  bits.Put(0, 7);  // end of block: symbol 256 is seven zero bits
  std::uint8_t* end = bits.Finish();
  const std::uint32_t sum = Adler32(data);
  for (int k = 3; k >= 0; --k) *end++ = static_cast<std::uint8_t>(sum >> (8 * k));
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

}  // namespace engine
