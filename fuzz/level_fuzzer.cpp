// Object, scene and level files: the input is a level's picture template, loaded through the level
// loader from a content folder that holds the shipped content beside it (so sprites, effects and data
// it names resolve), and the same text read as a scene file.

#include <filesystem>

#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/sorting_layers.hpp"
#include "fuzz/fuzz_support.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"
#include "puzzle/puzzle_types.hpp"

namespace {

namespace fs = std::filesystem;

struct Setup {
  engine::World world;
  fs::path root = fuzzsupport::Scratch() / "resources";
  Setup() {
    fuzzsupport::QuietLog();
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    const fs::path content = fs::path(PUZZLE_SOURCE_DIR) / "content";
    engine::SortingLayers::Of(world).LoadFile(content / "settings" / "sorting_layers.json");
    fs::create_directories(root / "Levels");
    for (const auto& entry : fs::directory_iterator(content / "resources")) {
      if (entry.path().filename() == "Levels") continue;
      if (entry.is_directory()) fs::create_directory_symlink(entry.path(), root / entry.path().filename());
      else fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    engine::ResourceStore::Current().SetContentRoot(root.string());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  std::string_view text = fuzzsupport::Text(data, size);
  fuzzsupport::WriteFile(setup.root / "Levels" / "Fuzz.prefab", text);
  engine::ResourceStore& store = engine::ResourceStore::Current();
  store.Refresh();
  (void)GameModes::Sliced::Core::SlicedObjectLoader::Load("Levels/Fuzz");
  store.UnloadUnused();

  if (std::optional<engine::JsonValue> json = engine::Json::Parse(text)) {
    std::vector<std::string> errors;
    auto roots = engine::ObjectFile::ReadScene(setup.world, *json, "Fuzz.scene", errors);
    roots.clear();
    store.UnloadUnused();
  }
  return 0;
}
