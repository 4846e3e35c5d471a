/*
 * Holds the ordered list of sorting layers and answers lookups between names, ids and draw
 * positions by scanning it. Loading runs from file to text to JSON to a candidate list, which
 * replaces the current one only after every check has passed. Names that were not found are
 * remembered, so each is warned about once per set of layers.
 */
#include "engine/render/sorting_layers.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/files.hpp"

namespace engine {

// Lookups fall back to id 0, so the list holds "Default" from the start.
SortingLayers::SortingLayers() : layers_{{"Default", 0}} {}

SortingLayers& SortingLayers::Of(World& world) { return world.Service<SortingLayers>(); }

bool SortingLayers::LoadFile(const std::filesystem::path& path) {
  std::string why;
  std::optional<std::string> text = Files::ReadAllText(path.string(), &why);
  if (!text) {
    Log::Error("Sorting layers: cannot open " + path.string() + " (" + why + "); keeping the current layers");
    return false;
  }
  return LoadJson(*text, path.string());
}

bool SortingLayers::LoadJson(const std::string& text, const std::string& source) {
  auto fail = [&](const std::string& why) {
    Log::Error("Sorting layers: " + source + ": " + why + "; keeping the current layers");
    return false;
  };
  std::string depth;
  // Runs before the parser, so text rejected here never reaches it.
  if (!Json::CheckDepth(text, &depth)) return fail("not valid JSON: " + depth);
  // With exceptions turned off, bad syntax comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  // The order matters: the key is looked up only once the document is known to be an object.
  if (!doc.is_object() || !doc.contains("sortingLayers") || !doc["sortingLayers"].is_array())
    return fail("expected an object with the array \"sortingLayers\"");
  std::vector<SortingLayerEntry> layers;
  const auto& list = doc["sortingLayers"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string where = "sortingLayers[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("id") ||
        !e["id"].is_number_integer())
      return fail(where + " needs a text \"name\" and a whole number \"id\"");
    layers.push_back({e["name"].get<std::string>(), e["id"].get<int>()});
  }
  std::string error;
  // Passing an error string keeps SetLayers from logging, so the failure is logged once, here,
  // with the source.
  if (!SetLayers(std::move(layers), source, &error)) return fail(error);
  return true;
}

bool SortingLayers::SetLayers(std::vector<SortingLayerEntry> layers, const std::string& source, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) {
      *error = why;
    } else {
      Log::Error("Sorting layers: " + source + ": " + why + "; keeping the current layers");
    }
    return false;
  };
  std::set<std::string> names;
  std::set<int> ids;
  bool hasDefault = false;
  for (const auto& l : layers) {
    if (l.name.empty()) return fail("a layer has an empty name");
    // The insert does the duplicate check: its second value is false when the name is already in
    // the set.
    if (!names.insert(l.name).second) return fail("the layer name \"" + l.name + "\" appears twice");
    if (!ids.insert(l.id).second) return fail("the layer id " + std::to_string(l.id) + " appears twice");
    // The name and id 0 are tied both ways: "Default" with id 3 fails, and so does "Back" with id
    // 0.
    if (l.name == "Default") {
      if (l.id != 0) return fail("the layer \"Default\" must have id 0");
      hasDefault = true;
    } else if (l.id == 0) {
      return fail("id 0 belongs to the layer \"Default\"");
    }
  }
  if (!hasDefault) return fail("the layer \"Default\" (id 0) is missing");
  // Nothing was changed before this point, so each failure above leaves the old layers whole.
  layers_ = std::move(layers);
  // A name missing from the old layers may exist now, and one still missing deserves a new
  // warning.
  warnedNames_.clear();
  return true;
}

int SortingLayers::NameToId(const std::string& name) const {
  for (const auto& l : layers_) {
    if (l.name == name) return l.id;
  }
  // Renderers may ask for the same missing name repeatedly; only the first insert succeeds and
  // logs.
  if (warnedNames_.insert(name).second) Log::Warning("Sorting layer \"" + name + "\" does not exist; using \"Default\"");
  return 0;
}

std::string SortingLayers::IdToName(int id) const {
  for (const auto& l : layers_) {
    if (l.id == id) return l.name;
  }
  return {};
}

bool SortingLayers::IsValid(int id) const {
  for (const auto& l : layers_) {
    if (l.id == id) return true;
  }
  return false;
}

// The result is the position in the list, not the id. With Back (5), Default (0), Front (3), id 3
// gives 2, and the unknown id 9 gives 1, the place of "Default" noted during the scan.
int SortingLayers::DrawOrder(int id) const {
  int defaultOrder = 0;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].id == id) return static_cast<int>(i);
    if (layers_[i].id == 0) defaultOrder = static_cast<int>(i);
  }
  return defaultOrder;
}

}  // namespace engine
