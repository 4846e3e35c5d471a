#pragma once
// Reads serialised fields from JSON: the visitor that loads components, records and data assets from
// files. Every problem (a value of the wrong kind, an unknown enum name, a dangling reference, a
// missing asset, an unknown member) becomes one message naming the file, the object path, the
// component and the field path ("_parts[2].View"); the caller decides whether the load fails. Fields
// that the JSON lacks keep their values.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/json_value.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class Object;

struct JsonReadOptions {
  // Named at the start of every message when set.
  std::string file;
  std::string objectPath;
  std::string component;
  // What a member that no field declares is: an error (object files), a warning (data assets, so that
  // older files keep loading), or nothing (saved records).
  enum class Unknown { Error, Warning, Ignore } unknownMembers = Unknown::Error;
  // The object or component at a reference path of the file; nullptr with `error` set when there is
  // none. Without it, references are refused ("not allowed here").
  std::function<Object*(std::string_view path, std::string& error)> resolveReference;
  // Puts the asset at a resource path into the slot; false with `error` set. Without it, assets come
  // from the current world's resource store.
  std::function<bool(std::string_view path, AssetSlot& slot, std::string& error)> resolveAsset;
};

class JsonReader final : public FieldVisitor {
 public:
  // Reads the fields of one record from the members of `record` (a JSON object).
  JsonReader(const JsonValue& record, JsonReadOptions options);
  // Reads a single value: the first Field call, whatever its name, takes `value`.
  static JsonReader ForValue(const JsonValue& value, JsonReadOptions options);

  Mode GetMode() const override { return Mode::Read; }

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

  // Reports the members of the outermost record that no field asked for. Call once, after VisitFields.
  void Finish();

  const std::vector<std::string>& Errors() const { return errors_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  struct Frame {
    enum class Kind { Slot, Object, Array } kind;
    const JsonValue* node;
    std::size_t next = 0;              // arrays: the next element; slots: 1 once taken
    std::vector<std::string> visited;  // objects: the names the fields asked for
    std::string segment;               // how this frame was entered, for field paths
  };

  JsonReader(const JsonValue& node, JsonReadOptions options, Frame::Kind kind);
  // The JSON of the next field, or nullptr when the JSON does not have it.
  const JsonValue* Take(std::string_view name);
  bool ReadFloats(const JsonValue& j, std::size_t count, float* out);
  void Fail(const std::string& problem);
  // True, with the error noted, when one more record or list would nest too deep.
  bool TooDeep();
  void ReportUnknown(const Frame& frame);
  std::string Prefix() const;
  std::string FieldPath() const;

  JsonReadOptions options_;
  std::vector<Frame> frames_;
  std::string current_;  // the segment of the field being read
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
};

}  // namespace engine
