/*
 * Turns one file into an asset, and a data asset back into JSON. Text is kept as it is; templates
 * and data assets share a read-and-parse step, then go through the object-file reader or the field
 * visit of their registered record type. On failure a loader returns null with the reason in
 * `error`.
 */
#include "engine/assets/asset_types.hpp"

#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/files.hpp"

namespace engine {

namespace {

// Puts line breaks between messages: "a" and "b" give two lines, an empty list gives an empty
// string.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Sets `error` whenever it returns nothing, so callers can return null without wording the failure
// again.
std::optional<JsonValue> ReadJsonFile(const AssetFile& file, std::string& error) {
  std::string why;
  std::optional<std::string> text = Files::ReadAllText(file.filePath, &why);
  if (!text) {
    error = file.Name() + ": the file cannot be read (" + why + ")";
    return std::nullopt;
  }
  std::optional<JsonValue> json = Json::Parse(*text, &why);
  if (!json) error = file.Name() + ": not valid JSON: " + why;
  return json;
}

}  // namespace

std::shared_ptr<Asset> LoadTextFile(const AssetFile& file, std::string& error) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(file.filePath, &why);
  if (!bytes) {
    error = file.Name() + ": the file cannot be read (" + why + ")";
    return nullptr;
  }
  // Bytes are copied one for one: no decoding or line-end conversion, and zero bytes stay in the
  // string.
  return std::make_shared<TextAsset>(std::string(bytes->begin(), bytes->end()));
}

std::shared_ptr<Asset> LoadPrefabFile(const AssetFile& file, std::string& error) {
  std::optional<JsonValue> json = ReadJsonFile(file, error);
  if (!json) return nullptr;
  World& world = file.world ? *file.world : World::Current();
  std::vector<std::string> errors;
  std::unique_ptr<GameObject> root = ObjectFile::ReadTemplate(world, *json, file.Name(), errors);
  if (!root) {
    error = Join(errors);
    return nullptr;
  }
  return std::make_shared<Prefab>(std::move(root));
}

std::shared_ptr<Asset> ReadDataAsset(const JsonValue& json, const std::string& file, std::string& error) {
  if (!json.is_object()) {
    error = file + ": a data asset is {\"type\": ..., \"fields\": {...}}";
    return nullptr;
  }
  // Stray top-level members are errors, while unknown names inside "fields" only warn: a misspelt
  // "feilds" would otherwise count as a missing member and yield an asset full of defaults.
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "type" && it.key() != "fields") {
      error = file + ": unknown member \"" + it.key() + "\" (a data asset has type, fields)";
      return nullptr;
    }
  }
  auto type = json.find("type");
  if (type == json.end() || !type->is_string()) {
    error = file + ": a data asset needs the \"type\" of its record";
    return nullptr;
  }
  const DataAssetType* registered = TypeRegistry::FindDataAsset(type->get<std::string>());
  if (!registered) {
    error = file + ": unknown data asset type '" + type->get<std::string>() + "'";
    return nullptr;
  }
  std::shared_ptr<Asset> asset = registered->create();
  auto fields = json.find("fields");
  // Without "fields" the asset keeps the values its record was created with.
  if (fields == json.end()) return asset;
  JsonReadOptions options;
  options.file = file;
  options.component = registered->name;
  options.unknownMembers = JsonReadOptions::Unknown::Warning;
  JsonReader reader(*fields, std::move(options));
  registered->visit(*asset, reader);
  reader.Finish();
  for (const std::string& w : reader.Warnings()) Log::Warning(w);
  // One error rejects the whole asset, even if the visit has already filled some fields.
  if (!reader.Errors().empty()) {
    error = Join(reader.Errors());
    return nullptr;
  }
  return asset;
}

JsonValue WriteDataAsset(Asset& asset, std::vector<std::string>& errors) {
  JsonValue json = JsonValue::object();
  // Looks up the run-time type of the object, so callers may pass a plain Asset reference.
  const DataAssetType* type = TypeRegistry::FindDataAsset(typeid(asset));
  if (!type) {
    errors.push_back(TypeRegistry::TypeName(typeid(asset)) + " is not a registered data asset type");
    return json;
  }
  json["type"] = type->name;
  JsonValue fields = JsonValue::object();
  JsonWriter writer(fields, JsonWriteOptions{});
  type->visit(asset, writer);
  // Errors are collected and the JSON is still returned, so callers must look at `errors` before
  // using it.
  for (const std::string& e : writer.Errors()) errors.push_back(type->name + ", " + e);
  json["fields"] = std::move(fields);
  return json;
}

std::shared_ptr<Asset> LoadDataAssetFile(const AssetFile& file, std::string& error) {
  std::optional<JsonValue> json = ReadJsonFile(file, error);
  if (!json) return nullptr;
  return ReadDataAsset(*json, file.Name(), error);
}

void RegisterAssetTypes() {
  TypeRegistry::RegisterAssetLoader<Prefab>(".prefab", LoadPrefabFile);
  // Registered for the base Asset because the concrete type is known only once the file's "type"
  // has been read.
  TypeRegistry::RegisterAssetLoader<Asset>(".asset", LoadDataAssetFile);
  for (const char* ext : {".txt", ".json", ".csv", ".xml", ".bytes"}) TypeRegistry::RegisterAssetLoader<TextAsset>(ext, LoadTextFile);
}

}  // namespace engine
