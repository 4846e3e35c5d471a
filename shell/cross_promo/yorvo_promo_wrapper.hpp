#pragma once
// The in-level screen's holder of the kit's promotion slot: hidden while a level is played, shown
// once a level is complete, the rate-us dialog is done (or the kit's own rate popup was shown) and
// the remote idle time has passed; hidden again on Next, a restart and while the support panel is
// open. A component on the in-level screen (the screen's panel knows it as its PromoSeam); the slot is
// a scene reference. Main thread only.

#include "engine/core/handle.hpp"
#include "shell/screen/promo_seam.hpp"
#include "engine/core/routine.hpp"

namespace YorvoKitInternal {
class CrossPromo;
}

namespace GameModes::Sliced::Core {

class YorvoPromoWrapper final : public Game::Ui::PromoSeam {
 public:
  // Starts the pending show (the remote switch yorvoPromoEnabled must be exactly 1, else it hides).
  void ShowYorvoPromo() override;
  // Hides the slot, switches its object off and stops a pending show.
  void HideYorvoPromo() override;
  // The slot's object is active, or a show is pending.
  bool IsShowing() const;
  // Stops a pending show.
  void StopShowChecks();

  engine::Handle<YorvoKitInternal::CrossPromo> yorvoPromo;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Routine ShowRoutine();

  engine::RoutineHandle _corTimerShowYorvoPromo;
};

}  // namespace GameModes::Sliced::Core
