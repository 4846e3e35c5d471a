/*
 * Builds a JSON value in place from the fields that a visitor call names. Values go through Put
 * into the innermost open container, the top of stack_; Begin calls push a new container there and
 * End calls pop it, with path_ keeping the names for messages. A reference, asset or listener that
 * cannot be written adds an error, and the writing goes on, so the output is complete in form even
 * when errors were noted.
 */
#include "engine/assets/json_writer.hpp"

#include "engine/assets/serialized_event.hpp"
#include "engine/core/asset.hpp"
#include "engine/core/component.hpp"

namespace engine {

namespace {
JsonValue Floats(std::initializer_list<float> values) {
  JsonValue a = JsonValue::array();
  for (float f : values) a.push_back(JsonFromFloat(f));
  return a;
}
}  // namespace

// The stack points straight at `out`, which must outlive the writer.
JsonWriter::JsonWriter(JsonValue& out, JsonWriteOptions options) : options_(std::move(options)) { stack_.push_back(&out); }

// Places a value by the kind of the innermost container: a list appends it and ignores the name,
// an object stores it under the name, replacing an earlier member of that name. The result refers
// to the stored value, so that Begin calls can open it.
JsonValue& JsonWriter::Put(std::string_view name, JsonValue value) {
  JsonValue& top = *stack_.back();
  if (top.is_array()) {
    top.push_back(std::move(value));
    return top.back();
  }
  // A nameless field at the outermost level is the whole result: writing the int 5 under "" makes
  // the output 5, not {"": 5}.
  if (name.empty() && stack_.size() == 1 && !top.is_object()) {
    top = std::move(value);
    return top;
  }
  // A fresh null value turns into an object at its first named field.
  if (!top.is_object()) top = JsonValue::object();
  JsonValue& slot = top[std::string(name)];
  slot = std::move(value);
  return slot;
}

void JsonWriter::Fail(std::string_view name, const std::string& problem) {
  std::string field;
  for (const std::string& p : path_) field += (field.empty() ? "" : ".") + p;
  if (!name.empty()) field += (field.empty() ? "" : ".") + std::string(name);
  errors_.push_back("field '" + field + "': " + problem);
}

void JsonWriter::Value(std::string_view name, bool& v) { Put(name, v); }
void JsonWriter::Value(std::string_view name, int& v) { Put(name, v); }
void JsonWriter::Value(std::string_view name, std::int64_t& v) { Put(name, v); }
void JsonWriter::Value(std::string_view name, float& v) { Put(name, JsonFromFloat(v)); }
void JsonWriter::Value(std::string_view name, double& v) { Put(name, v); }
void JsonWriter::Value(std::string_view name, std::string& v) { Put(name, v); }
void JsonWriter::Value(std::string_view name, Vector2& v) { Put(name, Floats({v.x, v.y})); }
void JsonWriter::Value(std::string_view name, Vector3& v) { Put(name, Floats({v.x, v.y, v.z})); }
void JsonWriter::Value(std::string_view name, Vector4& v) { Put(name, Floats({v.x, v.y, v.z, v.w})); }
void JsonWriter::Value(std::string_view name, Quaternion& v) { Put(name, Floats({v.x, v.y, v.z, v.w})); }
void JsonWriter::Value(std::string_view name, Color& v) { Put(name, Floats({v.r, v.g, v.b, v.a})); }

void JsonWriter::EnumValue(std::string_view name, int& value, const EnumNames& names) {
  // A value that matches no entry falls through to its number, so it is not lost. When entries
  // share a value, the first one gives the name.
  if (options_.enumsAsNames) {
    for (const EnumEntry& e : names) {
      if (e.value == value) {
        Put(name, e.name);
        return;
      }
    }
  }
  Put(name, value);
}

// No target is written as null without an error. A target without a path is also written as null,
// but with an error, so the member exists in each case.
void JsonWriter::Reference(std::string_view name, ReferenceSlot& slot) {
  Object* target = slot.get ? slot.get() : nullptr;
  if (!target) {
    Put(name, nullptr);
    return;
  }
  std::string error;
  std::optional<std::string> path = options_.pathOf ? options_.pathOf(target, error) : std::nullopt;
  if (!path) {
    Fail(name, error.empty() ? "a reference to an object cannot be written here" : error);
    Put(name, nullptr);
    return;
  }
  Put(name, *path);
}

void JsonWriter::AssetReference(std::string_view name, AssetSlot& slot) {
  std::shared_ptr<Asset> asset = slot.get ? slot.get() : nullptr;
  if (!asset) {
    Put(name, nullptr);
    return;
  }
  // Only a path can be written for an asset, so one without it becomes null with an error.
  if (asset->AssetPath().empty()) {
    Fail(name, "the asset '" + asset->AssetName() + "' was made at run time and has no path");
    Put(name, nullptr);
    return;
  }
  Put(name, asset->AssetPath());
}

// A listener whose target is gone or has no path is left out with an error and the others are
// still written. The member is written even when the list ends up empty.
void JsonWriter::EventField(std::string_view name, SerializedEventBase& event) {
  JsonValue list = JsonValue::array();
  for (const SerializedEventBase::Listener& l : event.WiredListeners()) {
    Component* target = l.target.Get();
    if (!target) {
      Fail(name, "the target of the listener '" + l.method + "' is gone; the listener is left out");
      continue;
    }
    std::string error;
    std::optional<std::string> path = options_.pathOf ? options_.pathOf(target, error) : std::nullopt;
    if (!path) {
      Fail(name, error.empty() ? "a listener's target cannot be written here" : error);
      continue;
    }
    JsonValue entry = JsonValue::object();
    entry["target"] = *path;
    entry["method"] = l.method;
    // Turns the stored text back into JSON, so the arguments appear as a list and not as a quoted
    // string. The last argument turns exceptions off: malformed text gives a discarded value
    // instead of a throw.
    if (l.arguments) entry["arguments"] = JsonValue::parse(*l.arguments, nullptr, false);
    list.push_back(std::move(entry));
  }
  Put(name, std::move(list));
}

bool JsonWriter::BeginRecord(std::string_view name) {
  JsonValue& record = Put(name, JsonValue::object());
  // The pointer stays good while the record is open, because new values go into the record or
  // deeper. Its parent, whose growth could move it, gets no new members until EndRecord.
  stack_.push_back(&record);
  path_.emplace_back(name);
  return true;
}

void JsonWriter::EndRecord() {
  // The outermost value stays on the stack, since Put needs a container to write to.
  if (stack_.size() > 1) stack_.pop_back();
  if (!path_.empty()) path_.pop_back();
}

// The count is not needed: the list starts empty and grows as Put appends each element.
bool JsonWriter::BeginList(std::string_view name, std::size_t& /*count*/) {
  JsonValue& list = Put(name, JsonValue::array());
  stack_.push_back(&list);
  path_.emplace_back(name);
  return true;
}

void JsonWriter::EndList() {
  if (stack_.size() > 1) stack_.pop_back();
  if (!path_.empty()) path_.pop_back();
}

}  // namespace engine
