#pragma once
// The one declaration of a type's serialised fields. A component (or a record, or a data asset)
// implements `void VisitFields(FieldVisitor& v)` by calling v.Field("name", member) for each field in
// declaration order; the same call loads the fields from a file, writes them back, and clones them
// (references remapped into the copy). Kinds: bool, int, 64-bit int, float, double, text, vectors,
// quaternion, colour, enums (with a name table), nested records (anything with VisitFields), lists of
// any of these, handles to objects and components of the same file, shared assets by path, and
// serialised events (engine/assets/serialized_event.hpp) whose listeners the file wires. A nested
// record held through std::shared_ptr (not an asset) is a record that several owners share by
// reference; reading, writing and cloning treat it as the record itself, and an empty pointer is
// given a fresh record first (so a copy gets records of its own).
//
// Concrete visitors live in engine/assets. Inside a list the elements are visited with an empty name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/asset.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/quaternion.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/math/vector4.hpp"

namespace engine {

class GameObject;
class Component;
class SerializedEventBase;  // engine/assets/serialized_event.hpp

// The names of an enum's values: (value, name) pairs.
struct EnumEntry {
  int value;
  const char* name;
};
using EnumNames = std::vector<EnumEntry>;

// Access to a reference field without knowing its static type.
struct ReferenceSlot {
  std::type_index type = typeid(void);  // the declared target type (GameObject or a component type)
  bool targetsGameObject = false;
  std::function<Object*()> get;
  // Sets the field; false when the object is not of the declared type.
  std::function<bool(Object*)> set;
};

// Access to an asset field without knowing its static type.
struct AssetSlot {
  std::type_index type = typeid(void);  // the declared asset type
  std::function<std::shared_ptr<Asset>()> get;
  // Sets the field; false when the asset is not of the declared type.
  std::function<bool(std::shared_ptr<Asset>)> set;
};

// Declares the enum names of E: specialise EnumTraits<E> with `static EnumNames Names()`.
template <class E>
struct EnumTraits;

template <class T, class = void>
struct HasVisitFields : std::false_type {};
template <class T>
struct HasVisitFields<T, std::void_t<decltype(std::declval<T&>().VisitFields(std::declval<class FieldVisitor&>()))>>
    : std::true_type {};

class FieldVisitor {
 public:
  enum class Mode { Read, Write, Clone };
  virtual ~FieldVisitor() = default;
  virtual Mode GetMode() const = 0;

  // ---- the kinds, implemented by each visitor ----
  virtual void Value(std::string_view name, bool& v) = 0;
  virtual void Value(std::string_view name, int& v) = 0;
  virtual void Value(std::string_view name, std::int64_t& v) = 0;
  virtual void Value(std::string_view name, float& v) = 0;
  virtual void Value(std::string_view name, double& v) = 0;
  virtual void Value(std::string_view name, std::string& v) = 0;
  virtual void Value(std::string_view name, Vector2& v) = 0;
  virtual void Value(std::string_view name, Vector3& v) = 0;
  virtual void Value(std::string_view name, Vector4& v) = 0;
  virtual void Value(std::string_view name, Quaternion& v) = 0;
  virtual void Value(std::string_view name, Color& v) = 0;
  // An enum as its integer value; files may give the name or the number.
  virtual void EnumValue(std::string_view name, int& value, const EnumNames& names) = 0;
  virtual void Reference(std::string_view name, ReferenceSlot& slot) = 0;
  virtual void AssetReference(std::string_view name, AssetSlot& slot) = 0;
  // A serialised event's wired listeners. Visitors that have nothing to do with events (binary
  // records, say) need not override it.
  virtual void EventField(std::string_view name, SerializedEventBase& event) {
    (void)name;
    (void)event;
  }
  // A nested record; false when it is to be skipped (absent from the file).
  virtual bool BeginRecord(std::string_view name) = 0;
  virtual void EndRecord() = 0;
  // A list; `count` is the current size, which a reader replaces by the file's. False: skip it.
  virtual bool BeginList(std::string_view name, std::size_t& count) = 0;
  virtual void EndList() = 0;

  // ---- the one entry point of VisitFields ----
  template <class T>
  void Field(std::string_view name, T& value) {
    using D = std::remove_cv_t<T>;
    if constexpr (std::is_enum_v<D>) {
      int v = static_cast<int>(value);
      EnumValue(name, v, EnumTraits<D>::Names());
      value = static_cast<D>(v);
    } else if constexpr (IsHandle<D>::value) {
      using Target = typename IsHandle<D>::Target;
      ReferenceSlot slot;
      slot.type = typeid(Target);
      slot.targetsGameObject = std::is_same_v<Target, GameObject>;
      slot.get = [&value]() -> Object* { return value.Get(); };
      slot.set = [&value](Object* o) -> bool {
        if (!o) {
          value = Handle<Target>();
          return true;
        }
        auto* t = dynamic_cast<Target*>(o);
        if (!t) return false;
        value = Handle<Target>(t);
        return true;
      };
      Reference(name, slot);
    } else if constexpr (IsSharedAsset<D>::value) {
      using A = typename IsSharedAsset<D>::Target;
      AssetSlot slot;
      slot.type = typeid(A);
      slot.get = [&value]() -> std::shared_ptr<Asset> { return std::static_pointer_cast<Asset>(value); };
      slot.set = [&value](std::shared_ptr<Asset> a) -> bool {
        if (!a) {
          value.reset();
          return true;
        }
        auto t = std::dynamic_pointer_cast<A>(a);
        if (!t) return false;
        value = std::move(t);
        return true;
      };
      AssetReference(name, slot);
    } else if constexpr (IsSharedRecord<D>::value) {
      if (!value) value = std::make_shared<typename IsSharedRecord<D>::Target>();
      if (!BeginRecord(name)) return;
      value->VisitFields(*this);
      EndRecord();
    } else if constexpr (IsVector<D>::value) {
      std::size_t n = value.size();
      if (!BeginList(name, n)) return;
      value.resize(n);
      for (std::size_t i = 0; i < n; ++i) ListElement(value, i);
      EndList();
    } else if constexpr (std::is_base_of_v<SerializedEventBase, D>) {
      EventField(name, value);
    } else if constexpr (HasVisitFields<D>::value) {
      if (!BeginRecord(name)) return;
      value.VisitFields(*this);
      EndRecord();
    } else {
      Value(name, value);
    }
  }

 private:
  template <class T>
  struct IsHandle : std::false_type {};
  template <class T>
  struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
  };
  template <class T>
  struct IsSharedAsset : std::false_type {};
  template <class T>
  struct IsSharedAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
  };
  template <class T>
  struct IsSharedRecord : std::false_type {};
  template <class T>
  struct IsSharedRecord<std::shared_ptr<T>> : std::bool_constant<!std::is_base_of_v<Asset, T> && HasVisitFields<T>::value> {
    using Target = T;
  };
  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};

  template <class V>
  void ListElement(V& list, std::size_t i) {
    if constexpr (std::is_same_v<typename V::value_type, bool>) {
      bool b = list[i];
      Field("", b);
      list[i] = b;
    } else {
      Field("", list[i]);
    }
  }
};

}  // namespace engine
