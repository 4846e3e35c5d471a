#pragma once
// Base of every loadable asset (sprites, sounds, texts, data assets). An asset knows the name and the
// resource path it was loaded from; it is shared (std::shared_ptr) by everyone who uses it.

#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  // The file name without folder or extension, as the editor shows it.
  const std::string& AssetName() const { return assetName_; }
  // The path it was loaded by (relative to the content root, without extension); empty when made
  // at run time.
  const std::string& AssetPath() const { return assetPath_; }
  void SetAssetIdentity(std::string path, std::string name) {
    assetPath_ = std::move(path);
    assetName_ = std::move(name);
  }

 private:
  std::string assetName_;
  std::string assetPath_;
};

}  // namespace engine
