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

bool Json::CheckDepth(std::string_view text, std::string* error) {
  // A scan of the brackets outside strings, so the parser never builds a value that is too deep.
  int depth = 0;
  bool inString = false;
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '\n':
        ++line;
        lineStart = i + 1;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth) {
          if (error) {
            *error = "nesting too deep at line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) +
                     ": more than " + std::to_string(kMaxDepth) + " levels of arrays and objects";
          }
          return false;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return true;
}

std::optional<JsonValue> Json::Parse(std::string_view text, std::string* error) {
  if (!CheckDepth(text, error)) return std::nullopt;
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
