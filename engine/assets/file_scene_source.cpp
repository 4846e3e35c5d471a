/*
 * Finds and builds scenes stored as files. Both the existence check and the build derive the path
 * anew from the scene name and the resource store's current content root, and the build reads the
 * whole file before it hands any object to the world.
 */
#include "engine/assets/file_scene_source.hpp"

#include <filesystem>
#include <stdexcept>

#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/files.hpp"

namespace engine {

FileSceneSource::FileSceneSource(World& world, std::string folder) : world_(world), folder_(std::move(folder)) {}

std::string FileSceneSource::FileOf(const std::string& name) const {
  std::string error;
  // A slash is refused so that a name cannot reach into subfolders; an empty result means "no
  // file" to both callers.
  if (name.find('/') != std::string::npos || !ResourceStore::CheckPath(name, false, error)) return {};
  const ResourceStore* store = world_.FindService<ResourceStore>();
  if (!store || store->ContentRoot().empty()) return {};
  std::filesystem::path file = std::filesystem::path(store->ContentRoot());
  if (!folder_.empty()) file /= folder_;
  return (file / (name + ".scene")).string();
}

bool FileSceneSource::Has(const std::string& name) const {
  std::string file = FileOf(name);
  return !file.empty() && Files::Exists(file);
}

void FileSceneSource::Build(const std::string& name, Scene& scene) {
  const std::string file = FileOf(name);
  const std::string shown = (folder_.empty() ? "" : folder_ + "/") + name + ".scene";
  // This text stands when the name gives no path, since the read that could replace it is then
  // skipped.
  std::string error = "no such file";
  std::optional<std::string> text = file.empty() ? std::nullopt : Files::ReadAllText(file, &error);
  if (!text) throw std::runtime_error(shown + ": the file cannot be read (" + error + ")");
  std::optional<JsonValue> json = Json::Parse(*text, &error);
  if (!json) throw std::runtime_error(shown + ": not valid JSON: " + error);
  std::vector<std::string> errors;
  std::vector<std::unique_ptr<GameObject>> roots = ObjectFile::ReadScene(world_, *json, shown, errors);
  if (!errors.empty()) {
    std::string all;
    for (const std::string& e : errors) all += (all.empty() ? "" : "\n") + e;
    throw std::runtime_error(all);
  }
  // Reached only without errors; until here the roots belong to the local list, so a throw
  // discards them.
  for (auto& root : roots) world_.Adopt(std::move(root), scene);
}

}  // namespace engine
