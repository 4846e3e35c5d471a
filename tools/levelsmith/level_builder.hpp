#pragma once
// Turns one drawing into the files of a level: a trimmed PNG and a .sprite per part, follower,
// decoration, drop zone, replacement and silhouette mask; the picture template (.prefab) in the
// level format with home positions from the drawing, the tray layout, both colliders per part, the
// twins under "AnimationRoot"; and the level asset. Everything in memory, keyed by resource path, so
// nothing is written unless the whole level builds. The same drawing gives the same bytes.

#include <map>
#include <string>
#include <vector>

#include "tools/levelsmith/picture_source.hpp"

namespace levelsmith {

struct LevelFiles {
  std::string level;        // the level's name
  std::string picturePath;  // resource path of the template, "Levels/Pictures/<level>"
  std::string assetPath;    // resource path of the level asset, "Levels/Sliced/<level>"
  // Also written: "Scenes/Level<level>.scene", which plays the level alone through the mode scene.
  std::map<std::string, std::string> files;  // resource path with extension -> bytes
};

class LevelBuilder {
 public:
  struct Options {
    std::vector<std::string> effectIds;  // the mode scene's effect table; empty: not checked
    // The screen a part must fit in, world units (the mode camera's view at 9:16).
    double screenWidth = 5.625;
    double screenHeight = 10.0;
    double pictureCentreY = 1.8;  // world y of the picture's centre
  };

  // False with `error` as "<file>: <where>: <what is wrong>".
  static bool Build(const PictureSource& picture, const Options& options, LevelFiles& out, std::string& error);
};

}  // namespace levelsmith
