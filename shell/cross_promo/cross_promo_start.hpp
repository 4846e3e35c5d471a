#pragma once
// Shows the promotion slot of the promotion fixture scene once the publisher kit is Done and the
// promotion service has fetched its lines, so the slot can be seen on its own. The kit itself is
// started by the game's start-up hook (YorvoKitApp.init) before the scene loads, as in the game.
// The scene owns it; main thread only.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace YorvoKitInternal {
class CrossPromo;
}

namespace Game::Bootstrap {

class CrossPromoStart final : public engine::Component {
 public:
  // Serialised: "_crossPromo" (the slot).
  void VisitFields(engine::FieldVisitor& v) override;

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
