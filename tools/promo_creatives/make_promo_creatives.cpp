// make_promo_creatives FOLDER: writes the simulated promotion server's content into FOLDER: two
// pictures ("garden.png", "ocean.png"), a short H.264 clip ("city.mp4") and "lines.json", the lines the
// server answers (a picture first, then the clip, the second picture and a catalogue line, each with
// its own cpm). Addresses start with "{base}", which the server replaces by its own address. The same
// run gives the same bytes.

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/test_clip/clip_writer.hpp"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// A sky-to-ground band picture with a disc: simple shapes in flat colours, so the picture is small
// and a test can name the colour at a point (the top-left corner is `top`).
bool WritePicture(const fs::path& path, int width, int height, Rgb top, Rgb bottom, Rgb disc) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool upper = y < height * 3 / 5;
      Rgb c = upper ? top : bottom;
      const double dx = x - width * 0.7;
      const double dy = y - height * 0.35;
      if (std::sqrt(dx * dx + dy * dy) < height * 0.18) c = disc;
      std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = 255;
    }
  }
  return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

nlohmann::ordered_json Line(const std::string& id, const std::string& title, const std::string& creative,
                            const std::string& type, double cpm) {
  return {{"external_id", id},
          {"app_title", title},
          {"app_store_id", "com.brennock." + id},
          {"app_scheme", "brennock" + id},
          {"click_url", "{base}/promo/click?id=" + id},
          {"impression_url", "{base}/promo/impression?id=" + id},
          {"result_url", "{base}/promo/landing?id=" + id},
          {"creative_text", title},
          {"creative_button", "Play"},
          {"creative_type", type},
          {"creative_url", "{base}/promo/creative/" + creative},
          {"hasCatalog", false},
          {"catalogParams", ""},
          {"cpm", cpm}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_promo_creatives FOLDER\n";
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  if (!WritePicture(folder / "garden.png", 240, 160, {120, 190, 240}, {70, 150, 60}, {250, 210, 60}) ||
      !WritePicture(folder / "ocean.png", 240, 160, {250, 180, 120}, {30, 90, 170}, {255, 245, 230})) {
    std::cerr << "make_promo_creatives: cannot write the pictures\n";
    return 1;
  }

  tools::ClipSpec spec;
  spec.width = 160;
  spec.height = 96;
  spec.framesPerSecond = 8;
  spec.frames = 16;
  // A lit window moving along a row of houses, on the 16-pixel grid.
  auto paint = [&spec](int index, std::uint8_t* rgb, int stride) {
    for (int y = 0; y < spec.height; ++y) {
      for (int x = 0; x < spec.width; ++x) {
        std::uint8_t* p = rgb + y * stride + x * 3;
        const bool house = y >= 32;
        const bool window = house && y >= 48 && y < 64 && x / 16 == index % (spec.width / 16);
        p[0] = window ? 255 : house ? 90 : 30;
        p[1] = window ? 220 : house ? 60 : 30;
        p[2] = window ? 80 : house ? 50 : 80;
      }
    }
  };
  std::string error;
  if (!tools::ClipWriter::WriteMp4(folder / "city.mp4", spec, paint, &error)) {
    std::cerr << "make_promo_creatives: " << error << "\n";
    return 1;
  }

  nlohmann::ordered_json catalogue = Line("catalog", "More puzzles", "garden.png", "image", 0.8);
  catalogue["hasCatalog"] = true;
  catalogue["catalogParams"] = "shelf=puzzles";
  const nlohmann::ordered_json lines = {
      {"lines",
       {Line("garden", "Garden Puzzle", "garden.png", "image", 2.5), Line("city", "City Lights", "city.mp4", "video", 3.8),
        Line("ocean", "Ocean Puzzle", "ocean.png", "image", 1.2), catalogue}}};
  std::ofstream(folder / "lines.json", std::ios::binary) << lines.dump(2) << "\n";
  return 0;
}
