#pragma once
// Starts the game in a scene that plays the level cycle, standing in for the start-up screen until it
// exists: the records and the sound player, the publisher kit (with the native library the
// application provides), the call-event registry, then the level cycle with the collection that
// GameCollections chooses. Its scene's installers bind GameBootstrap and GameCollections; the scene
// owns it.

#include <memory>
#include <string>

#include "engine/assets/prefab.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"
#include "engine/inject/injectable.hpp"

namespace Data {
class GameCollections;
}

namespace Game::Bootstrap {

class GameBootstrap;

class CycleStart : public engine::Component, public engine::Injectable {
 public:
  void Inject(engine::DiContainer& container) override;

  // Serialised: "_appKey" (the publisher's application key), "_soundManager" (the sound player's
  // template, copied when no sound player exists).
  void VisitFields(engine::FieldVisitor& v) override;

  std::string _appKey = "wobtrek";
  std::shared_ptr<engine::Prefab> _soundManager;

  GameBootstrap* Bootstrap() const { return _gameBootstrap.Get(); }
  // True once the cycle has been started.
  bool Started() const { return _started; }

 protected:
  void Start() override;

 private:
  engine::Task<void> Run();
  void StartGame();

  engine::Handle<GameBootstrap> _gameBootstrap;
  engine::Handle<::Data::GameCollections> _gameCollections;
  bool _started = false;
};

}  // namespace Game::Bootstrap
