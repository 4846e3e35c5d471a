#pragma once
// Copies the serialised fields of one object into another of the same type through their one
// VisitFields declaration: the source's visit is recorded, then replayed into the copy. References to
// objects of the tree being copied are remapped through the map to their copies; references to
// anything else are kept; assets are shared; wired listeners of serialised events are copied with
// their targets remapped, run-time listeners are not. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/assets/serialized_event.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class FieldCloner {
 public:
  using ObjectMap = std::unordered_map<const Object*, Object*>;

  // `map` (which may be null) pairs each object and component of the copied tree with its copy.
  explicit FieldCloner(const ObjectMap* map = nullptr) : map_(map) {}

  // Copies; false with `error` when the two visits disagree (a VisitFields whose fields depend on state
  // that differs between the two objects).
  template <class T>
  bool Copy(T& source, T& target, std::string* error = nullptr) {
    return Copy([&](FieldVisitor& v) { source.VisitFields(v); }, [&](FieldVisitor& v) { target.VisitFields(v); }, error);
  }
  bool Copy(const std::function<void(FieldVisitor&)>& visitSource, const std::function<void(FieldVisitor&)>& visitTarget,
            std::string* error = nullptr);

  // The copy of an object of the copied tree, the object itself when it lies outside.
  Object* Map(Object* object) const;

  struct RecordMark {};
  using Entry = std::variant<bool, int, std::int64_t, float, double, std::string, Vector2, Vector3, Vector4, Quaternion, Color,
                             Object*, std::shared_ptr<Asset>, std::size_t, RecordMark,
                             std::vector<SerializedEventBase::Listener>>;

 private:
  const ObjectMap* map_;
  std::vector<Entry> tape_;
};

}  // namespace engine
