#pragma once
// The level tool's front: builds one drawing into a checked level, or every drawing a manifest names
// (the collection's levels in playing order and the benchmark pictures) with the level collection
// asset and its order rule, and writes the result under a resource root. Nothing is written unless
// every level built and passed the loader's checks.

#include <map>
#include <string>
#include <vector>

#include "tools/levelsmith/level_builder.hpp"

namespace levelsmith {

class LevelManifest {
 public:
  // The effect names of the mode scene's effect table (resources/Scenes/SlicedGame.scene).
  static std::vector<std::string> EffectIds(const std::string& contentDir);
  // One drawing, read, built and checked by the level loader. False with `error` naming the drawing.
  static bool BuildDrawing(const std::string& svgFile, const std::string& contentDir, LevelFiles& out, std::string& error);
  // Every drawing of the manifest, the collection and its rule; `files` by resource path.
  static bool Build(const std::string& manifestFile, const std::string& contentDir, std::map<std::string, std::string>& files,
                    std::string& error);
  // Writes the files under `resourceRoot` (a file with the same bytes is left alone) and removes
  // what a level's sprite folder holds beyond them.
  static bool Write(const std::map<std::string, std::string>& files, const std::string& resourceRoot, std::string& error);
};

}  // namespace levelsmith
