// PNG writing: every picture comes back from the reader exactly as it was written, whatever
// repeats its rows hold (none, short runs, runs longer than a deflate match, repeats farther back
// than the compressor's window), and repetitive pictures do get smaller. PNG reading: pictures
// written with every row filter, in RGB and RGBA, with their data in one chunk or several, and the
// kinds the quick reader leaves to the general one (grey, palette, 16 bits, a transparent colour key)
// come back as their pixels; broken files are refused with a reason, and a file that claims more than
// it holds is refused before anything of the claimed size is allocated.

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/deflate_png_reader.hpp"
#include "engine/render/fast_deflate.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/png_data_check.hpp"

namespace {

struct PngCase {
  const char* name;
  int width, height;
  std::function<void(engine::RgbaImage&)> paint;
  double maxRatio;  // encoded size / raw size at most
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
  const PngCase& c = GetParam();
  engine::RgbaImage image(c.width, c.height);
  c.paint(image);
  const std::vector<std::uint8_t> bytes = engine::PngCodec::Encode(image);
  std::string error;
  auto back = engine::PngCodec::Decode(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, c.width);
  EXPECT_EQ(back->height, c.height);
  EXPECT_TRUE(back->pixels == image.pixels);
  EXPECT_LE(static_cast<double>(bytes.size()), c.maxRatio * static_cast<double>(image.pixels.size()) + 100.0);
}

void Noise(engine::RgbaImage& image) {
  engine::Random random(3);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>(random.Range(0, 256));
}

const PngCase kCases[] = {
    {"OnePixel", 1, 1, [](engine::RgbaImage& i) { i.pixels = {10, 20, 30, 40}; }, 100.0},
    {"Noise", 301, 203, Noise, 1.2},
    {"Flat", 700, 50, [](engine::RgbaImage& i) {
       for (std::size_t k = 0; k < i.pixels.size(); ++k) i.pixels[k] = static_cast<std::uint8_t>(k % 4 == 3 ? 255 : 90);
     }, 0.01},
    {"HorizontalGradientWithNoisyRows", 257, 130, [](engine::RgbaImage& i) {
       engine::Random random(5);
       for (int y = 0; y < i.height; ++y) {
         const bool noisy = y % 7 == 3;
         for (int x = 0; x < i.width; ++x) {
           std::uint8_t* p = i.At(x, y);
           p[0] = static_cast<std::uint8_t>(x);
           p[1] = static_cast<std::uint8_t>(noisy ? random.Range(0, 256) : y);
           p[2] = static_cast<std::uint8_t>(x + y);
           p[3] = static_cast<std::uint8_t>(x % 3 == 0 ? 0 : 255);
         }
       }
     }, 0.6},
    // A band of noise repeated after 48,000 bytes: farther back than the 32 KB a match may reach.
    {"RepeatsBeyondTheWindow", 100, 360, [](engine::RgbaImage& i) {
       engine::Random random(9);
       for (int y = 0; y < i.height; ++y) {
         for (int x = 0; x < i.width; ++x) {
           std::uint8_t* p = i.At(x, y);
           if (y >= 120) {
             std::copy(i.At(x, y - 120), i.At(x, y - 120) + 4, p);
           } else {
             for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(random.Range(0, 256));
           }
         }
       }
     }, 1.2},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PngRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- reading PNG files as other writers make them ----

// A PNG file built by hand: the header's fields, the rows' raw samples (each row `filter`ed as the
// PNG rules say), the compressed data cut into `pieces` chunks, and optional chunks before the data.
struct PngFile {
  int width = 0, height = 0, depth = 8, colour = 6;
  std::vector<std::vector<std::uint8_t>> rows;  // unfiltered samples
  std::function<int(int row)> filter = [](int) { return 0; };
  int pieces = 1;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> before;  // chunks ahead of the data

  std::vector<std::uint8_t> Bytes() const {
    const std::size_t bpp = static_cast<std::size_t>((colour == 6 ? 4 : colour == 2 ? 3 : 1) * depth / 8);
    std::vector<std::uint8_t> filtered;
    for (std::size_t y = 0; y < rows.size(); ++y) {
      const int type = filter(static_cast<int>(y));
      filtered.push_back(static_cast<std::uint8_t>(type));
      const auto& row = rows[y];
      for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = y > 0 ? rows[y - 1][i] : 0, c = (i >= bpp && y > 0) ? rows[y - 1][i - bpp] : 0;
        int predicted = 0;
        if (type == 1) predicted = a;
        if (type == 2) predicted = b;
        if (type == 3) predicted = (a + b) / 2;
        if (type == 4) {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        }
        filtered.push_back(static_cast<std::uint8_t>(row[i] - predicted));
      }
    }
    const std::vector<std::uint8_t> z = engine::FastDeflate::Compress(filtered);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const std::string& type, std::span<const std::uint8_t> body) {
      for (int k = 3; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(body.size() >> (8 * k)));
      const std::size_t start = out.size();
      out.insert(out.end(), type.begin(), type.end());
      out.insert(out.end(), body.begin(), body.end());
      const std::uint32_t crc = engine::FastDeflate::Crc32(std::span<const std::uint8_t>(out.data() + start, out.size() - start));
      for (int k = 3; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    };
    std::vector<std::uint8_t> header(13, 0);
    for (int k = 0; k < 4; ++k) {
      header[k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
      header[4 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
    }
    header[8] = static_cast<std::uint8_t>(depth);
    header[9] = static_cast<std::uint8_t>(colour);
    chunk("IHDR", header);
    for (const auto& [type, body] : before) chunk(type, body);
    const std::size_t step = z.size() / pieces + 1;
    for (std::size_t at = 0; at < z.size(); at += step) chunk("IDAT", std::span<const std::uint8_t>(z).subspan(at, std::min(step, z.size() - at)));
    chunk("IEND", {});
    return out;
  }
};

// Rows of noise with flat runs, `channels` samples a pixel, so that every filter has work.
std::vector<std::vector<std::uint8_t>> Rows(int width, int height, int channels, int seed) {
  engine::Random random(seed);
  std::vector<std::vector<std::uint8_t>> rows(height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * channels));
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < rows[y].size(); ++i) {
      rows[y][i] = (y % 3 == 1 && i > 8) ? rows[y][i - 8] : static_cast<std::uint8_t>(random.Range(0, 256));
    }
  }
  return rows;
}

struct ReadCase {
  const char* name;
  int colour;                           // 2: RGB, 6: RGBA
  std::function<int(int row)> filter;   // the filter of each row
  int pieces;                           // image data chunks
};

class PngFilterTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PngFilterTable, ReadsThePixelsThatWereWritten) {
  const ReadCase& c = GetParam();
  const int channels = c.colour == 6 ? 4 : 3;
  PngFile file;
  file.width = 37;
  file.height = 11;
  file.colour = c.colour;
  file.rows = Rows(file.width, file.height, channels, 7);
  file.filter = c.filter;
  file.pieces = c.pieces;
  file.before = {{"gAMA", {0, 0, 0xB1, 0x8F}}};  // an ancillary chunk is skipped
  const std::vector<std::uint8_t> bytes = file.Bytes();
  std::string error;
  auto image = engine::PngCodec::Decode(bytes, &error);
  ASSERT_TRUE(image) << error;
  // These are all of the kind the quick reader takes itself.
  auto quick = engine::DeflatePngReader::Read(bytes);
  ASSERT_TRUE(quick);
  EXPECT_TRUE(quick->pixels == image->pixels);
  ASSERT_EQ(image->width, file.width);
  ASSERT_EQ(image->height, file.height);
  for (int y = 0; y < file.height; ++y) {
    for (int x = 0; x < file.width; ++x) {
      const std::uint8_t* got = image->At(x, y);
      const std::uint8_t* want = file.rows[y].data() + x * channels;
      const std::uint8_t alpha = channels == 4 ? want[3] : 255;
      ASSERT_EQ(std::vector<int>(got, got + 4), (std::vector<int>{want[0], want[1], want[2], alpha})) << "texel " << x << ", " << y;
    }
  }
}

const ReadCase kReadCases[] = {
    {"RgbaNone", 6, [](int) { return 0; }, 1},
    {"RgbaSub", 6, [](int) { return 1; }, 1},
    {"RgbaUp", 6, [](int) { return 2; }, 1},
    {"RgbaAverage", 6, [](int) { return 3; }, 1},
    {"RgbaPaeth", 6, [](int) { return 4; }, 1},
    {"RgbaEveryFilterInTurnInFourChunks", 6, [](int y) { return y % 5; }, 4},
    {"RgbEveryFilterInTurn", 2, [](int y) { return (y + 2) % 5; }, 1},
    {"RgbPaethInThreeChunks", 2, [](int) { return 4; }, 3},
};

INSTANTIATE_TEST_SUITE_P(Filters, PngFilterTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngRead, KindsTheQuickReaderLeavesAloneStillRead) {
  struct Kind {
    const char* name;
    PngFile file;
    std::vector<int> firstTexel, secondTexel;
  };
  auto file = [](int width, int depth, int colour, std::vector<std::uint8_t> row) {
    PngFile f;
    f.width = width;
    f.height = 1;
    f.depth = depth;
    f.colour = colour;
    f.rows = {std::move(row)};
    return f;
  };
  Kind kinds[] = {
      {"grey", file(2, 8, 0, {0x10, 0xF0}), {0x10, 0x10, 0x10, 255}, {0xF0, 0xF0, 0xF0, 255}},
      {"grey and alpha", file(2, 8, 4, {0x10, 0x80, 0xF0, 0x00}), {0x10, 0x10, 0x10, 0x80}, {0xF0, 0xF0, 0xF0, 0}},
      {"palette", file(2, 8, 3, {1, 0}), {0, 0, 255, 255}, {255, 0, 0, 255}},
      {"16 bits", file(2, 16, 2, {0x12, 0x00, 0x34, 0x00, 0x56, 0x00, 0xAB, 0, 0xCD, 0, 0xEF, 0}), {0x12, 0x34, 0x56, 255}, {0xAB, 0xCD, 0xEF, 255}},
      {"colour key", file(2, 8, 2, {1, 2, 3, 4, 5, 6}), {1, 2, 3, 0}, {4, 5, 6, 255}},
  };
  kinds[2].file.before = {{"PLTE", {255, 0, 0, 0, 0, 255}}};
  kinds[4].file.before = {{"tRNS", {0, 1, 0, 2, 0, 3}}};
  for (const Kind& k : kinds) {
    std::string error;
    auto image = engine::PngCodec::Decode(k.file.Bytes(), &error);
    ASSERT_TRUE(image) << k.name << ": " << error;
    EXPECT_FALSE(engine::DeflatePngReader::Read(k.file.Bytes())) << k.name;
    EXPECT_EQ(std::vector<int>(image->At(0, 0), image->At(0, 0) + 4), k.firstTexel) << k.name;
    EXPECT_EQ(std::vector<int>(image->At(1, 0), image->At(1, 0) + 4), k.secondTexel) << k.name;
  }
}

TEST(PngRead, BrokenFilesAreRefusedWithAReason) {
  PngFile good;
  good.width = 5;
  good.height = 4;
  good.rows = Rows(5, 4, 4, 3);
  const std::vector<std::uint8_t> bytes = good.Bytes();
  PngFile badFilter = good;
  badFilter.filter = [](int y) { return y == 2 ? 5 : 0; };
  std::vector<std::uint8_t> flipped = bytes;
  flipped[8 + 25 + 8] ^= 0xFF;  // the first byte of the compressed data: its header
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
      {"cut before its end chunk", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 12)},
      {"an unknown row filter", badFilter.Bytes()},
      {"damaged data", flipped},
      {"not a PNG", std::vector<std::uint8_t>(40, 'x')},
      // An uncompressed 64 x 64 TGA header and no pixels: the general reader would make a picture of it.
      {"another format's picture", std::vector<std::uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 24, 0}},
  };
  for (const auto& [name, data] : cases) {
    EXPECT_FALSE(engine::DeflatePngReader::Read(data)) << name;
    std::string error;
    EXPECT_FALSE(engine::PngCodec::Decode(data, &error)) << name;
    EXPECT_NE(error.find("not a readable PNG"), std::string::npos) << name << ": " << error;
  }
}

// A PNG file of the given header around `raw` (filtered rows, every interlace pass included),
// deflated as tightly as libdeflate can: zeros reach nearly deflate's largest ratio. `extra` is
// appended after the image data, before the end chunk.
std::vector<std::uint8_t> PngAround(std::uint32_t width, std::uint32_t height, int depth, int colour, int interlace,
                                    const std::vector<std::uint8_t>& raw, const std::vector<std::uint8_t>& extra = {}) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
  std::vector<std::uint8_t> z(libdeflate_zlib_compress_bound(compressor, raw.size()));
  z.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), z.data(), z.size()));
  libdeflate_free_compressor(compressor);
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [&](std::uint32_t v) {
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& body) {
    put32(static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(engine::FastDeflate::Crc32(std::span<const std::uint8_t>(out.data() + start, out.size() - start)));
  };
  std::vector<std::uint8_t> header;
  for (std::uint32_t v : {width, height}) {
    for (int k = 3; k >= 0; --k) header.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  }
  header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0,
                               static_cast<std::uint8_t>(interlace)});
  chunk("IHDR", header);
  chunk("IDAT", z);
  out.insert(out.end(), extra.begin(), extra.end());
  chunk("IEND", {});
  return out;
}

TEST(PngRead, AFileClaimingMoreThanItHoldsIsRefusedBeforeItIsDecoded) {
  // Raw bytes for a small picture; the header then claims far more, yet within the general reader's
  // own size limits (it would allocate the claimed size, hundreds of megabytes, before it fails).
  const std::vector<std::uint8_t> small(engine::PngDataCheck::RawSize(4, 4, 8, 6, false), 0);
  // A second image data chunk whose length runs 1.7 GB past the end of the file (the shape a fuzzed
  // file took that made the general reader ask for 2 GB).
  const std::vector<std::uint8_t> runaway = {0x69, 0x00, 0x00, 0x00, 'I', 'D', 'A', 'T', 1, 2, 3, 4};
  std::vector<std::uint8_t> endsInAChunkHead = PngAround(4, 4, 8, 6, 0, small);
  endsInAChunkHead.resize(endsInAChunkHead.size() - 12);  // no end chunk
  endsInAChunkHead.insert(endsInAChunkHead.end(), runaway.begin(), runaway.begin() + 8);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"a chunk longer than the file", PngAround(4, 4, 8, 6, 0, small, runaway), "a chunk runs past the end of the file"},
      {"a chunk longer than the file, after a header of no PNG layout", PngAround(2, 4, 2, 2, 0, small, runaway),
       "a chunk runs past the end of the file"},
      {"a chunk's length and type, then the end of the file", endsInAChunkHead, "a chunk runs past the end of the file"},
      {"RGBA claiming 8000 x 8000", PngAround(8000, 8000, 8, 6, 0, small), "the image data is too short for its size"},
      {"grey claiming 20000 x 20000, interlaced", PngAround(20000, 20000, 8, 0, 1, small), "the image data is too short for its size"},
      {"16-bit RGB claiming 8000 x 8000", PngAround(8000, 8000, 16, 2, 0, small), "the image data is too short for its size"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::PngCodec::Decode(c.bytes, &error)) << c.name;
    EXPECT_EQ(error, std::string("not a readable PNG: ") + c.reason) << c.name;
  }
}

TEST(PngRead, TheDensestPicturesOfEveryLayoutStillRead) {
  // All-zero pictures deflate close to the largest ratio the check allows for; none may be refused.
  const struct {
    const char* name;
    std::uint32_t width, height;
    int depth, colour, interlace;
  } cases[] = {
      {"RGBA", 1024, 1024, 8, 6, 0},
      {"grey", 2048, 1024, 8, 0, 0},
      {"grey, interlaced", 2045, 1023, 8, 0, 1},
      {"one bit grey, interlaced", 4095, 2047, 1, 0, 1},
      {"16-bit RGBA, interlaced", 511, 515, 16, 6, 1},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> raw(engine::PngDataCheck::RawSize(c.width, c.height, c.depth, c.colour, c.interlace == 1), 0);
    const std::vector<std::uint8_t> bytes = PngAround(c.width, c.height, c.depth, c.colour, c.interlace, raw);
    EXPECT_FALSE(engine::PngDataCheck::Refusal(bytes)) << c.name << ": " << bytes.size() << " bytes for " << raw.size();
    std::string error;
    auto image = engine::PngCodec::Decode(bytes, &error);
    ASSERT_TRUE(image) << c.name << ": " << error;
    EXPECT_EQ(image->width, static_cast<int>(c.width)) << c.name;
    const std::uint8_t* last = image->At(static_cast<int>(c.width) - 1, static_cast<int>(c.height) - 1);
    const std::uint8_t alpha = c.colour == 6 ? 0 : 255;
    EXPECT_EQ(std::vector<int>(last, last + 4), (std::vector<int>{0, 0, 0, alpha})) << c.name;
  }
}

}  // namespace
