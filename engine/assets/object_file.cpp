/*
 * Turns JSON into object trees and object trees back into JSON. Reading takes two steps:
 * ReadObject builds the objects, transforms and components and queues the components' fields, then
 * ReadFields fills them in, when Resolve can find the target of a reference by its path. An error
 * recorded during a read discards the whole result. Writing also takes two steps: Index gives
 * objects and components their paths, then WriteObject emits the JSON and looks references up
 * among those paths. Index and Resolve have to agree on the path form, such as
 * 'Body/Arm#Light[1]'.
 */
#include "engine/assets/object_file.hpp"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/json_reader.hpp"
#include "engine/assets/json_writer.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

constexpr const char* kObjectMembers = "name, active, layer, transform, components, children";

// The registered name of a component's type ("Transform" for the transform), empty when unregistered.
std::string ComponentTypeName(const Component& c) {
  // The transform gets its name without the registry, so '#Transform' works as a reference target
  // whether or not that type is registered.
  if (dynamic_cast<const Transform*>(&c)) return "Transform";
  const ComponentType* type = TypeRegistry::FindComponent(typeid(c));
  return type ? type->name : std::string();
}

// Reads `min`..`max` numbers of an array into `out`; the count read, 0 when it does not fit.
std::size_t ReadNumbers(const JsonValue& j, std::size_t min, std::size_t max, float* out) {
  // Zero can serve as the failure value because the callers pass a `min` of 2 or 3. Numbers before
  // a bad element have already been stored in `out`.
  if (!j.is_array() || j.size() < min || j.size() > max) return 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return 0;
    out[i] = j[i].get<float>();
  }
  return j.size();
}

bool Contains(const std::initializer_list<const char*>& names, const std::string& key) {
  for (const char* n : names) {
    if (key == n) return true;
  }
  return false;
}

// Holds the state of one read. ReadObject comes first, the caller then puts the root objects in
// `roots`, and ReadFields comes last, since it resolves paths from there. `scene_` decides whether
// a path starts among several roots or below a single one.
class TreeReader {
 public:
  TreeReader(World& world, const std::string& file, std::vector<std::string>& errors, bool scene)
      : world_(world), file_(file), errors_(errors), scene_(scene) {}

  GameObject* ReadObject(const JsonValue& j, GameObject* parent, const std::string& parentPath, std::unique_ptr<GameObject>* owned);
  void ReadFields();
  void Error(const std::string& objectPath, const std::string& problem) {
    errors_.push_back(file_ + ": " + (objectPath.empty() ? std::string() : "object '" + objectPath + "': ") + problem);
  }

  std::vector<GameObject*> roots;

 private:
  // A component whose fields are still to be read. `fields` points into the caller's JSON, which
  // has to stay in place and unchanged until ReadFields is done; it is null when the entry had no
  // "fields".
  struct Pending {
    Component* component;
    const JsonValue* fields;
    std::string objectPath;
    std::string type;
  };

  void ReadTransform(const JsonValue& j, Transform& t, const std::string& path);
  void ReadComponents(const JsonValue& j, GameObject& go, const std::string& path);
  Object* Resolve(std::string_view path, std::string& error) const;
  GameObject* Child(const std::vector<GameObject*>& among, std::string_view name, std::string_view under, std::string& error) const;
  // The child of `parent` named `name`, through an index of its children by name made on first use
  // (a level's hundreds of parts are referred to by path, each walk passing the same parents).
  GameObject* ChildOf(GameObject& parent, std::string_view name, std::string_view under, std::string& error) const;

  World& world_;
  const std::string& file_;
  std::vector<std::string>& errors_;
  bool scene_;
  std::vector<Pending> pending_;
  struct ChildIndex {
    int count = -1;                                                // the parent's children when indexed
    std::unordered_map<std::string, std::pair<GameObject*, int>> byName;  // the first of a name, how many
  };
  mutable std::unordered_map<const GameObject*, ChildIndex> children_;
};

// Builds one object and, by recursion, everything below it. With a `parent` the object is created
// under it and `owned` is not used; without one the new root goes into `*owned`, which must then
// be given. Null means that `j` was not an object; other problems are recorded and the reading
// goes on.
GameObject* TreeReader::ReadObject(const JsonValue& j, GameObject* parent, const std::string& parentPath,
                                   std::unique_ptr<GameObject>* owned) {
  if (!j.is_object()) {
    Error(parentPath, "expected an object {\"name\": ...}, found " + JsonDescribe(j));
    return nullptr;
  }
  std::string name;
  auto nameIt = j.find("name");
  if (nameIt == j.end() || !nameIt->is_string()) {
    Error(parentPath, "every object needs a \"name\" in quotes");
    // A placeholder name lets the rest of the object be checked and gives its messages a path; the
    // error just recorded makes the caller drop the tree later.
    name = "?";
  } else {
    name = nameIt->get<std::string>();
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // Both characters are separators in reference paths: Resolve would look for a child named 'a/b'
  // as 'b' under 'a'.
  if (name.find_first_of("/#") != std::string::npos) Error(path, "an object's name may not contain '/' or '#'");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!Contains({"name", "active", "layer", "transform", "components", "children"}, it.key())) {
      Error(path, "unknown member \"" + it.key() + "\" (an object has " + kObjectMembers + ")");
    }
  }

  GameObject* go;
  if (parent) {
    go = GameObject::Create(name, parent->GetTransform());
  } else {
    *owned = GameObject::CreateDetached(world_, name);
    go = owned->get();
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean()) go->SetActive(it->get<bool>());
    else Error(path, "\"active\" is true or false, found " + JsonDescribe(*it));
  }
  if (auto it = j.find("layer"); it != j.end()) {
    // The range is tested on the 64-bit value, before it is narrowed to int: 4294967297 is refused
    // here, whereas its lower 32 bits alone would pass as layer 1.
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < 32) go->SetLayer(it->get<int>());
    else Error(path, "\"layer\" is a whole number from 0 to 31, found " + JsonDescribe(*it));
  }
  if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, go->GetTransform(), path);
  if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, *go, path);
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      Error(path, "\"children\" is a list of objects, found " + JsonDescribe(*it));
    } else {
      for (const JsonValue& child : *it) ReadObject(child, go, path, nullptr);
    }
  }
  return go;
}

void TreeReader::ReadTransform(const JsonValue& j, Transform& t, const std::string& path) {
  if (!j.is_object()) return Error(path, "\"transform\" is an object {\"position\", \"rotation\", \"scale\"}, found " + JsonDescribe(j));
  float f[4] = {0, 0, 0, 0};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const JsonValue& v = it.value();
    if (key == "position") {
      // A position given as [3, 4] takes its z from this line and becomes (3, 4, 0).
      f[2] = 0.0f;
      if (ReadNumbers(v, 2, 3, f)) t.SetLocalPosition({f[0], f[1], f[2]});
      else Error(path, "transform \"position\" is [x, y] or [x, y, z], found " + JsonDescribe(v));
    } else if (key == "rotation") {
      // The count of numbers picks the form. Arrays must have 3 or 4 entries, so 1 can only mean a
      // bare number: 90 is a turn of 90 degrees about z, [0, 0, 90] says the same as Euler angles,
      // and four numbers are the x, y, z and w of a quaternion.
      std::size_t n = v.is_number() ? 1 : ReadNumbers(v, 3, 4, f);
      if (n == 1) t.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, v.get<float>()));
      else if (n == 3) t.SetLocalRotation(Quaternion::Euler(f[0], f[1], f[2]));
      else if (n == 4) t.SetLocalRotation({f[0], f[1], f[2], f[3]});
      else Error(path, "transform \"rotation\" is degrees about z, Euler angles [x, y, z] or a quaternion [x, y, z, w], found " + JsonDescribe(v));
    } else if (key == "scale") {
      // The buffer is shared by the members, so z is set anew before a read that may bring just
      // two numbers: after a rotation of [0, 0, 90], a scale of [2, 3] must give (2, 3, 1) and not
      // (2, 3, 90).
      f[2] = 1.0f;
      if (v.is_number()) t.SetLocalScale({v.get<float>(), v.get<float>(), v.get<float>()});
      else if (ReadNumbers(v, 2, 3, f)) t.SetLocalScale({f[0], f[1], f[2]});
      else Error(path, "transform \"scale\" is a number, [x, y] or [x, y, z], found " + JsonDescribe(v));
    } else {
      Error(path, "unknown transform member \"" + key + "\" (position, rotation, scale)");
    }
  }
}

void TreeReader::ReadComponents(const JsonValue& j, GameObject& go, const std::string& path) {
  if (!j.is_array()) return Error(path, "\"components\" is a list, found " + JsonDescribe(j));
  for (std::size_t i = 0; i < j.size(); ++i) {
    const JsonValue& entry = j[i];
    const std::string where = "component " + std::to_string(i + 1) + ": ";
    if (!entry.is_object()) {
      Error(path, where + "expected {\"type\": ..., \"fields\": {...}}, found " + JsonDescribe(entry));
      continue;
    }
    // Marks faults that do not end the checks of this entry, so that an unknown member and a wrong
    // "enabled" are both reported before the entry is skipped.
    bool bad = false;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (!Contains({"type", "enabled", "fields"}, it.key())) {
        Error(path, where + "unknown member \"" + it.key() + "\" (a component has type, enabled, fields)");
        bad = true;
      }
    }
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
      Error(path, where + "a component needs a \"type\"");
      continue;
    }
    const std::string typeName = type->get<std::string>();
    if (typeName == "Transform") {
      Error(path, where + "the transform is the object's \"transform\" member, not a component entry");
      continue;
    }
    const ComponentType* registered = TypeRegistry::FindComponent(typeName);
    if (!registered) {
      Error(path, "unknown component type '" + typeName + "'");
      continue;
    }
    auto enabled = entry.find("enabled");
    if (enabled != entry.end() && !enabled->is_boolean()) {
      Error(path, "component " + typeName + ": \"enabled\" is true or false, found " + JsonDescribe(*enabled));
      bad = true;
    }
    auto fields = entry.find("fields");
    if (fields != entry.end() && !fields->is_object()) {
      Error(path, "component " + typeName + ": \"fields\" is an object, found " + JsonDescribe(*fields));
      bad = true;
    }
    if (bad) continue;
    Component* c = go.AddComponent(registered->create());
    if (!c) {
      Error(path, "component " + typeName + " could not be added");
      continue;
    }
    if (enabled != entry.end() && !enabled->get<bool>()) c->SetEnabled(false);
    pending_.push_back({c, fields == entry.end() ? nullptr : &*fields, path, typeName});
  }
}

// Searches a plain list; Resolve uses it for the root objects of a scene, which have no parent to
// index. The search goes on after a match, because a second object of that name makes the path
// ambiguous.
GameObject* TreeReader::Child(const std::vector<GameObject*>& among, std::string_view name, std::string_view under,
                              std::string& error) const {
  GameObject* found = nullptr;
  for (GameObject* go : among) {
    if (go->Name() != name) continue;
    if (found) {
      error = "two objects are named '" + std::string(name) + "'" + (under.empty() ? "" : " under '" + std::string(under) + "'");
      return nullptr;
    }
    found = go;
  }
  if (!found) error = "no object '" + std::string(name) + "'" + (under.empty() ? "" : " under '" + std::string(under) + "'");
  return found;
}

GameObject* TreeReader::ChildOf(GameObject& parent, std::string_view name, std::string_view under, std::string& error) const {
  Transform& t = parent.GetTransform();
  ChildIndex& index = children_[&parent];
  if (index.count != t.ChildCount()) {
    // Made anew should the children have changed since (reading a component's fields may add some).
    index.byName.clear();
    for (int i = 0; i < t.ChildCount(); ++i) {
      GameObject& child = t.GetChild(i)->GetGameObject();
      // An entry that exists already is left alone, so the first child of a name is kept while the
      // counter goes up for each one: two children named 'Arm' end with a count of 2, which the
      // lookup below turns into an error.
      auto [it, added] = index.byName.try_emplace(child.Name(), &child, 0);
      ++it->second.second;
    }
    index.count = t.ChildCount();
  }
  auto it = index.byName.find(std::string(name));
  if (it != index.byName.end() && it->second.second == 1) return it->second.first;
  const std::string where = under.empty() ? "" : " under '" + std::string(under) + "'";
  error = (it == index.byName.end() ? "no object '" : "two objects are named '") + std::string(name) + "'" + where;
  return nullptr;
}

// Finds the target of a path: object names joined by '/', then an optional '#Type' or '#Type[n]',
// n counting from zero. 'Body/Arm#Light[1]' splits at '#', walks from Body to Arm and returns
// Arm's second Light. In a template the walk starts below the root, so an empty path is the root
// itself and '#Light' a component on it; in a scene the first name is that of a root object.
Object* TreeReader::Resolve(std::string_view path, std::string& error) const {
  std::string_view objectPart = path;
  std::string_view componentPart;
  bool wantsComponent = false;
  if (std::size_t hash = path.find('#'); hash != std::string_view::npos) {
    objectPart = path.substr(0, hash);
    componentPart = path.substr(hash + 1);
    wantsComponent = true;
  }
  auto dangling = [&](const std::string& why) {
    error = "dangling reference '" + std::string(path) + "': " + why;
    return nullptr;
  };

  // `at` is the object reached so far; nullptr stands for the top of a scene file, whose children are
  // its root objects.
  GameObject* at = scene_ ? nullptr : (roots.empty() ? nullptr : roots.front());
  if (!scene_ && !at) return dangling("the file has no root object");
  if (objectPart.empty() && scene_) return dangling("a reference in a scene starts with the name of a root object");
  std::string walked;
  while (!objectPart.empty()) {
    std::size_t slash = objectPart.find('/');
    std::string_view segment = objectPart.substr(0, slash);
    std::string why;
    const std::string_view under = walked.empty() && at ? std::string_view(at->Name()) : std::string_view(walked);
    GameObject* next = at ? ChildOf(*at, segment, under, why) : Child(roots, segment, under, why);
    if (!next) return dangling(why);
    at = next;
    walked += (walked.empty() ? "" : "/") + std::string(segment);
    if (slash == std::string_view::npos) break;
    objectPart.remove_prefix(slash + 1);
    // Without this check the loop would end here and 'Body/' would be taken for 'Body'.
    if (objectPart.empty()) return dangling("the path ends with '/'");
  }
  if (!wantsComponent) return at;

  std::string_view typeName = componentPart;
  int index = 0;
  if (std::size_t open = componentPart.find('['); open != std::string_view::npos) {
    std::string_view digits = componentPart.substr(open + 1);
    if (digits.empty() || digits.back() != ']') return dangling("expected '#Type' or '#Type[n]'");
    digits.remove_suffix(1);
    index = 0;
    for (char ch : digits) {
      // The limit is tested before a further digit is added, so `index` cannot pass 100009 (10000
      // * 10 + 9) and does not overflow, however many digits follow.
      if (ch < '0' || ch > '9' || index > 10000) return dangling("expected '#Type' or '#Type[n]'");
      index = index * 10 + (ch - '0');
    }
    typeName = componentPart.substr(0, open);
  }
  if (typeName.empty()) return dangling("expected a component type after '#'");
  int seen = 0;
  for (auto& c : at->Components()) {
    if (ComponentTypeName(*c) != typeName) continue;
    // The comparison uses the count before this match: for '#Light[1]' the first Light compares 0
    // and is passed over, the second compares 1 and is returned. If the loop runs out, `seen` is
    // the total for the message below.
    if (seen++ == index) return c.get();
  }
  const std::string objectName = walked.empty() ? at->Name() : walked;
  if (seen == 0) return dangling("object '" + objectName + "' has no " + std::string(typeName));
  return dangling("object '" + objectName + "' has only " + std::to_string(seen) + " " + std::string(typeName));
}

// Must run after all objects of the file are built and `roots` is filled, because a reference may
// lead to an object that comes later in the file.
void TreeReader::ReadFields() {
  for (const Pending& p : pending_) {
    if (!p.fields) continue;
    JsonReadOptions options;
    options.file = file_;
    options.objectPath = p.objectPath;
    options.component = p.type;
    options.unknownMembers = JsonReadOptions::Unknown::Error;
    options.resolveReference = [this](std::string_view path, std::string& error) { return Resolve(path, error); };
    JsonReader reader(*p.fields, std::move(options));
    // An exception from one component becomes an error line and the others are still read. The
    // reader's own errors are taken over after the catch, so those recorded before the exception
    // are kept.
    try {
      p.component->VisitFields(reader);
      reader.Finish();
    } catch (const std::exception& e) {
      Error(p.objectPath, "component " + p.type + ": reading its fields failed: " + e.what());
    }
    errors_.insert(errors_.end(), reader.Errors().begin(), reader.Errors().end());
  }
}

// ---- writing ----

JsonValue WriteRotation(Quaternion q) {
  // Euler angles when they say the rotation exactly (rounded to a thousandth of a degree, so the
  // written file reads back to the same numbers); otherwise the quaternion itself.
  Vector3 e = q.EulerAngles();
  // Rounds to thousandths and tidies the result: 89.99996 becomes 90, 359.9999 rounds to 360 and
  // is turned into 0, and a negative zero becomes a plain 0.
  auto round = [](float v) {
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    if (r >= 360.0) r -= 360.0;
    return r == 0.0 ? 0.0 : r;
  };
  double x = round(e.x), y = round(e.y), z = round(e.z);
  Quaternion back = Quaternion::Euler(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  auto close = [](Quaternion a, Quaternion b, float sign) {
    return std::fabs(a.x - sign * b.x) < 1e-6f && std::fabs(a.y - sign * b.y) < 1e-6f && std::fabs(a.z - sign * b.z) < 1e-6f &&
           std::fabs(a.w - sign * b.w) < 1e-6f;
  };
  // A quaternion and its negative describe the same rotation, so a match with either sign will do.
  // When x and y are zero the single number z is enough, because ReadTransform reads a bare number
  // as degrees about z.
  if (close(back, q, 1.0f) || close(back, q, -1.0f)) {
    if (x == 0.0 && y == 0.0) return JsonValue(z);
    return JsonValue::array({x, y, z});
  }
  return JsonValue::array({JsonFromFloat(q.x), JsonFromFloat(q.y), JsonFromFloat(q.z), JsonFromFloat(q.w)});
}

JsonValue Floats3(Vector3 v) { return JsonValue::array({JsonFromFloat(v.x), JsonFromFloat(v.y), JsonFromFloat(v.z)}); }

// Index has to run over all roots before the first WriteObject, because a component may refer to
// an object that is written later or lies under another root, and PathOf knows indexed objects
// only.
class TreeWriter {
 public:
  explicit TreeWriter(std::vector<std::string>& errors) : errors_(errors) {}

  // Records the paths of `go`, its components and everything below it. `ambiguous` is handed down:
  // with children Leg, Leg and Arm, both Legs and all that lies under them are marked, since
  // Resolve would fail at the shared name, while Arm takes over the mark of its parent.
  void Index(GameObject& go, const std::string& path, bool ambiguous) {
    paths_[&go] = {path, ambiguous};
    std::unordered_map<std::string, int> counts;
    for (auto& c : go.Components()) {
      std::string type = ComponentTypeName(*c);
      if (type.empty()) continue;
      // The first component of a type gets no number and the next ones count from 1: '#Light',
      // '#Light[1]', '#Light[2]'. Resolve takes a missing number as 0.
      int n = counts[type]++;
      paths_[c.get()] = {path + "#" + type + (n > 0 ? "[" + std::to_string(n) + "]" : ""), ambiguous};
    }
    Transform& t = go.GetTransform();
    std::unordered_map<std::string, int> names;
    for (int i = 0; i < t.ChildCount(); ++i) names[t.GetChild(i)->Name()]++;
    for (int i = 0; i < t.ChildCount(); ++i) {
      GameObject& child = t.GetChild(i)->GetGameObject();
      Index(child, path.empty() ? child.Name() : path + "/" + child.Name(), ambiguous || names[child.Name()] > 1);
    }
  }

  std::optional<std::string> PathOf(const Object* object, std::string& error) const {
    auto it = paths_.find(object);
    if (it == paths_.end()) {
      error = "refers to an object outside the file";
      return std::nullopt;
    }
    if (it->second.ambiguous) {
      error = "the path '" + it->second.path + "' is ambiguous: two objects on the way share a name";
      return std::nullopt;
    }
    return it->second.path;
  }

  // `messagePath` is for error messages and starts with the root's name, whereas the reference
  // paths of a template leave that name out. Problems are added to the errors and the writing goes
  // on, so a value is returned either way.
  JsonValue WriteObject(GameObject& go, const std::string& messagePath) {
    JsonValue j = JsonValue::object();
    j["name"] = go.Name();
    j["active"] = go.ActiveSelf();
    j["layer"] = go.Layer();
    if (go.Name().find_first_of("/#") != std::string::npos) {
      errors_.push_back("object '" + messagePath + "': the name contains '/' or '#' and cannot be read back");
    }
    Transform& t = go.GetTransform();
    j["transform"] = JsonValue::object();
    j["transform"]["position"] = Floats3(t.LocalPosition());
    j["transform"]["rotation"] = WriteRotation(t.LocalRotation());
    j["transform"]["scale"] = Floats3(t.LocalScale());

    JsonValue components = JsonValue::array();
    for (auto& c : go.Components()) {
      // The transform was written above as a member of its own, and ReadComponents refuses a
      // component entry of that type.
      if (dynamic_cast<Transform*>(c.get())) continue;
      std::string type = ComponentTypeName(*c);
      if (type.empty()) {
        errors_.push_back("object '" + messagePath + "': a component of the unregistered type " +
                          TypeRegistry::TypeName(TypeOf(*c)) + " is left out");
        continue;
      }
      JsonValue entry = JsonValue::object();
      entry["type"] = type;
      entry["enabled"] = c->Enabled();
      JsonValue fields = JsonValue::object();
      JsonWriteOptions options;
      options.pathOf = [this](const Object* o, std::string& error) { return PathOf(o, error); };
      JsonWriter writer(fields, std::move(options));
      c->VisitFields(writer);
      for (const std::string& e : writer.Errors()) errors_.push_back("object '" + messagePath + "', component " + type + ", " + e);
      entry["fields"] = std::move(fields);
      components.push_back(std::move(entry));
    }
    if (!components.empty()) j["components"] = std::move(components);

    if (t.ChildCount() > 0) {
      JsonValue children = JsonValue::array();
      for (int i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i)->GetGameObject();
        children.push_back(WriteObject(child, messagePath + "/" + child.Name()));
      }
      j["children"] = std::move(children);
    }
    return j;
  }

 private:
  struct Entry {
    std::string path;
    bool ambiguous;
  };
  std::vector<std::string>& errors_;
  std::unordered_map<const Object*, Entry> paths_;
};

}  // namespace

// Returns null when errors were added. `errors` may already hold lines from earlier work, so
// success is judged by whether it has grown. The fields are left unread after a structural error,
// since objects that were not built would only cause further messages about dangling references.
std::unique_ptr<GameObject> ObjectFile::ReadTemplate(World& world, const JsonValue& json, const std::string& file,
                                                     std::vector<std::string>& errors) {
  std::size_t before = errors.size();
  TreeReader reader(world, file, errors, false);
  std::unique_ptr<GameObject> root;
  reader.ReadObject(json, nullptr, "", &root);
  if (!root) return nullptr;
  reader.roots.push_back(root.get());
  if (errors.size() == before) reader.ReadFields();
  if (errors.size() != before) return nullptr;
  return root;
}

// An empty list comes back both from a failed read and from a scene without objects; the caller
// has to look at `errors` to tell them apart.
std::vector<std::unique_ptr<GameObject>> ObjectFile::ReadScene(World& world, const JsonValue& json, const std::string& file,
                                                               std::vector<std::string>& errors) {
  std::size_t before = errors.size();
  TreeReader reader(world, file, errors, true);
  std::vector<std::unique_ptr<GameObject>> roots;
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
    reader.Error("", "a scene file is {\"objects\": [...]}");
    return {};
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "objects") reader.Error("", "unknown member \"" + it.key() + "\" (a scene file has objects)");
  }
  for (const JsonValue& j : json["objects"]) {
    std::unique_ptr<GameObject> root;
    reader.ReadObject(j, nullptr, "", &root);
    if (!root) continue;
    reader.roots.push_back(root.get());
    roots.push_back(std::move(root));
  }
  if (errors.size() == before) reader.ReadFields();
  if (errors.size() != before) return {};
  return roots;
}

// The root is indexed under an empty path, so a reference to its Light is written as '#Light'.
// References inside the template therefore do not depend on the root's name.
JsonValue ObjectFile::WriteTemplate(GameObject& root, std::vector<std::string>& errors) {
  TreeWriter writer(errors);
  writer.Index(root, "", false);
  return writer.WriteObject(root, root.Name());
}

// Root names are counted first, so that roots sharing a name are marked ambiguous with all below
// them. The JSON is returned even when errors were added.
JsonValue ObjectFile::WriteScene(const std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  TreeWriter writer(errors);
  std::unordered_map<std::string, int> names;
  for (GameObject* r : roots) names[r->Name()]++;
  for (GameObject* r : roots) writer.Index(*r, r->Name(), names[r->Name()] > 1);
  JsonValue objects = JsonValue::array();
  for (GameObject* r : roots) objects.push_back(writer.WriteObject(*r, r->Name()));
  JsonValue j = JsonValue::object();
  j["objects"] = std::move(objects);
  return j;
}

}  // namespace engine
