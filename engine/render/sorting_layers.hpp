#pragma once
// The project's sorting layers: named layers with fixed ids, in draw order (earlier layers are drawn
// first, so later ones cover them). A project setting read from a data file
// (content/settings/sorting_layers.json, format in README.md); until one is loaded only "Default"
// (id 0) exists. One per world, as a world service.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace engine {

class World;

struct SortingLayerEntry {
  std::string name;
  int id = 0;
};

class SortingLayers {
 public:
  SortingLayers();

  // The world's layers (installed on first use).
  static SortingLayers& Of(World& world);

  // Replaces the layers from a file or a JSON text. On any error the current layers stay, the error
  // (naming the file and the entry) is logged and false returned.
  bool LoadFile(const std::filesystem::path& path);
  bool LoadJson(const std::string& text, const std::string& source);
  // The same checks as the loaders: unique names and ids, "Default" with id 0 among them.
  bool SetLayers(std::vector<SortingLayerEntry> layers, const std::string& source, std::string* error = nullptr);

  const std::vector<SortingLayerEntry>& Layers() const { return layers_; }
  // The id of a named layer; 0 ("Default") with a warning for a name that no layer has.
  int NameToId(const std::string& name) const;
  // The name of a layer id; empty for an unknown id.
  std::string IdToName(int id) const;
  bool IsValid(int id) const;
  // The layer's place in the draw order (0 first); an unknown id sorts as "Default".
  int DrawOrder(int id) const;

 private:
  std::vector<SortingLayerEntry> layers_;
  mutable std::set<std::string> warnedNames_;
};

}  // namespace engine
