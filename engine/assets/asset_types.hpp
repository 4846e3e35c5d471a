#pragma once
// Registers the asset types of this layer with the type registry: text files as TextAsset (".txt",
// ".json", ".csv", ".xml", ".bytes"), object templates as Prefab (".prefab") and data assets (".asset",
// a JSON file of one registered record type). Call once at start-up, with the other layers'
// registrations (docs/engine-data.md); calling it again does nothing.

#include <memory>
#include <string>

#include "engine/assets/type_registry.hpp"

namespace engine {

void RegisterAssetTypes();

// The loaders, for layers that load such files from elsewhere.
std::shared_ptr<Asset> LoadPrefabFile(const AssetFile& file, std::string& error);
std::shared_ptr<Asset> LoadDataAssetFile(const AssetFile& file, std::string& error);
std::shared_ptr<Asset> LoadTextFile(const AssetFile& file, std::string& error);

// A data asset read from JSON ({"type": ..., "fields": {...}}); `file` names it in messages. Unknown
// fields are warnings (logged), everything else that does not match is an error.
std::shared_ptr<Asset> ReadDataAsset(const JsonValue& json, const std::string& file, std::string& error);
// The JSON of a data asset of a registered type, as ReadDataAsset reads it.
JsonValue WriteDataAsset(Asset& asset, std::vector<std::string>& errors);

}  // namespace engine
