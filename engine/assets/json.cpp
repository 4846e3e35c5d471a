#include "engine/assets/json.hpp"

#include <mutex>

#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
std::mutex settingsMutex;
JsonSettings& Settings() {
  static JsonSettings settings;
  return settings;
}
}  // namespace

const JsonSettings& Json::Defaults() {
  std::lock_guard lock(settingsMutex);
  return Settings();
}

void Json::SetDefaults(const JsonSettings& settings) {
  std::lock_guard lock(settingsMutex);
  Settings() = settings;
}

void Json::ResetDefaults() { SetDefaults(JsonSettings{}); }

std::string Json::Dump(const JsonValue& value) {
  JsonSettings settings;
  {
    std::lock_guard lock(settingsMutex);
    settings = Settings();
  }
  return Dump(value, settings);
}

std::string Json::Dump(const JsonValue& value, const JsonSettings& settings) {
  return value.dump(settings.indent < 0 ? -1 : settings.indent, ' ', false, JsonValue::error_handler_t::replace);
}

std::optional<JsonValue> Json::Parse(std::string_view text, std::string* error) {
  try {
    return JsonValue::parse(text.begin(), text.end());
  } catch (const JsonValue::parse_error& e) {
    if (error) {
      // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 2: ...".
      std::string what = e.what();
      std::size_t at = what.find("] ");
      *error = at == std::string::npos ? what : what.substr(at + 2);
    }
    return std::nullopt;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

JsonWriteOptions Json::RecordWriteOptions() {
  JsonWriteOptions options;
  options.enumsAsNames = false;
  return options;
}

JsonReadOptions Json::RecordReadOptions() {
  JsonReadOptions options;
  options.unknownMembers = JsonReadOptions::Unknown::Ignore;
  return options;
}

std::optional<JsonValue> Json::ParseForDeserialize(std::string_view text, const std::type_info& type) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  std::string error;
  std::optional<JsonValue> json = Parse(text, &error);
  if (!json) {
    LogDeserializeError(type, error);
    return std::nullopt;
  }
  if (json->is_null()) return std::nullopt;
  return json;
}

void Json::LogDeserializeError(const std::type_info& type, const std::string& error) {
  Log::Error("JSON text could not be read as " + TypeRegistry::TypeName(type) + ": " + error);
}

}  // namespace engine
