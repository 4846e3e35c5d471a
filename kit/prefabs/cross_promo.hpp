#pragma once
// The promotion slot the game puts on its in-level screen: one box filled either with a
// cross-promotion creative of another of the publisher's games or with the native in-play ad, chosen
// by runtime.inplay_type (cross-promotion, in-play, a mediation of the two by value, or nothing),
// then refreshed on a timer of scaled game time. The kit calls Init when it reaches Done. A component
// owned by its object; its references are set in the scene file. Main thread only.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "kit/cross_promo/cross_promo_response_line.hpp"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class TextLabel;
class VideoPlayer;
}  // namespace engine

namespace YorvoKitInternal {

class CrossPromo final : public engine::Component {
 public:
  enum class MediationType { CrossPromo = 0, InPlay = 1, Mediation = 2, Disabled = 3 };

  // Starts the promotion service when the remote configuration enables the cross-promotion.
  static void Init();
  // runtime.inplay_type is 0 (cross-promotion) or 2 (mediation).
  static bool IsCrossPromoEnabled();

  // Chooses and shows the slot's content, and plans the next refresh.
  void Show();
  // Stops the refresh and hides both kinds of content.
  void Hide();

  bool IsCrossPromoShown() const { return _isCrossPromoShown; }
  bool IsRefreshPending() const { return _refreshCoroutine.IsRunning(); }

  engine::Handle<engine::RectTransform> promoRect;
  engine::Handle<engine::Image> inPlayImage;
  engine::Handle<engine::TextLabel> inPlayText;
  engine::Handle<engine::VideoPlayer> videoPlayer;
  engine::Handle<engine::Button> promoButton;
  engine::Handle<engine::Canvas> _rootCanvas;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The refresh time-out in seconds of what was shown; 0 when nothing was.
  int MediatedShow();
  void HideAll();
  bool TryCrossPromo(CrossPromoResponseLine* line);
  bool TryInPlay();
  void SetInPlayViews(bool active);
  engine::Routine Refresh(int seconds);
  void OnVideoEnd(engine::VideoPlayer* player);
  void OnVideoError(engine::VideoPlayer* player, const std::string& message);

  engine::RoutineHandle _refreshCoroutine;
  bool _isCrossPromoShown = false;
  // The player the two handlers were added to on enable, so disable removes exactly those.
  engine::Handle<engine::VideoPlayer> _boundPlayer;
};

}  // namespace YorvoKitInternal
