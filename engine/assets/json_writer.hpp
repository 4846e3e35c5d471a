#pragma once
// Writes serialised fields as JSON: the visitor that saves components, records and data assets.
// Floats are written with the fewest digits that read back as the same float, vectors and colours as
// arrays, enums by name (files) or by number (saved records), references as paths of the file and
// assets as their resource paths.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/json_value.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class Object;

struct JsonWriteOptions {
  bool enumsAsNames = true;
  // The path of a referenced object in the file being written; nothing, with `error` set, when it has
  // none. Without it references are written as null, with an error.
  std::function<std::optional<std::string>(const Object* object, std::string& error)> pathOf;
};

class JsonWriter final : public FieldVisitor {
 public:
  // Writes into `out`: the fields of a record as members of an object, or, for a single
  // Field("", value), the value itself.
  JsonWriter(JsonValue& out, JsonWriteOptions options);

  Mode GetMode() const override { return Mode::Write; }

  void Value(std::string_view name, bool& v) override;
  void Value(std::string_view name, int& v) override;
  void Value(std::string_view name, std::int64_t& v) override;
  void Value(std::string_view name, float& v) override;
  void Value(std::string_view name, double& v) override;
  void Value(std::string_view name, std::string& v) override;
  void Value(std::string_view name, Vector2& v) override;
  void Value(std::string_view name, Vector3& v) override;
  void Value(std::string_view name, Vector4& v) override;
  void Value(std::string_view name, Quaternion& v) override;
  void Value(std::string_view name, Color& v) override;
  void EnumValue(std::string_view name, int& value, const EnumNames& names) override;
  void Reference(std::string_view name, ReferenceSlot& slot) override;
  void AssetReference(std::string_view name, AssetSlot& slot) override;
  void EventField(std::string_view name, SerializedEventBase& event) override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  bool BeginList(std::string_view name, std::size_t& count) override;
  void EndList() override;

  // Fields that could not be written (their value is written as null).
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  JsonValue& Put(std::string_view name, JsonValue value);
  void Fail(std::string_view name, const std::string& problem);

  JsonWriteOptions options_;
  std::vector<JsonValue*> stack_;
  std::vector<std::string> path_;
  std::vector<std::string> errors_;
};

}  // namespace engine
