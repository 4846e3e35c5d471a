#pragma once
// Scenes from files: the scene "Main" is the file <content root>/Scenes/Main.scene, in the object-file
// format ({"objects": [...]}, docs/formats.md). Added to the world's scene manager by InstallDataLayer, so
// SceneManager::LoadSceneAsync loads scene files as well as the builders registered in code (a builder
// of the same name wins).

#include <string>

#include "engine/core/scene_manager.hpp"

namespace engine {

class World;

class FileSceneSource final : public SceneSource {
 public:
  explicit FileSceneSource(World& world, std::string folder = "Scenes");

  bool Has(const std::string& name) const override;
  // Builds every root object of the file into `scene`; throws with every problem of the file when it
  // does not match (nothing of it is built then).
  void Build(const std::string& name, Scene& scene) override;

  // The file of a scene name, empty for a name that is not a plain file name.
  std::string FileOf(const std::string& name) const;

 private:
  World& world_;
  std::string folder_;
};

}  // namespace engine
