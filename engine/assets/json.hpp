#pragma once
// JSON text for the engine and the game: the process-wide output defaults (indented, as the game's
// records install them), parsing that never throws, and the mapping between a record's declared
// fields (VisitFields) and JSON members named after the fields. Members that the text lacks keep the
// record's defaults and members that the record does not declare are ignored, so saved records of
// older and newer versions still read. Enums are written as numbers, as the saved records expect.
//
// Process-wide; the defaults are set at start-up on the main thread.

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/assets/json_reader.hpp"
#include "engine/assets/json_value.hpp"
#include "engine/assets/json_writer.hpp"

namespace engine {

struct JsonSettings {
  // Spaces per level of indentation; negative: everything on one line.
  int indent = 2;
};

class Json {
 public:
  static const JsonSettings& Defaults();
  static void SetDefaults(const JsonSettings& settings);
  // Back to indented output (tests).
  static void ResetDefaults();

  // The text of a value with the defaults, or with the given settings. Never throws: text that is not
  // valid UTF-8 is written with replacement characters.
  static std::string Dump(const JsonValue& value);
  static std::string Dump(const JsonValue& value, const JsonSettings& settings);

  // How deep arrays and objects may nest in any text or value the engine reads. The game's files
  // nest a dozen levels; the bound keeps the recursive walks over values (copying, writing, reading
  // fields) far from the end of the stack, whatever a broken or hostile file holds.
  static constexpr int kMaxDepth = 256;

  // The value of the text, or nothing with a description of the fault (line and column). Text nested
  // deeper than kMaxDepth is refused like any other malformed text. Never throws.
  static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
  // False, with the line and column where the text first goes deeper than kMaxDepth, for text that
  // nests too deep; true otherwise (also for text that is not JSON at all: Parse says why).
  static bool CheckDepth(std::string_view text, std::string* error = nullptr);

  // ---- values and records ----
  // A value of any field kind (numbers, bool, text, enums, vectors, colours, lists, records).
  template <class T>
  static JsonValue ToJson(const T& value) {
    JsonValue out;
    JsonWriter writer(out, RecordWriteOptions());
    // The writer only reads the fields, but VisitFields is declared on non-const objects.
    writer.Field("", const_cast<T&>(value));
    return out;
  }
  template <class T>
  static std::string Serialize(const T& value) {
    return Dump(ToJson(value));
  }

  // Fills `out` from `json`: members that `json` lacks keep their values, unknown members are ignored.
  // False with a description when a member has the wrong kind (then `out` may be partly filled).
  template <class T>
  static bool FromJson(const JsonValue& json, T& out, std::string* error = nullptr) {
    JsonReader reader = JsonReader::ForValue(json, RecordReadOptions());
    reader.Field("", out);
    if (reader.Errors().empty()) return true;
    if (error) *error = reader.Errors().front();
    return false;
  }

  // A fresh T read from the text. False, without a word, for missing, empty or "null" text; false
  // with one error line in the log for malformed text or a value of the wrong shape. Never throws;
  // `out` is changed only on success.
  template <class T>
  static bool TryDeserialize(std::string_view text, T& out) {
    std::optional<JsonValue> json = ParseForDeserialize(text, typeid(T));
    if (!json) return false;
    T value{};
    std::string error;
    if (!FromJson(*json, value, &error)) {
      LogDeserializeError(typeid(T), error);
      return false;
    }
    out = std::move(value);
    return true;
  }
  template <class T>
  static bool TryDeserialize(const std::optional<std::string>& text, T& out) {
    return text ? TryDeserialize(std::string_view(*text), out) : false;
  }
  template <class T>
  static bool TryDeserialize(const std::string& text, T& out) {
    return TryDeserialize(std::string_view(text), out);
  }
  template <class T>
  static bool TryDeserialize(const char* text, T& out) {
    return text ? TryDeserialize(std::string_view(text), out) : false;
  }
  // The value of the text, or T's default when TryDeserialize says false.
  template <class T>
  static T Deserialize(std::string_view text) {
    T value{};
    TryDeserialize(text, value);
    return value;
  }

 private:
  static JsonWriteOptions RecordWriteOptions();
  static JsonReadOptions RecordReadOptions();
  // Nothing for missing, empty and "null" text (silently) and for malformed text (logged).
  static std::optional<JsonValue> ParseForDeserialize(std::string_view text, const std::type_info& type);
  static void LogDeserializeError(const std::type_info& type, const std::string& error);
};

}  // namespace engine
