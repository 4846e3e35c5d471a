#pragma once
// The names under which files know types: component types ("SpriteRenderer"), the record types of
// data assets ("SlicedModeData"), the methods that serialised events may call, and the loaders of
// asset files by extension (".png" for sprites, ".wav" for sounds). Process-wide.
//
// Registration is explicit: each layer exposes one call that registers its types (RegisterAssetTypes()
// here, RegisterRenderTypes(), RegisterAudioTypes(), ... in the other layers) and the application calls
// them at start-up, before the first load (see docs/engine-data.md). Static initialisers are not used:
// the linker drops unreferenced object files of a static library. Registering the same name for the
// same type again does nothing, so the calls may repeat (tests). Registration is not thread-safe;
// lookups are.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/json_reader.hpp"
#include "engine/assets/json_value.hpp"
#include "engine/assets/type_name.hpp"
#include "engine/core/asset.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class World;

// A file that a loader is asked to load.
struct AssetFile {
  std::string resourcePath;  // relative to the content root, without extension ("Sprites/sun")
  std::string filePath;      // the file on disk
  std::string extension;     // ".png"
  World* world = nullptr;    // the world whose store loads it (templates are built in it)
  // The file as messages name it ("Sprites/sun.png").
  std::string Name() const { return resourcePath + extension; }
};
// Loads one file; nullptr with `error` set when it cannot. The store sets the asset's name and path.
using AssetLoader = std::function<std::shared_ptr<Asset>(const AssetFile& file, std::string& error)>;

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
};

struct DataAssetType {
  std::string name;
  std::type_index type;
  std::function<std::shared_ptr<Asset>()> create;
  std::function<void(Asset&, FieldVisitor&)> visit;
};

struct LoaderType {
  std::string extension;
  std::type_index type;
  AssetLoader load;
};

struct MethodType {
  std::string name;
  std::type_index owner;
  std::type_index signature;  // typeid(std::tuple<std::decay_t<P>...>)
  std::string parameters;     // "(AnimType, std::function<void (int)>)", for messages
  std::function<bool(Component&)> accepts;
  // Calls the method with the event's arguments (a pointer to the tuple of `signature`).
  std::function<void(Component&, const void*)> callWithEventArguments;
  // The call with fixed arguments read from a JSON list; empty with `error` set when they do not fit.
  // Trailing parameters that files cannot give (callbacks) may be left out and are passed empty.
  std::function<std::function<void(Component&)>(const JsonValue& arguments, std::string& error)> bindFixed;
};

namespace detail {

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumTraits<E>::Names())>> : std::true_type {};

template <class T>
struct IsAssetPointer : std::false_type {};
template <class A>
struct IsAssetPointer<std::shared_ptr<A>> : std::bool_constant<std::is_base_of_v<Asset, A>> {};

// The kinds a file can give as a fixed argument.
template <class D>
constexpr bool IsFileValue =
    std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, std::int64_t> || std::is_same_v<D, float> ||
    std::is_same_v<D, double> || std::is_same_v<D, std::string> || std::is_same_v<D, Vector2> ||
    std::is_same_v<D, Vector3> || std::is_same_v<D, Vector4> || std::is_same_v<D, Quaternion> ||
    std::is_same_v<D, Color> || IsAssetPointer<D>::value || (std::is_enum_v<D> && HasEnumNames<D>::value);

template <std::size_t I, class D>
bool ParseFixedArgument(const JsonValue& arguments, D& value, std::string& error) {
  const std::string label = "argument " + std::to_string(I + 1) + " (" + DemangledTypeName(typeid(D)) + ")";
  if constexpr (IsFileValue<D>) {
    if (I >= arguments.size()) {
      error = label + " is missing";
      return false;
    }
    JsonReader reader = JsonReader::ForValue(arguments[I], JsonReadOptions{});
    reader.Field("", value);
    if (!reader.Errors().empty()) {
      error = label + ": " + reader.Errors().front();
      return false;
    }
    return true;
  } else {
    if (I < arguments.size()) {
      error = label + " cannot be given in a file";
      return false;
    }
    return true;  // passed empty
  }
}

template <class Tuple, std::size_t... I>
bool ParseFixedArguments(const JsonValue& arguments, Tuple& values, std::string& error, std::index_sequence<I...>) {
  if (arguments.size() > sizeof...(I)) {
    error = "takes " + std::to_string(sizeof...(I)) + " argument(s), the file gives " + std::to_string(arguments.size());
    return false;
  }
  bool ok = true;
  ((ok = ok && ParseFixedArgument<I>(arguments, std::get<I>(values), error)), ...);
  return ok;
}

template <class Params, class T, class M, class Tuple, std::size_t... I>
void CallWithTuple(T& object, M method, Tuple& values, std::index_sequence<I...>) {
  (object.*method)(static_cast<std::tuple_element_t<I, Params>>(std::get<I>(values))...);
}

}  // namespace detail

class TypeRegistry {
 public:
  template <class T>
  class ComponentRegistration {
   public:
    // Registers a callable method of the component type for serialised events.
    template <class M>
    ComponentRegistration& Method(std::string name, M method) {
      TypeRegistry::RegisterMethod<T>(std::move(name), method);
      return *this;
    }
  };

  template <class T>
  static ComponentRegistration<T> RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
    AddComponent(ComponentType{std::move(name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); }});
    return {};
  }

  // A data-asset record type: an asset with VisitFields, made default and then filled from its file.
  template <class T>
  static void RegisterDataAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T> && HasVisitFields<T>::value);
    AddDataAsset(DataAssetType{std::move(name), typeid(T), [] { return std::shared_ptr<Asset>(std::make_shared<T>()); },
                               [](Asset& a, FieldVisitor& v) { static_cast<T&>(a).VisitFields(v); }});
  }

  // The loader of files with `extension` (".png"), producing assets of type T. Extensions are tried in
  // registration order when several files share a path.
  template <class T>
  static void RegisterAssetLoader(std::string extension, AssetLoader loader) {
    static_assert(std::is_base_of_v<Asset, T>);
    AddLoader(LoaderType{std::move(extension), typeid(T), std::move(loader)});
  }

  // A method that serialised events may wire on components of type T (or of types derived from it).
  // For an overloaded method name the overload with a static_cast:
  //   RegisterMethod<Player>("Play", static_cast<void (Player::*)(int)>(&Player::Play)).
  template <class T, class R, class... P>
  static void RegisterMethod(std::string name, R (T::*method)(P...)) {
    AddMethod(MakeMethod<T, P...>(std::move(name), [method](T& object, std::tuple<std::decay_t<P>...>& values) {
      detail::CallWithTuple<std::tuple<P...>>(object, method, values, std::index_sequence_for<P...>{});
    }));
  }
  template <class T, class R, class... P>
  static void RegisterMethod(std::string name, R (T::*method)(P...) const) {
    AddMethod(MakeMethod<T, P...>(std::move(name), [method](T& object, std::tuple<std::decay_t<P>...>& values) {
      detail::CallWithTuple<std::tuple<P...>>(object, method, values, std::index_sequence_for<P...>{});
    }));
  }

  static const ComponentType* FindComponent(std::string_view name);
  static const ComponentType* FindComponent(std::type_index type);
  static const DataAssetType* FindDataAsset(std::string_view name);
  static const DataAssetType* FindDataAsset(std::type_index type);
  static const LoaderType* FindLoader(std::string_view extension);
  // Every registered extension, in registration order.
  static std::vector<std::string> LoaderExtensions();
  // The methods of that name that can be called on the target, in registration order.
  static std::vector<const MethodType*> FindMethods(std::string_view name, Component& target);
  // The registered name of a type, else its C++ name.
  static std::string TypeName(std::type_index type);
  static std::string TypeName(const std::type_info& type) { return TypeName(std::type_index(type)); }

 private:
  template <class T, class... P, class Call>
  static MethodType MakeMethod(std::string name, Call call) {
    static_assert(std::is_base_of_v<Component, T>, "callable methods belong to component types");
    using Tuple = std::tuple<std::decay_t<P>...>;
    MethodType m{std::move(name), typeid(T), typeid(Tuple), detail::TypeListText<std::decay_t<P>...>(), {}, {}, {}};
    m.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    m.callWithEventArguments = [call](Component& c, const void* arguments) {
      Tuple values = *static_cast<const Tuple*>(arguments);
      call(dynamic_cast<T&>(c), values);
    };
    m.bindFixed = [call](const JsonValue& arguments, std::string& error) -> std::function<void(Component&)> {
      auto values = std::make_shared<Tuple>();
      if (!detail::ParseFixedArguments(arguments, *values, error, std::index_sequence_for<P...>{})) return {};
      return [call, values](Component& c) {
        Tuple copy = *values;
        call(dynamic_cast<T&>(c), copy);
      };
    };
    return m;
  }

  static void AddComponent(ComponentType type);
  static void AddDataAsset(DataAssetType type);
  static void AddLoader(LoaderType type);
  static void AddMethod(MethodType method);
};

}  // namespace engine
