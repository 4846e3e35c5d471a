#pragma once
// The market icon: shown (alpha 1) while an interstitial of its placement is ready, hidden (alpha 0)
// otherwise, polled every 0.25 s. It stays switched off until the kit's rate popup was shown and the
// remote switch ShowMarketIconADS is on; while it waits for the rate-us dialog it listens to
// Player.RateUsShowed (at most one subscription, dropped when the icon is destroyed or when anyone
// else switches it off; a disabled icon is not switched on again by the dialog). A scene component; its canvas group is wired in the editor.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/canvas_group.hpp"

namespace Game::Ads {

class AdsIcon : public engine::Component {
 public:
  static constexpr float kPollSeconds = 0.25f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The rate-us dialog was closed: the icon switches itself on again and starts polling.
  void Show();

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_interstitialId", _interstitialId);
    v.Field("_canvasGroup", _canvasGroup);
  }

  std::string _interstitialId;
  engine::Handle<engine::CanvasGroup> _canvasGroup;

 private:
  engine::Routine Poll();
  void Subscribe();
  void Unsubscribe();
  // Switches the own object off without dropping the wait for the rate-us dialog.
  void SwitchOffWaiting();

  bool subscribed_ = false;
  bool switchingOffToWait_ = false;
  bool polling_ = false;
};

}  // namespace Game::Ads
