#pragma once
// Small helpers every part of the kit shares: clock readings, the kit's error handler, the JSON
// reader with its failure line, the platform defines text, and lookups on the active scene.

#include <cstdint>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "kit/util/qv_json_reader.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace engine {
class Canvas;
}

namespace YorvoKitInternal {

// A record type that reads itself from a parsed JSON value (for fields the visitor has no kind for).
template <class T, class = void>
struct HasReadJson : std::false_type {};
template <class T>
struct HasReadJson<T, std::void_t<decltype(T::ReadJson(std::declval<const nlohmann::ordered_json&>(),
                                                       std::declval<T&>()))>> : std::true_type {};

class QVUtils {
 public:
  // Whole seconds since 1970-01-01 UTC, rounded to the nearest second; 64 bits, so the year 2038
  // is no limit. Main thread (it reads the world's wall clock).
  static std::int64_t currentTimestamp();
  // Milliseconds since 1970-01-01 UTC. Main thread.
  static std::int64_t currentTimestampMs();

  // Kit error line and the event "qv_tarnell_exception" with extra1 = text. Inside a report only
  // the line is written (see QVErrorReportScope).
  static void HandleError(const std::string& text);

  // The resource-store text "YorvoKit/yorvokit_platform_defines" sent to the native side at start-up.
  static std::string GetScriptingDefineSymbols();
  // Puts the kit's canvas above the game's UI: its sorting order becomes the kit configuration's
  // canvasSortingOrder (the default configuration's before the kit has one). Nothing for none.
  static void SetupCanvas(engine::Canvas* canvas);
  // The store kind: 0, the Google store, in this build.
  static int GetQVStore() { return 0; }

  // Reads `json` into `result` (which starts as the type's default): false for a missing or empty
  // text or one that reads as null; a text that does not read writes the kit error
  // "Failed to deserialize {0}: {1}. Json: {2}" and gives false. Never throws.
  template <class T>
  static bool TryDeserializeJson(const std::string& json, T& result);
  // nlohmann's parse of the kit's JSON texts, with the engine's nesting bound (engine::Json::kMaxDepth)
  // checked first: a text nested deeper throws std::runtime_error with where it goes too deep, or,
  // with `allowExceptions` false, answers a discarded value as a malformed text does.
  static nlohmann::ordered_json ParseJson(std::string_view json, bool allowExceptions = true);

  // The first live component of type T on a root object (itself, not below) of the active scene.
  template <class T>
  static T* FindComponentOnRootObjects();

  // "True" or "False", as the kit's log lines write bools.
  static const char* BoolText(bool value) { return value ? "True" : "False"; }
  // The message of a caught failure; "unknown exception" when it is not a std::exception.
  static std::string ExceptionMessage(const std::exception_ptr& error);
  // The stack trace of a caught failure as the kit's log lines carry it; C++ keeps none, so "n/a".
  static std::string StackTrace(const std::exception_ptr& error);
  // The type's own name without namespaces ("RemoteConfig").
  template <class T>
  static std::string TypeName();

 private:
  static std::string Demangled(const char* mangled);
};

template <class T>
std::string QVUtils::TypeName() {
  std::string full = Demangled(typeid(T).name());
  auto cut = full.rfind("::", full.find('<'));
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

template <class T>
bool QVUtils::TryDeserializeJson(const std::string& json, T& result) {
  result = T{};
  if (json.empty()) return false;
  try {
    auto parsed = ParseJson(json);
    if (parsed.is_null()) return false;
    T value{};
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
      value = std::move(parsed);
    } else if constexpr (HasReadJson<T>::value) {
      T::ReadJson(parsed, value);
    } else {
      static_assert(engine::HasVisitFields<T>::value, "TryDeserializeJson needs VisitFields or ReadJson");
      QVJsonReader reader(parsed);
      value.VisitFields(reader);
    }
    result = std::move(value);
    return true;
  } catch (const std::exception& e) {
    YorvoKitDebug::LogError(fmt::format("Failed to deserialize {0}: {1}. Json: {2}", TypeName<T>(), e.what(), json));
    return false;
  }
}

template <class T>
T* QVUtils::FindComponentOnRootObjects() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  engine::Scene* scene = world->Scenes().ActiveScene();
  if (!scene) return nullptr;
  for (engine::GameObject* root : scene->RootObjects()) {
    if (root->IsDestroyed()) continue;
    if (T* found = root->GetComponent<T>()) {
      if (found->IsAlive()) return found;
    }
  }
  return nullptr;
}

}  // namespace YorvoKitInternal
