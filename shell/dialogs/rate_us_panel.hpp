#pragma once
// The rate-us dialog ("RateUs"): five stars, a Rate button revealed by the first star, and a close
// cross that fades in after a delay. Any way out (Rate, the cross, quitting the application)
// completes the rate-us step once. The panel scene owns it; the game's panel manager shows it.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "framework/ui/buttons/button_controller.hpp"
#include "framework/ui/ui_animation_component.hpp"
#include "framework/ui/ui_panel_base.hpp"

class RateUsPanel : public Quelvar::Core::Ui::UiPanelBase {
 public:
  static constexpr const char* kPanelName = "RateUs";
  static constexpr int kRateButtonClip = 2;

  // Touch and the dialog's taps off, the Show clip (taps back at its end), the stars' logic, all
  // stars unlit, and the cross's delayed fade.
  void Init() override;
  void Rate();
  // Runs once: a second call, or quitting after one, does nothing.
  void Close();
  void SetStars(int index);

  int UserRate() const { return _userRate; }
  bool IsRateButtonAvailable() const { return _isRateButtonAvailable; }

  void VisitFields(engine::FieldVisitor& v) override;

  float delayToShowCrossOnRateUs = 1.5f;
  engine::Handle<Quelvar::Core::Ui::UiAnimationComponent> uiAnimationComponent;
  std::vector<engine::Handle<Quelvar::Core::Ui::ButtonController>> stars;
  std::shared_ptr<engine::Sprite> activeStar;
  std::shared_ptr<engine::Sprite> nonActiveStar;
  engine::Handle<engine::Image> crossImage;
  float crossColorAnimationDuration = 0.5f;

 protected:
  void OnApplicationQuit() override;

 private:
  engine::Routine ShowCross();
  void SetRaycasterEnabled(bool on);

  int _userRate = 0;
  bool _isRateButtonAvailable = false;
  bool _closed = false;
  engine::Handle<engine::GraphicRaycaster> _raycaster;
};
