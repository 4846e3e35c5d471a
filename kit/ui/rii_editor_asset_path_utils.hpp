#pragma once
// The resource path an asset was authored under, for the block records that editor tooling exports.
// The running game loads assets but keeps no record of where they were authored, so every path it
// exports is the empty string. Stateless.

#include <string>

namespace engine {
class Asset;
}  // namespace engine

class RiiEditorAssetPathUtils {
 public:
  static std::string ExportResourcesPath(const engine::Asset* asset) {
    (void)asset;
    return std::string();
  }
};
