#pragma once
// The in-level screen's skip button: from the tuned level on it offers a rewarded ad; one watched to
// the end buys a hint ("Hint"). Its look follows the ad's availability (AdsButton); its visibility is
// decided at every level start. The reward holds the button by handle, so a late close after the
// screen is gone does nothing.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/ui/buttons/ads_button.hpp"
#include "puzzle/picture/sliced_mode_data.hpp"
#include "shell/ads/item_ads_reward.hpp"

namespace Game::Ui {

class SkipButton : public engine::Component {
 public:
  // Frames the level-start check waits before it may fade the button in.
  static constexpr int kFramesBeforeFade = 30;
  static constexpr float FadeTime = 0.5f;

  void InitAds();
  void InitCommands();
  void OnLevelInitialised();
  void EnableButton(bool isEnable);
  void EnableAnimationButton(bool isEnable);
  // A rewarded ad of the skip placement was watched to the end.
  void SkipButtonClick();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<Quelvar::Core::Ui::AdsButton> _adsButton;
  std::shared_ptr<GameModes::Sliced::Core::SlicedModeData> _slicedModeData;
  std::shared_ptr<Game::Ads::ItemAdsReward> _itemAdsReward;
  // Nothing clears it: the reward is always honoured.
  bool _canSkip = true;
  engine::Handle<engine::CanvasGroup> _canvasGroup;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LevelInitialised();
  int LevelToShowSkip() const;

  std::shared_ptr<Quelvar::Core::CallEvent::CallEvent> _startLevelEvent;
  engine::Tween _fade;
};

}  // namespace Game::Ui
