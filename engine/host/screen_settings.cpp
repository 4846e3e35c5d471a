/*
 * Reads the simulated screen's values from command-line text or a JSON file, and turns them into
 * the screen state that the world sees. The text parsers give nullopt for anything malformed,
 * while LoadFile logs the problem and keeps defaults. The insets are stored as given and are
 * fitted to a screen when SafeAreaFor computes the area, so the same settings can serve several
 * sizes.
 */
#include "engine/host/screen_settings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// The whole text must be a number: "12px", "" and values too large for an int all give nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The insets of one axis fitted into `span`, keeping their proportion.
void Fit(int& a, int& b, int span) {
  // Insets that exactly fill the span are scaled too, since they would leave no safe area.
  if (a + b < span) return;
  // Leave at least one pixel of safe area.
  double k = span > 1 ? (span - 1.0) / (a + b) : 0.0;
  // Cutting to whole pixels rounds down, so the sum stays below the span: 30 and 90 in a span of
  // 100 give k = 0.825, then 24 and 74, leaving 2 pixels.
  a = static_cast<int>(a * k);
  b = static_cast<int>(b * k);
}

}  // namespace

std::optional<std::pair<int, int>> ScreenSettings::ParseSize(std::string_view text) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // Splitting at the first 'x' is enough: in "540x960x2" the second part is "960x2", which
  // ParseInt refuses.
  auto w = ParseInt(text.substr(0, x)), h = ParseInt(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return std::nullopt;
  return std::make_pair(*w, *h);
}

std::optional<float> ScreenSettings::ParseDpi(std::string_view text) {
  // strtof needs a terminated string, which a view does not promise.
  std::string s(text);
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // With empty text `end` equals both the start and the end of the string, so emptiness is tested
  // separately. Overflow comes back as infinity and is refused as not finite.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0.0f) return std::nullopt;
  return v;
}

std::optional<SafeInsets> ScreenSettings::ParseInsets(std::string_view text) {
  int values[4];
  for (int i = 0; i < 4; ++i) {
    auto comma = text.find(',');
    // The first three parts must be followed by a comma and the last must not: "0,0,44" fails at
    // the third part and "1,2,3,4,5" at the fourth.
    if ((i < 3) != (comma != std::string_view::npos)) return std::nullopt;
    auto v = ParseInt(i < 3 ? text.substr(0, comma) : text);
    if (!v || *v < 0) return std::nullopt;
    values[i] = *v;
    if (i < 3) text.remove_prefix(comma + 1);
  }
  return SafeInsets{values[0], values[1], values[2], values[3]};
}

ScreenSettings ScreenSettings::LoadFile(const std::filesystem::path& path) {
  ScreenSettings out;
  std::ifstream in(path);
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  const std::string name = path.string();
  // With exceptions turned off, a syntax error yields a discarded value that is tested next.
  nlohmann::json d = nlohmann::json::parse(text.str(), nullptr, false);
  if (d.is_discarded() || !d.is_object()) {
    Log::Error("Screen settings " + name + ": not a JSON object; the default screen is used");
    return out;
  }
  auto refuse = [&](const std::string& key, const char* what) {
    Log::Error("Screen settings " + name + ": \"" + key + "\" " + what + "; its default is kept");
  };
  auto readInt = [&](const nlohmann::json& obj, const std::string& key, int& target, int lo, int hi) {
    if (!obj.contains(key)) return;
    const auto& v = obj[key];
    // Compared as long long before narrowing, so 5000000000 is refused instead of being cut to an
    // int. A number written as 540.0 is not an integer to the JSON library and is refused as well.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
      refuse(key, ("must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)).c_str());
      return;
    }
    target = v.get<int>();
  };
  readInt(d, "width", out.width, 1, 16384);
  readInt(d, "height", out.height, 1, 16384);
  if (d.contains("dpi")) {
    if (!d["dpi"].is_number() || !(d["dpi"].get<double>() > 0.0)) {
      refuse("dpi", "must be a number above 0");
    } else {
      out.dpi = d["dpi"].get<float>();
    }
  }
  if (d.contains("safeInsets")) {
    const auto& s = d["safeInsets"];
    if (!s.is_object()) {
      refuse("safeInsets", "must be an object of left, bottom, right and top");
    } else {
      readInt(s, "left", out.insets.left, 0, 16384);
      readInt(s, "bottom", out.insets.bottom, 0, 16384);
      readInt(s, "right", out.insets.right, 0, 16384);
      readInt(s, "top", out.insets.top, 0, 16384);
    }
  }
  return out;
}

Rect ScreenSettings::SafeAreaFor(int screenWidth, int screenHeight) const {
  SafeInsets in = insets;
  // Each axis is fitted alone, so insets too large for the width leave top and bottom unchanged.
  Fit(in.left, in.right, screenWidth);
  Fit(in.bottom, in.top, screenHeight);
  // The origin is the bottom-left corner: 540 x 960 with a top inset of 44 gives position (0, 0)
  // and size 540 x 916.
  return Rect(static_cast<float>(in.left), static_cast<float>(in.bottom),
              static_cast<float>(screenWidth - in.left - in.right), static_cast<float>(screenHeight - in.bottom - in.top));
}

void ScreenSettings::ApplyTo(ScreenState& screen) const {
  screen.width = width;
  screen.height = height;
  screen.dpi = dpi;
  screen.safeArea = SafeAreaFor(width, height);
  // The same limit as in Fit, tested on the unscaled insets, so the message appears just when
  // SafeAreaFor had to scale.
  if (insets.left + insets.right >= width || insets.bottom + insets.top >= height) {
    Log::Error("Screen settings: safe insets (" + std::to_string(insets.left) + ", " + std::to_string(insets.bottom) +
               ", " + std::to_string(insets.right) + ", " + std::to_string(insets.top) + ") leave no room on a " +
               std::to_string(width) + " x " + std::to_string(height) + " screen; scaled down to fit");
  }
  // A square screen counts as portrait.
  screen.orientation = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
