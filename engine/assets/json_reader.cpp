/*
 * Walks a JSON value in step with the fields that a visitor call names, and copies what it finds
 * into them. frames_ holds the records and lists now open: a Begin call that answers true pushes a
 * frame and the matching End call pops it. The field methods get their JSON from Take, which also
 * sets current_, so that a following Fail can name the exact place. A problem is added to errors_
 * and reading goes on with the next field. Members that were never asked for are found when a
 * record closes, or in Finish for the outermost one.
 */
#include "engine/assets/json_reader.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/assets/json.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/assets/serialized_event.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"

namespace engine {

namespace {

std::string NameList(const EnumNames& names) {
  std::string out;
  for (const EnumEntry& e : names) {
    if (!out.empty()) out += ", ";
    out += e.name;
  }
  return out;
}

}  // namespace

// Starts as an object frame; a record of another kind is turned into a slot already taken. Take
// then answers nullptr for each field, so the caller gets this one error instead of one per field,
// and the member search never runs on a value without keys.
JsonReader::JsonReader(const JsonValue& record, JsonReadOptions options)
    : JsonReader(record, std::move(options), Frame::Kind::Object) {
  if (!record.is_object()) {
    frames_.back().kind = Frame::Kind::Slot;
    frames_.back().next = 1;
    Fail("expected an object of fields, found " + JsonDescribe(record));
  }
}

// The frames keep bare pointers into the JSON, so the value must outlive the reader and stay
// unchanged while it is read.
JsonReader::JsonReader(const JsonValue& node, JsonReadOptions options, Frame::Kind kind) : options_(std::move(options)) {
  frames_.push_back(Frame{kind, &node, 0, {}, {}});
}

JsonReader JsonReader::ForValue(const JsonValue& value, JsonReadOptions options) {
  return JsonReader(value, std::move(options), Frame::Kind::Slot);
}

// Matches a field to its JSON by the kind of the innermost frame: a slot gives its value once, an
// array gives its elements in order and ignores the name, an object searches by name. Callers take
// nullptr as "keep the field as it is", not as an error.
const JsonValue* JsonReader::Take(std::string_view name) {
  Frame& top = frames_.back();
  switch (top.kind) {
    case Frame::Kind::Slot:
      if (top.next > 0) return nullptr;
      top.next = 1;
      current_ = std::string(name);
      return top.node;
    case Frame::Kind::Array: {
      std::size_t index = top.next++;
      current_ = "[" + std::to_string(index) + "]";
      // Asking past the end is harmless: the third call on a list of two sets current_ to "[2]"
      // and answers nullptr.
      return index < top.node->size() ? &(*top.node)[index] : nullptr;
    }
    case Frame::Kind::Object: {
      current_ = std::string(name);
      // Noted even when the JSON lacks the member, because the list stands for the declared
      // fields; ReportUnknown compares the members with it.
      top.visited.emplace_back(name);
      for (auto it = top.node->begin(); it != top.node->end(); ++it) {
        if (it.key() == name) return &it.value();
      }
      return nullptr;
    }
  }
  return nullptr;
}

std::string JsonReader::Prefix() const {
  std::string p;
  if (!options_.file.empty()) p += options_.file + ": ";
  if (!options_.objectPath.empty()) p += "object '" + options_.objectPath + "', ";
  if (!options_.component.empty()) p += "component " + options_.component + ", ";
  return p;
}

// Joins the segments of the open frames and the current field, with a dot before names but not
// before indexes: "items", "[0]" and "size" give "items[0].size". Empty segments, as from a
// nameless slot, add nothing.
std::string JsonReader::FieldPath() const {
  std::string path;
  auto add = [&](const std::string& segment) {
    if (segment.empty()) return;
    if (!path.empty() && segment.front() != '[') path += '.';
    path += segment;
  };
  // Starts at 1 because the outermost frame was not entered through a field and has no segment.
  for (std::size_t i = 1; i < frames_.size(); ++i) add(frames_[i].segment);
  add(current_);
  return path;
}

void JsonReader::Fail(const std::string& problem) {
  std::string field = FieldPath();
  errors_.push_back(Prefix() + (field.empty() ? std::string() : "field '" + field + "': ") + problem);
}

// Needs the frame to be on the stack still, since FieldPath takes the enclosing names from there.
// current_ is lent to each unknown key to build its path and then put back.
void JsonReader::ReportUnknown(const Frame& frame) {
  if (frame.kind != Frame::Kind::Object || options_.unknownMembers == JsonReadOptions::Unknown::Ignore) return;
  for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
    if (std::find(frame.visited.begin(), frame.visited.end(), it.key()) != frame.visited.end()) continue;
    std::string saved = current_;
    current_ = it.key();
    std::string message = Prefix() + "field '" + FieldPath() + "': unknown field";
    current_ = saved;
    if (options_.unknownMembers == JsonReadOptions::Unknown::Error) errors_.push_back(message);
    else warnings_.push_back(message + ", ignored");
  }
}

// With a record or list still open, the fields of the outermost record are not all visited yet, so
// nothing is reported.
void JsonReader::Finish() {
  if (frames_.size() == 1) ReportUnknown(frames_.front());
}

// ---- scalars ----

void JsonReader::Value(std::string_view name, bool& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (!j->is_boolean()) return Fail("expected true or false, found " + JsonDescribe(*j));
  v = j->get<bool>();
}

void JsonReader::Value(std::string_view name, int& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (!j->is_number_integer()) return Fail("expected a whole number, found " + JsonDescribe(*j));
  // is_number_integer also holds for unsigned numbers, which are compared as unsigned: read as
  // int64, 2^63 would wrap to a negative number. 3000000000, for example, is above 2147483647 and
  // is refused here.
  if (j->is_number_unsigned()) {
    auto u = j->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Fail("number " + JsonDescribe(*j) + " is out of range");
    v = static_cast<int>(u);
    return;
  }
  auto s = j->get<std::int64_t>();
  if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) {
    return Fail("number " + JsonDescribe(*j) + " is out of range");
  }
  v = static_cast<int>(s);
}

void JsonReader::Value(std::string_view name, std::int64_t& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (!j->is_number_integer()) return Fail("expected a whole number, found " + JsonDescribe(*j));
  // Only the unsigned form can exceed int64; the signed form fits by its type.
  if (j->is_number_unsigned() && j->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return Fail("number " + JsonDescribe(*j) + " is out of range");
  }
  v = j->get<std::int64_t>();
}

void JsonReader::Value(std::string_view name, float& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (!j->is_number()) return Fail("expected a number, found " + JsonDescribe(*j));
  double d = j->get<double>();
  // Checked while still a double, because converting a value beyond the float range is undefined.
  if (std::fabs(d) > FLT_MAX) return Fail("number " + JsonDescribe(*j) + " is out of range");
  v = static_cast<float>(d);
}

void JsonReader::Value(std::string_view name, double& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (!j->is_number()) return Fail("expected a number, found " + JsonDescribe(*j));
  v = j->get<double>();
}

void JsonReader::Value(std::string_view name, std::string& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (!j->is_string()) return Fail("expected a text in quotes, found " + JsonDescribe(*j));
  v = j->get<std::string>();
}

// Answers true only for an array of exactly `count` numbers that fit a float. On false `out` may
// be partly filled, so callers read into a local array and assign the field only after success.
bool JsonReader::ReadFloats(const JsonValue& j, std::size_t count, float* out) {
  if (!j.is_array() || j.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    double d = j[i].get<double>();
    if (std::fabs(d) > FLT_MAX) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

void JsonReader::Value(std::string_view name, Vector2& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  float f[2];
  if (!ReadFloats(*j, 2, f)) return Fail("expected [x, y], found " + JsonDescribe(*j));
  v = {f[0], f[1]};
}

void JsonReader::Value(std::string_view name, Vector3& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  float f[3];
  if (!ReadFloats(*j, 3, f)) return Fail("expected [x, y, z], found " + JsonDescribe(*j));
  v = {f[0], f[1], f[2]};
}

void JsonReader::Value(std::string_view name, Vector4& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  float f[4];
  if (!ReadFloats(*j, 4, f)) return Fail("expected [x, y, z, w], found " + JsonDescribe(*j));
  v = {f[0], f[1], f[2], f[3]};
}

void JsonReader::Value(std::string_view name, Quaternion& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  float f[4];
  // The length decides the form: ReadFloats refuses any other count, so four numbers are the
  // components themselves and three are angles.
  if (ReadFloats(*j, 4, f)) {
    v = {f[0], f[1], f[2], f[3]};
  } else if (ReadFloats(*j, 3, f)) {
    v = Quaternion::Euler(f[0], f[1], f[2]);
  } else {
    Fail("expected a quaternion [x, y, z, w] or Euler angles in degrees [x, y, z], found " + JsonDescribe(*j));
  }
}

void JsonReader::Value(std::string_view name, Color& v) {
  const JsonValue* j = Take(name);
  if (!j) return;
  float f[4];
  if (j->is_string()) {
    const std::string& text = j->get_ref<const std::string&>();
    // The leading '#' is demanded before FromHtml sees the text, so any other spelling is refused
    // here, whatever FromHtml accepts.
    std::optional<Color> c = (!text.empty() && text.front() == '#') ? Color::FromHtml(text) : std::nullopt;
    if (!c) return Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + JsonDescribe(*j));
    v = *c;
  } else if (ReadFloats(*j, 4, f)) {
    v = {f[0], f[1], f[2], f[3]};
  } else if (ReadFloats(*j, 3, f)) {
    // Three numbers leave out alpha, which becomes fully opaque.
    v = {f[0], f[1], f[2], 1.0f};
  } else {
    Fail("expected a colour [r, g, b, a] or \"#RRGGBB[AA]\", found " + JsonDescribe(*j));
  }
}

// Takes an entry's name, compared exactly, or its number. A number must belong to an entry too, so
// the field never receives a value outside the names.
void JsonReader::EnumValue(std::string_view name, int& value, const EnumNames& names) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (j->is_string()) {
    const std::string& text = j->get_ref<const std::string&>();
    for (const EnumEntry& e : names) {
      if (text == e.name) {
        value = e.value;
        return;
      }
    }
    return Fail("unknown value \"" + text + "\" (one of " + NameList(names) + ")");
  }
  if (j->is_number_integer()) {
    // Huge unsigned numbers are capped at INT64_MAX instead of wrapping; 2^64 - 1 would otherwise
    // turn into -1 and could match an entry with that value.
    std::int64_t n = j->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(j->get<std::uint64_t>(), INT64_MAX))
                                             : j->get<std::int64_t>();
    for (const EnumEntry& e : names) {
      if (e.value == n) {
        value = e.value;
        return;
      }
    }
    return Fail("value " + JsonDescribe(*j) + " is not one of " + NameList(names));
  }
  Fail("expected one of " + NameList(names) + " (a name or its number), found " + JsonDescribe(*j));
}

// ---- references ----

void JsonReader::Reference(std::string_view name, ReferenceSlot& slot) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (j->is_null()) {
    slot.set(nullptr);
    return;
  }
  if (!j->is_string()) return Fail("expected a reference path in quotes or null, found " + JsonDescribe(*j));
  if (!options_.resolveReference) return Fail("references to objects are not allowed here");
  const std::string& path = j->get_ref<const std::string&>();
  std::string error;
  Object* target = options_.resolveReference(path, error);
  // The resolver's own message is preferred; the general one stands in when it gave none.
  if (!target) return Fail(error.empty() ? "dangling reference '" + path + "'" : error);
  if (!slot.set(target)) {
    Fail("reference '" + path + "' is a " + TypeRegistry::TypeName(TypeOf(*target)) + ", not a " + TypeRegistry::TypeName(slot.type));
  }
}

void JsonReader::AssetReference(std::string_view name, AssetSlot& slot) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (j->is_null()) {
    slot.set(nullptr);
    return;
  }
  if (!j->is_string()) return Fail("expected an asset path in quotes or null, found " + JsonDescribe(*j));
  const std::string& path = j->get_ref<const std::string&>();
  std::string error;
  bool ok = options_.resolveAsset ? options_.resolveAsset(path, slot, error) : ResourceStore::Current().LoadInto(path, slot, error);
  if (!ok) Fail(error);
}

// Gathers the listeners in a local list and hands them to the event only when none of them failed.
// One bad entry therefore leaves the event's earlier listeners in place, while the loop still
// reports the faults of the other entries. An empty list is valid and replaces the listeners with
// none.
void JsonReader::EventField(std::string_view name, SerializedEventBase& event) {
  const JsonValue* j = Take(name);
  if (!j) return;
  if (!j->is_array()) return Fail("expected a list of listeners [{\"target\": ..., \"method\": ...}], found " + JsonDescribe(*j));
  std::size_t errorsBefore = errors_.size();
  std::vector<SerializedEventBase::Listener> listeners;
  // Copied because current_ is overwritten for each entry, so that messages name "field[1]" and
  // the like; it is restored after the loop.
  const std::string field = current_;
  for (std::size_t i = 0; i < j->size(); ++i) {
    current_ = field + "[" + std::to_string(i) + "]";
    const JsonValue& entry = (*j)[i];
    if (!entry.is_object()) {
      Fail("expected a listener {\"target\": ..., \"method\": ...}, found " + JsonDescribe(entry));
      continue;
    }
    // Unknown members are errors here whatever options_.unknownMembers says. The entry is not
    // skipped at once, so a missing target or method is reported along with them.
    bool bad = false;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() != "target" && it.key() != "method" && it.key() != "arguments") {
        Fail("unknown member \"" + it.key() + "\" of a listener (target, method, arguments)");
        bad = true;
      }
    }
    auto target = entry.find("target");
    auto method = entry.find("method");
    auto arguments = entry.find("arguments");
    if (target == entry.end() || !target->is_string()) {
      Fail("a listener needs a \"target\": \"path#Type\"");
      continue;
    }
    if (method == entry.end() || !method->is_string()) {
      Fail("a listener needs a \"method\" name");
      continue;
    }
    if (arguments != entry.end() && !arguments->is_array()) {
      Fail("the \"arguments\" of a listener are a list, found " + JsonDescribe(*arguments));
      continue;
    }
    if (bad) continue;
    if (!options_.resolveReference) {
      Fail("listeners are not allowed here");
      continue;
    }
    const std::string& path = target->get_ref<const std::string&>();
    std::string error;
    Object* object = options_.resolveReference(path, error);
    if (!object) {
      Fail(error.empty() ? "dangling reference '" + path + "'" : error);
      continue;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component) {
      Fail("the target of a listener is a component ('" + path + "#Type')");
      continue;
    }
    std::optional<std::string> fixed;
    // The arguments are kept as JSON text, the form in which JsonWriter::EventField parses them
    // again. Without the member `fixed` stays empty, which differs from the text "[]" of an empty
    // list.
    if (arguments != entry.end()) fixed = arguments->dump();
    std::string methodName = method->get<std::string>();
    // Must come before the listener is built, since the moves below take methodName and fixed
    // away. An empty result means that the method could not be bound, with the reason in `error`.
    auto call = SerializedEventBase::Bind(event.Signature(), event.SignatureText(), *component, methodName, fixed, error);
    if (!call) {
      Fail(error);
      continue;
    }
    listeners.push_back({Handle<Component>(component), std::move(methodName), std::move(fixed), std::move(call)});
  }
  current_ = field;
  // Compares counts instead of testing for an empty list, because errors_ may already hold
  // problems of earlier fields.
  if (errors_.size() == errorsBefore) event.SetWiredListeners(std::move(listeners));
}

// ---- records and lists ----

bool JsonReader::TooDeep() {
  // A record type that holds lists of itself (a tree) follows the JSON as deep as it goes; the reader
  // stops where a parsed text would have been refused.
  if (frames_.size() <= static_cast<std::size_t>(Json::kMaxDepth)) return false;
  // The outermost frame counts as well: under ForValue the slot and 256 open records or lists make
  // 257 frames, and the next one is refused.
  Fail("nested deeper than " + std::to_string(Json::kMaxDepth) + " levels of lists and records");
  return true;
}

// A frame is pushed only when the answer is true, so EndRecord belongs only after true; after
// false it would close the enclosing record instead.
bool JsonReader::BeginRecord(std::string_view name) {
  const JsonValue* j = Take(name);
  if (!j) return false;
  if (TooDeep()) return false;
  if (!j->is_object()) {
    Fail("expected an object {...}, found " + JsonDescribe(*j));
    return false;
  }
  // The field's name moves into the frame as its segment. Clearing current_ keeps FieldPath from
  // adding the same name twice before the first inner field is taken.
  frames_.push_back(Frame{Frame::Kind::Object, j, 0, {}, current_});
  current_.clear();
  return true;
}

void JsonReader::EndRecord() {
  // The outermost frame is never popped, as Take relies on frames_.back(); its unknown members are
  // left to Finish.
  if (frames_.size() <= 1) return;
  current_.clear();
  // Runs before the pop, while the record's segment is still part of the path.
  ReportUnknown(frames_.back());
  current_ = frames_.back().segment;
  frames_.pop_back();
}

// On true `count` is the number of elements, and the next fields read take them in order through
// the array branch of Take. On false `count` is untouched and no frame is open, so EndList must
// not follow.
bool JsonReader::BeginList(std::string_view name, std::size_t& count) {
  const JsonValue* j = Take(name);
  if (!j) return false;
  if (TooDeep()) return false;
  if (!j->is_array()) {
    Fail("expected a list [...], found " + JsonDescribe(*j));
    return false;
  }
  count = j->size();
  frames_.push_back(Frame{Frame::Kind::Array, j, 0, {}, current_});
  current_.clear();
  return true;
}

void JsonReader::EndList() {
  if (frames_.size() <= 1) return;
  // Back to the list's own name, so that a later message without a new Take points at the list and
  // not at its last element.
  current_ = frames_.back().segment;
  frames_.pop_back();
}

}  // namespace engine
