/*
 * Lays the keys of a JSON file over the built-in defaults. Each key is checked on its own, so a
 * bad one costs only its own setting.
 */
#include "engine/ui/text/font_settings.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

FontSettings FontSettings::LoadFile(const std::filesystem::path& path) {
  FontSettings out;
  std::ifstream in(path);
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  const std::string name = path.string();
  // The false turns exceptions off; a syntax error gives a discarded value, tested next.
  const nlohmann::json d = nlohmann::json::parse(text.str(), nullptr, false);
  if (d.is_discarded() || !d.is_object()) {
    Log::Error("Font settings " + name + ": not a JSON object; the default fonts are used");
    return out;
  }
  auto resolve = [&path](const std::string& file) {
    // For "cfg/fonts.json", "../a.ttf" becomes "a.ttf"; the folding is done on the text alone,
    // without asking the disk.
    const std::filesystem::path p(file);
    return p.is_absolute() ? file : (path.parent_path() / p).lexically_normal().string();
  };
  if (d.contains("defaultFont")) {
    const auto& v = d["defaultFont"];
    if (v.is_string() && !v.get<std::string>().empty()) {
      out.defaultFont = resolve(v.get<std::string>());
    } else {
      Log::Error("Font settings " + name + ": \"defaultFont\" must be a file path; its default is kept");
    }
  }
  if (d.contains("fallbackFonts")) {
    const auto& v = d["fallbackFonts"];
    bool ok = v.is_array();
    std::vector<std::string> fonts;
    // Stops at the first bad entry and rejects the whole list, which is why the paths gather in a
    // local. An empty array passes and leaves no fallbacks.
    for (std::size_t i = 0; ok && i < v.size(); ++i) {
      ok = v[i].is_string() && !v[i].get<std::string>().empty();
      if (ok) fonts.push_back(resolve(v[i].get<std::string>()));
    }
    if (ok) {
      out.fallbackFonts = std::move(fonts);
    } else {
      Log::Error("Font settings " + name + ": \"fallbackFonts\" must be a list of file paths; its default is kept");
    }
  }
  return out;
}

}  // namespace engine
