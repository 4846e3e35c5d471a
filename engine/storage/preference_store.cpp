/*
 * Loads a JSON file into a map once at construction, answers reads and writes from that map under
 * one mutex, and rewrites the whole file when asked. Setters build a tagged value and hand it to
 * Put, which marks the map dirty; that flag decides whether a later save has work to do. Loading
 * is all or nothing: entries gather in a local map that replaces the member only after the last
 * one has passed. An empty path turns the file side off while the map keeps working.
 */
#include "engine/storage/preference_store.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "engine/assets/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/files.hpp"

namespace engine {

namespace {

// An empty folder has to give an empty path, the mark of a memory-only store; joining it with the
// file name would give a relative path in the working directory instead.
std::string FileIn(const std::string& folder) {
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / PreferenceStore::kFileName).string();
}

}  // namespace

PreferenceStore::PreferenceStore() {
  World* world = World::TryCurrent();
  if (!world) return;
  path_ = FileIn(world->App().info.persistentDataPath);
  Open();
  // The event can outlive this store, so the handler holds a weak pointer: once the store is
  // destroyed the pointer has expired and `this` is not touched.
  std::weak_ptr<bool> alive = alive_;
  world->App().quittingEvent.Add([this, alive] {
    if (!alive.expired()) Save();
  });
}

PreferenceStore::PreferenceStore(const std::string& folder) : path_(FileIn(folder)) { Open(); }

PreferenceStore::~PreferenceStore() {
  *alive_ = false;
  std::lock_guard lock(mutex_);
  // SaveLocked is called directly because the mutex is already held. Testing the path first spares
  // a memory-only store the no-folder warning on its way out.
  if (dirty_ && !path_.empty()) SaveLocked();
}

// Runs only from the constructors, before another thread can know the object, so it takes no lock.
// A missing file is a normal first start and leaves the map empty without a log entry.
void PreferenceStore::Open() {
  if (path_.empty() || !Files::Exists(path_)) return;
  std::optional<std::string> text = Files::ReadAllText(path_);
  std::string problem;
  std::optional<JsonValue> json;
  if (!text) problem = "it cannot be read";
  else json = Json::Parse(*text, &problem);
  if (json && !json->is_object()) problem = "it does not hold an object of keys";
  std::map<std::string, Value> read;
  // From here `problem` alone decides: while it is empty, `json` is dereferenced, so each failure
  // above has to leave a text in it.
  if (problem.empty()) {
    for (auto it = json->begin(); it != json->end(); ++it) {
      const JsonValue& v = it.value();
      Value value;
      if (v.is_string()) {
        value.kind = Value::Kind::String;
        value.text = v.get<std::string>();
      } else if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                 v.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
        value.kind = Value::Kind::Int;
        value.integer = v.get<int>();
      } else if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        value.kind = Value::Kind::Int;
        value.integer = v.get<int>();
      } else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()) {
        value.kind = Value::Kind::Float;
        value.real = v.get<float>();
      } else {
        // One unsuitable value, such as a bool, null or nested array, rejects the whole file,
        // including the keys already read.
        problem = "the value of \"" + it.key() + "\" is neither a text, an int nor a float";
        break;
      }
      read[it.key()] = std::move(value);
    }
  }
  if (!problem.empty()) {
    Files::SetAsideResult setAside = Files::SetAside(path_, kMaxSetAsideFiles);
    std::string kept = setAside.aside.empty() ? std::string("it could not be set aside") : "it was set aside as " + setAside.aside;
    if (!setAside.removed.empty()) {
      kept += " (the oldest set-aside file, " + setAside.removed + ", was removed to keep at most " +
              std::to_string(kMaxSetAsideFiles) + ")";
    }
    Log::Error("The preference store " + path_ + " is corrupt (" + problem + "); " + kept + " and the store starts empty");
    return;
  }
  values_ = std::move(read);
}

bool PreferenceStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // A key stored as another kind gives the default here although HasKey answers true; GetInt and
  // GetFloat do not convert between each other either.
  return it != values_.end() && it->second.kind == Value::Kind::String ? it->second.text : defaultValue;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Kind::Int ? it->second.integer : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Kind::Float ? it->second.real : defaultValue;
}

// Replaces the whole value, so a key may change its kind. The store becomes dirty even when the
// new value equals the old one.
void PreferenceStore::Put(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
  dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.kind = Value::Kind::String;
  v.text = value;
  Put(key, std::move(v));
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  Value v;
  v.kind = Value::Kind::Int;
  v.integer = value;
  Put(key, std::move(v));
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("The preference \"" + key + "\" was not set: its value is not a finite number");
    return;
  }
  Value v;
  v.kind = Value::Kind::Float;
  v.real = value;
  Put(key, std::move(v));
}

void PreferenceStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Deleting an absent key changes nothing and so causes no write.
  if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool PreferenceStore::Save() {
  std::lock_guard lock(mutex_);
  return SaveLocked();
}

// The caller must hold mutex_, which is not recursive; this is why Save and the destructor lock
// and this method does not.
bool PreferenceStore::SaveLocked() {
  if (path_.empty()) {
    if (!warnedNoFolder_) Log::Warning("There is no data folder: the preferences are kept in memory only");
    warnedNoFolder_ = true;
    return false;
  }
  // The existence test matters after a broken file was set aside or the file was deleted: nothing
  // is dirty then, yet Save still writes a file.
  if (!dirty_ && Files::Exists(path_)) return true;
  JsonValue json = JsonValue::object();
  for (const auto& [key, value] : values_) {
    switch (value.kind) {
      case Value::Kind::String: json[key] = value.text; break;
      case Value::Kind::Int: json[key] = value.integer; break;
      // Open tells floats from ints by the JSON number type, so a value such as 2.0 must go in as
      // a floating number to be read back as a Float.
      case Value::Kind::Float: json[key] = JsonFromFloat(value.real); break;
    }
  }
  // A failed write leaves dirty_ set, so the next Save or the destructor tries again.
  if (!Files::WriteAllText(path_, Json::Dump(json, JsonSettings{2}))) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
