/*
 * Turns drawings into checked resource files held in memory, then puts them on disk as a separate
 * step. BuildDrawing chains SvgPicture::Read, LevelBuilder::Build and LevelValidator::Validate for
 * one drawing. Build runs it for each manifest entry and adds the rule and collection assets last,
 * once the drawings have succeeded. The result passes to Write as a map from path under the
 * resource root to bytes, and Build empties that map when it fails.
 */
#include "tools/levelsmith/level_manifest.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tools/levelsmith/level_validator.hpp"
#include "tools/levelsmith/svg_picture.hpp"

namespace levelsmith {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Binary mode keeps the bytes exact, which the comparison in Write relies on. An empty file counts
// as read and gives empty text; false means the file could not be opened.
bool ReadText(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

// A scene that cannot be read or parsed gives an empty list, which LevelBuilder::Options takes as
// "not checked", so the effect names then go unchecked and the build carries on.
std::vector<std::string> LevelManifest::EffectIds(const std::string& contentDir) {
  std::vector<std::string> ids;
  std::string text;
  if (!ReadText(contentDir + "/resources/Scenes/SlicedGame.scene", text)) return ids;
  // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next line.
  const Json scene = Json::parse(text, nullptr, false);
  if (scene.is_discarded() || !scene.contains("objects")) return ids;
  for (const auto& object : scene["objects"]) {
    for (const auto& component : object.value("components", Json::array())) {
      if (component.value("type", "") != "EffectManager") continue;
      for (const auto& effect : component["fields"].value("_effects", Json::array())) ids.push_back(effect.value("_id", ""));
    }
  }
  return ids;
}

bool LevelManifest::BuildDrawing(const std::string& svgFile, const std::string& contentDir, LevelFiles& out, std::string& error) {
  std::string text;
  if (!ReadText(svgFile, text)) {
    error = svgFile + ": cannot be read";
    return false;
  }
  PictureSource picture;
  if (!SvgPicture::Read(svgFile, text, picture, error)) return false;
  LevelBuilder::Options options;
  options.effectIds = EffectIds(contentDir);
  if (!LevelBuilder::Build(picture, options, out, error)) return false;
  // The end clips belong to the game's content and are not among the built files, so the validator
  // has to copy them in. The drawing names them without extension: "Anim/Wave" becomes
  // "Anim/Wave.asset".
  std::vector<std::string> borrowed;
  for (const auto& clip : picture.endClips) borrowed.push_back(clip + ".asset");
  auto problems = LevelValidator::Validate(out, borrowed, contentDir);
  if (!problems.empty()) {
    error = svgFile + ": the level loader refuses what was built:";
    for (const auto& p : problems) error += "\n  " + p;
    // The level was fully built by now, so its bytes are dropped to keep a refused level from
    // being written.
    out.files.clear();
    return false;
  }
  return true;
}

bool LevelManifest::Build(const std::string& manifestFile, const std::string& contentDir,
                          std::map<std::string, std::string>& files, std::string& error) {
  files.clear();
  std::string text;
  if (!ReadText(manifestFile, text)) {
    error = manifestFile + ": cannot be read";
    return false;
  }
  const Json manifest = Json::parse(text, nullptr, false);
  // Returns false so that a check can end with "return fail(...)", and empties the map so that
  // levels built earlier do not outlast the failure.
  auto fail = [&](const std::string& what) {
    error = manifestFile + ": " + what;
    files.clear();
    return false;
  };
  if (manifest.is_discarded() || !manifest.is_object()) return fail("not a JSON object");
  if (!manifest.contains("collection") || !manifest["collection"].is_string()) return fail("\"collection\" (a resource path) is missing");
  if (!manifest.contains("levels") || !manifest["levels"].is_array() || manifest["levels"].empty()) {
    return fail("\"levels\" (a list of drawings) is missing or empty");
  }
  // Drawing names are relative to the manifest: "art/levels.json" with the entry "cat.svg" reads
  // "art/cat.svg".
  const fs::path folder = fs::path(manifestFile).parent_path();
  std::set<std::string> names;
  Json addresses = Json::array();
  auto build = [&](const Json& entry, bool inCollection) {
    if (!entry.is_string()) return fail("a drawing entry is not a file name");
    LevelFiles level;
    // BuildDrawing has already put the drawing's name in the error, so fail is not used here; it
    // would overwrite that message.
    if (!BuildDrawing((folder / entry.get<std::string>()).string(), contentDir, level, error)) {
      files.clear();
      return false;
    }
    // Different files can give one level name, as "a/cat.svg" and "b/cat.svg" do. Their paths
    // would then collide, and the insert below keeps the first entry for a key, mixing two levels
    // without a word.
    if (!names.insert(level.level).second) return fail("two drawings make the level \"" + level.level + "\"");
    files.insert(level.files.begin(), level.files.end());
    if (inCollection) addresses.push_back({{"address", level.assetPath}});
    return true;
  };
  for (const auto& entry : manifest["levels"]) {
    if (!build(entry, true)) return false;
  }
  // Benchmarks are optional. They share the name check with the levels but get no address in the
  // collection.
  for (const auto& entry : manifest.value("benchmarks", Json::array())) {
    if (!build(entry, false)) return false;
  }
  Json fields = Json::object();
  if (manifest.contains("rule")) {
    const Json& rule = manifest["rule"];
    if (!rule.is_object() || !rule.contains("path") || !rule["path"].is_string()) return fail("\"rule\" needs a \"path\"");
    Json ruleFields = Json::object();
    for (const char* key : {"startLevelLaunchRule", "countLaunchRuleBetweenNewLevels", "countRepeatLevelsBetweenNewLevels"}) {
      // An absent key is left out of the asset instead of being written with a default.
      if (!rule.contains(key)) continue;
      if (!rule[key].is_number_integer() || rule[key].get<int>() < 0) return fail(std::string("\"rule\".") + key + " is not a whole number >= 0");
      ruleFields[key] = rule[key];
    }
    // The path is given without extension: "Rules/Queue" writes "Rules/Queue.asset", while the
    // collection refers to "Rules/Queue". The ordered JSON type keeps keys in insertion order, so
    // the same manifest gives the same text.
    files[rule["path"].get<std::string>() + ".asset"] = Json({{"type", "RuleQueueRepeatLevel"}, {"fields", ruleFields}}).dump(2) + "\n";
    fields["_ruleCollection"] = rule["path"];
  }
  fields["_levels"] = addresses;
  files[manifest["collection"].get<std::string>() + ".asset"] = Json({{"type", "LevelsCollection"}, {"fields", fields}}).dump(2) + "\n";
  return true;
}

bool LevelManifest::Write(const std::map<std::string, std::string>& files, const std::string& resourceRoot, std::string& error) {
  std::set<fs::path> spriteFolders;
  std::error_code ec;
  for (const auto& [path, bytes] : files) {
    const fs::path file = fs::path(resourceRoot) / path;
    // Just the folders this call writes into are remembered, so the sprites of levels outside the
    // map are left as they are.
    if (path.rfind("Sprites/Levels/", 0) == 0) spriteFolders.insert(file.parent_path());
    std::string old;
    if (ReadText(file.string(), old) && old == bytes) continue;
    // The error code is not looked at here: if the folder is missing, the stream below fails to
    // open and that is reported.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
      error = file.string() + ": cannot be written";
      return false;
    }
  }
  // Clearing out comes after the writing, so a failed write returns before anything is removed.
  // This drops, for example, the sprite of a part that has since been renamed.
  for (const fs::path& folder : spriteFolders) {
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      // The generic form uses forward slashes, as the map's keys do, so the lookup matches on any
      // platform. Subfolders are not regular files and stay.
      const std::string relative = fs::relative(entry.path(), resourceRoot).generic_string();
      if (entry.is_regular_file() && !files.count(relative)) fs::remove(entry.path(), ec);
    }
  }
  return true;
}

}  // namespace levelsmith
