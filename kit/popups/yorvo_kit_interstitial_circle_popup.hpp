#pragma once
// The countdown before an interstitial: a circle that empties over the countdown's seconds (real
// time) with the seconds left inside, then the interstitial of the place. One instance, made from
// the kit registry's template on first use and kept across scenes. Main thread.

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text/text_label.hpp"

namespace YorvoKitInternal {

class YorvoKitInterstitialCirclePopup final : public engine::Component {
 public:
  using Action = std::function<void()>;
  static constexpr const char* kObjectName = "[YorvoKitInterstitialCirclePopup]";

  engine::Handle<engine::TextLabel> timerText;
  engine::Handle<engine::Image> progressBar;

  // The live instance, else one found on a root object of the active scene, else one made from the
  // registry's template; nullptr (with a kit error) when there is none.
  static YorvoKitInterstitialCirclePopup* GetInstance();
  static void ResetInstance();
  static const std::string& Place() { return _place; }

  // False (and the skip event) while a countdown already shows; the callback then stays the first's.
  bool ShowPopup(const std::string& place, Action interstitialCloseCallback, int countdown);
  void HidePopUp(const std::string& eventName, bool force, const std::string& rewardedPlace = {});
  bool Showing() const { return isShowing; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Refresh();

  static engine::Handle<YorvoKitInterstitialCirclePopup> _instance;
  static std::string _place;

  float _remainingTime = 0.0f;
  float _duration = 0.0f;
  bool isShowing = false;
  bool _isPaused = false;
  bool _shouldSkipUpdate = false;
  Action _interstitialCloseCallback;
};

}  // namespace YorvoKitInternal
