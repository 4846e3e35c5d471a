#pragma once
// Starts the publisher kit (with the native library the application provides) and shows the
// promotion slot once the kit is Done and the promotion service has fetched its lines: the fixture
// scene's stand-in for the game's start-up and in-level screen, so the slot can be seen on its own.
// The scene owns it; main thread only.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace YorvoKitInternal {
class CrossPromo;
}

namespace Game::Bootstrap {

class CrossPromoStart final : public engine::Component {
 public:
  // Serialised: "_appKey" (the publisher's application key), "_crossPromo" (the slot).
  void VisitFields(engine::FieldVisitor& v) override;

  std::string _appKey = "wobtrek";
  engine::Handle<YorvoKitInternal::CrossPromo> _crossPromo;

  // True once the slot was asked to show.
  bool Shown() const { return _shown; }

 protected:
  void Start() override;

 private:
  engine::Routine ShowWhenReady();

  bool _shown = false;
};

}  // namespace Game::Bootstrap
