#pragma once
// The scene-singleton base: the one component of type T in the loaded scenes, found (or made) on
// the first use of Instance and, by default, kept across scene changes. After the application's quit
// notice Instance yields nothing. The lookup holds a lock of its own per type.

#include <fmt/format.h>

#include <mutex>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "puzzle/util/type_name.hpp"

// Singleton<> (that is, Singleton<void>) is the common base with the quit flag; Singleton<T> is the
// base of each singleton component type T.
template <class T = void>
class Singleton;

template <>
class Singleton<void> : public engine::Component {
 public:
  // Set by the quit notice that reaches every singleton object.
  static bool Quitting() { return quitting_; }
  // Tests start each case from a running application.
  static void ResetQuitting() { quitting_ = false; }

 protected:
  void OnApplicationQuit() override { quitting_ = true; }

 private:
  static inline bool quitting_ = false;
};

template <class T>
class Singleton : public Singleton<void> {
 public:
  Singleton() : _persistent(true) {}

  static T* Instance() {
    const std::string type = Tools::TypeNameOf<T>();
    if (Quitting()) {
      engine::Log::Warning(
          fmt::format("[{0}<{1}>] Instance will not be returned because the application is quitting.", "Singleton", type));
      return nullptr;
    }
    std::lock_guard lock(Lock());
    if (T* existing = _instance.Get()) return existing;
    engine::World& world = engine::World::Current();
    auto found = world.FindObjectsOfType<T>();
    if (found.empty()) {
      engine::Log::Info(fmt::format(
          "[{0}<{1}>] An instance is needed in the scene and no existing instances were found, so a new instance will be created.",
          "Singleton", type));
      engine::GameObject* go = world.CreateGameObject("(Singleton)" + type);
      _instance = engine::Handle<T>(go->AddComponent<T>());
    } else {
      if (found.size() > 1) {
        engine::Log::Warning(fmt::format(
            "[{0}<{1}>] There should never be more than one {2} of type {3} in the scene, but {4} were found. The first "
            "instance found will be used, and all others will be destroyed.",
            "Singleton", type, "Singleton", type, found.size()));
        for (std::size_t i = 1; i < found.size(); ++i) world.Destroy(&found[i]->GetGameObject());
      }
      _instance = engine::Handle<T>(found.front());
    }
    return _instance.Get();
  }

  // Forgets the instance (tests).
  static void ResetInstance() { _instance.Reset(); }

 protected:
  void Awake() override {
    if (_persistent) GetWorld().DontDestroyOnLoad(&GetGameObject());
    OnAwake();
  }
  // Runs when the object wakes, after it has been marked to survive scene loads.
  virtual void OnAwake() {}

  bool _persistent;

 private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static inline engine::Handle<T> _instance;
};
