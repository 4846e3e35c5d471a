/*
 * Lays a built level out in a temporary folder, points the game's resource store at it and loads
 * the picture, turning logged errors into the returned list. The files and borrowed clips must be
 * in place before the load, and the folder is deleted after it. The resource store, the type
 * registration and the console switch are reached through static calls, not passed in.
 */
#include "tools/levelsmith/level_validator.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resource_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/sorting_layers.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"
#include "puzzle/puzzle_types.hpp"

namespace levelsmith {

namespace fs = std::filesystem;

std::vector<std::string> LevelValidator::Validate(const LevelFiles& level, const std::vector<std::string>& borrowed,
                                                  const std::string& contentDir) {
  static int run = 0;
  // The process id keeps parallel runs of the tool apart and the counter keeps calls within one
  // run apart: "levelsmith-4711-0", then "levelsmith-4711-1".
  const fs::path scratch = fs::temp_directory_path() / ("levelsmith-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
  std::vector<std::string> problems;
  std::error_code ec;
  // Process ids are reused, so a run that was cut short may have left a folder of this name.
  fs::remove_all(scratch, ec);
  for (const auto& [path, bytes] : level.files) {
    const fs::path file = scratch / path;
    fs::create_directories(file.parent_path(), ec);
    // The unnamed stream closes at the end of the statement, so the bytes are out before the
    // loader reads them.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  for (const auto& path : borrowed) {
    const fs::path from = fs::path(contentDir) / "resources" / path;
    fs::create_directories((scratch / path).parent_path(), ec);
    if (!fs::copy_file(from, scratch / path, fs::copy_options::overwrite_existing, ec)) {
      problems.push_back(level.picturePath + ": names " + path + ", which the game's content lacks");
    }
  }
  // With a clip missing the load is skipped, and the list names just the missing clips.
  if (problems.empty()) {
    engine::ScopedLogCapture log;
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    {
      // The world lives in an inner block so that it is gone before the console comes back on and
      // the scratch folder is deleted.
      engine::World world;
      engine::SortingLayers::Of(world).LoadFile(contentDir + "/settings/sorting_layers.json");
      engine::ResourceStore::Current().SetContentRoot(scratch.string());
      auto prefab = GameModes::Sliced::Core::SlicedObjectLoader::Load(level.picturePath);
      for (const auto& entry : log.Entries()) {
        if (entry.level == engine::LogLevel::Error) problems.push_back(entry.message);
      }
      // A null result without a logged error must still give a problem, because an empty list
      // means success.
      if (!prefab && problems.empty()) problems.push_back(level.picturePath + ": the loader refused the picture");
    }
    engine::Log::SetConsoleOutput(true);
  }
  fs::remove_all(scratch, ec);
  return problems;
}

}  // namespace levelsmith
