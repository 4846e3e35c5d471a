// levelsmith: builds levels from drawings. With --manifest it builds every drawing the manifest
// names and the level collection; otherwise each drawing given. Output goes under --out (default:
// the game's resources). Exit 0 when everything was written, 1 on a refused drawing (nothing
// written), 2 on a bad command line.

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/levelsmith/level_manifest.hpp"

namespace {
int Usage() {
  std::cerr << "usage: levelsmith [--content DIR] [--out RESOURCES_DIR] (--manifest FILE | DRAWING.svg...)\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string content = PUZZLE_CONTENT_DIR;
  std::string out;
  std::string manifest;
  std::vector<std::string> drawings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--content") {
      if (!value(content)) return Usage();
    } else if (arg == "--out") {
      if (!value(out)) return Usage();
    } else if (arg == "--manifest") {
      if (!value(manifest)) return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      drawings.push_back(arg);
    }
  }
  if (manifest.empty() == drawings.empty()) return Usage();
  if (out.empty()) out = content + "/resources";

  std::map<std::string, std::string> files;
  std::string error;
  if (!manifest.empty()) {
    if (!levelsmith::LevelManifest::Build(manifest, content, files, error)) {
      std::cerr << "levelsmith: " << error << "\n";
      return 1;
    }
  } else {
    for (const auto& drawing : drawings) {
      levelsmith::LevelFiles level;
      if (!levelsmith::LevelManifest::BuildDrawing(drawing, content, level, error)) {
        std::cerr << "levelsmith: " << error << "\n";
        return 1;
      }
      files.insert(level.files.begin(), level.files.end());
    }
  }
  if (!levelsmith::LevelManifest::Write(files, out, error)) {
    std::cerr << "levelsmith: " << error << "\n";
    return 1;
  }
  std::cout << "levelsmith: " << files.size() << " files under " << out << "\n";
  return 0;
}
