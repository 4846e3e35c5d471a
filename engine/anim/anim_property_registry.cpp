/*
 * Maps a type name and a property name to a pair of functions, one that finds the target on an
 * object and one that writes a float to it. A single process-wide table holds the built-in and the
 * registered pairs. Lookups return pointers into that table, which callers may keep until Reset.
 */
#include "engine/anim/anim_property_registry.hpp"

#include <map>

#include "engine/core/transform.hpp"

namespace engine {

namespace {

using Table = std::map<std::string, AnimPropertyRegistry::Property, std::less<>>;

// The newline keeps the two names apart, so ("A", "Bc") and ("Ab", "c") cannot share a key as long
// as neither name contains a newline.
std::string Key(std::string_view type, std::string_view property) {
  std::string key(type);
  key += '\n';
  key += property;
  return key;
}

void AddVectorChannels(Table& table, const char* name, Vector3 (Transform::*get)() const,
                       void (Transform::*set)(Vector3)) {
  const char* axes[] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    table[Key("Transform", std::string(name) + "." + axes[i])] = {
        [](GameObject& go) -> Object* { return &go.GetTransform(); },
        [get, set, i](Object& o, float v) {
          auto& t = static_cast<Transform&>(o);
          // A channel drives one axis, so the vector is read fresh and written back whole to keep
          // the other two.
          Vector3 value = (t.*get)();
          value[i] = v;
          (t.*set)(value);
        }};
  }
}

Table BuiltIns() {
  Table table;
  AddVectorChannels(table, "localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
  AddVectorChannels(table, "localScale", &Transform::LocalScale, &Transform::SetLocalScale);
  AddVectorChannels(table, "localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
  table[Key("GameObject", "active")] = {[](GameObject& go) -> Object* { return &go; },
                                        [](Object& o, float v) { static_cast<GameObject&>(o).SetActive(v > 0.5f); }};
  return table;
}

Table& Properties() {
  static Table table = BuiltIns();
  return table;
}

}  // namespace

void AnimPropertyRegistry::Register(std::string_view type, std::string_view property, Resolve resolve, Setter set) {
  // Replacing an entry assigns into the same map node, so pointers from earlier Find calls stay
  // valid and see the new functions.
  Properties()[Key(type, property)] = {std::move(resolve), std::move(set)};
}

const AnimPropertyRegistry::Property* AnimPropertyRegistry::Find(std::string_view type, std::string_view property) {
  auto& table = Properties();
  auto it = table.find(Key(type, property));
  return it == table.end() ? nullptr : &it->second;
}

void AnimPropertyRegistry::Reset() { Properties() = BuiltIns(); }

}  // namespace engine
