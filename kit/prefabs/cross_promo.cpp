/*
 * Fills the slot with one kind of content at a time and renews it. Show cancels the pending
 * refresh, lets MediatedShow pick the content from the remote configuration, and turns the
 * returned seconds into a new Refresh, which calls Show again; 0 means nothing was shown and ends
 * the cycle. TryCrossPromo and TryInPlay hide whatever is up before showing their own. A
 * creative's video that ends also calls Show, so it can move the slot on before the timer;
 * _isCrossPromoShown keeps that from happening once the creative is hidden.
 */
#include "kit/prefabs/cross_promo.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/text_label.hpp"
#include "engine/video/video_player.hpp"
#include "kit/config/remote_config.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/prefabs/in_play_mediation_calculator.hpp"
#include "kit/prefabs/in_play_service.hpp"
#include "kit/util/qv_json_writer.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {

// Null for an unknown value, so the warning prints the bare number instead: 7 is logged as 7.
const char* MediationTypeName(int value) {
  switch (value) {
    case 0: return "CrossPromo";
    case 1: return "InPlay";
    case 2: return "Mediation";
    case 3: return "Disabled";
    default: return nullptr;
  }
}

// At least 1, because MediatedShow uses 0 for nothing shown: a configured 0 would otherwise stop
// the refresh.
int CrossRefreshTimeout() {
  return std::max(1, RemoteConfigManager::Instance().Config()->ads_settings.cross_refresh_timeout);
}
int InPlayRefreshTimeout() {
  return std::max(1, RemoteConfigManager::Instance().Config()->ads_settings.inplay_refresh_timeout);
}

// The ad's information for the comparison event: a copy, with what the rule used added where missing.
nlohmann::ordered_json AdInfoForEvent(const InPlayRevenueData& ad) {
  nlohmann::ordered_json info = ad.AdInfo.is_object() ? ad.AdInfo : nlohmann::ordered_json::object();
  const double revenue = ad.Revenue.value_or(0.0);
  if (!info.contains("revenue")) info["revenue"] = revenue;
  // Same factor as in ChooseWinner: revenue 0.002 gives cpm 200. A cpm the ad's information
  // already has is kept.
  if (!info.contains("cpm")) info["cpm"] = revenue * 100000.0;
  if (!info.contains("force")) info["force"] = ad.Force;
  return info;
}

}  // namespace

void CrossPromo::Init() {
  if (!IsCrossPromoEnabled()) return;
  CrossPromoService::Instance().Init();
}

bool CrossPromo::IsCrossPromoEnabled() {
  int type = RemoteConfigManager::Instance().Config()->runtime.inplay_type;
  return type == 0 || type == 2;
}

void CrossPromo::VisitFields(engine::FieldVisitor& v) {
  v.Field("promoRect", promoRect);
  v.Field("inPlayImage", inPlayImage);
  v.Field("inPlayText", inPlayText);
  v.Field("videoPlayer", videoPlayer);
  v.Field("promoButton", promoButton);
  v.Field("_rootCanvas", _rootCanvas);
}

void CrossPromo::Awake() {
  if (auto* box = promoRect.Get()) box->GetGameObject().SetActive(false);
}

void CrossPromo::OnEnable() {
  if (!IsCrossPromoEnabled()) return;
  engine::VideoPlayer* player = videoPlayer.Get();
  if (player == nullptr) return;
  player->ErrorReceived.Add(this, &CrossPromo::OnVideoError);
  player->EndReached.Add(this, &CrossPromo::OnVideoEnd);
  _boundPlayer = player;
}

void CrossPromo::OnDisable() {
  // Whatever inplay_type says now: remove what enable added, and only that.
  if (engine::VideoPlayer* player = _boundPlayer.Get()) {
    player->ErrorReceived.Remove(this, &CrossPromo::OnVideoError);
    player->EndReached.Remove(this, &CrossPromo::OnVideoEnd);
  }
  _boundPlayer.Reset();
}

void CrossPromo::OnVideoError(engine::VideoPlayer* player, const std::string& message) {
  CrossPromoService::Instance().OnVideoPlayerError(player, message);
}

void CrossPromo::OnVideoEnd(engine::VideoPlayer*) {
  if (_isCrossPromoShown) Show();
}

void CrossPromo::Show() {
  // Stopped first, so that at most one refresh is pending however Show was called.
  if (_refreshCoroutine.IsRunning()) StopRoutine(_refreshCoroutine);
  _refreshCoroutine = {};
  if (RemoteConfigManager::Instance().Config()->runtime.inplay_type == static_cast<int>(MediationType::Disabled)) {
    HideAll();
    return;
  }
  const int timeout = MediatedShow();
  if (timeout > 0) {
    // An inactive or disabled component keeps its content but plans no refresh.
    if (IsActiveAndEnabled()) _refreshCoroutine = StartRoutine(Refresh(timeout));
  } else {
    _isCrossPromoShown = false;
  }
}

engine::Routine CrossPromo::Refresh(int seconds) {
  co_await engine::WaitForSeconds(static_cast<float>(seconds));
  // Cleared before Show, which would otherwise find this routine still running and stop it from
  // inside itself.
  _refreshCoroutine = {};
  Show();
}

void CrossPromo::Hide() {
  if (_refreshCoroutine.IsRunning()) StopRoutine(_refreshCoroutine);
  _refreshCoroutine = {};
  HideAll();
}

// Leaves the refresh timer alone, since the two Try methods call it in the middle of Show. Both
// services are told to hide, whichever is showing.
void CrossPromo::HideAll() {
  _isCrossPromoShown = false;
  InPlayService::Instance().Hide(promoRect.Get());
  CrossPromoService::Instance().Hide();
}

void CrossPromo::SetInPlayViews(bool active) {
  if (auto* image = inPlayImage.Get()) image->GetGameObject().SetActive(active);
  if (auto* text = inPlayText.Get()) text->GetGameObject().SetActive(active);
}

int CrossPromo::MediatedShow() {
  const int type = RemoteConfigManager::Instance().Config()->runtime.inplay_type;
  switch (type) {
    case static_cast<int>(MediationType::CrossPromo):
      return TryCrossPromo(nullptr) ? CrossRefreshTimeout() : 0;
    case static_cast<int>(MediationType::InPlay):
      return TryInPlay() ? InPlayRefreshTimeout() : 0;
    case static_cast<int>(MediationType::Mediation): {
      // Fetched once and handed on, so the line compared is the line shown.
      CrossPromoResponseLine* line = CrossPromoService::Instance().GetNextReadyLine();
      const bool inPlayPossible = InPlayService::Instance().IsAvailable();
      if (!inPlayPossible) {
        if (line == nullptr) return 0;
        return TryCrossPromo(line) ? CrossRefreshTimeout() : 0;
      }
      const InPlayRevenueData ad = QVBridgeManager::Instance().GetBestLoadedInPlayAd();
      bool inPlayWins = false;
      // No line or a forced ad settles it without a comparison, and so without the event; an ad
      // with no known revenue loses to the line.
      if (line == nullptr || ad.Force) {
        inPlayWins = true;
      } else if (!ad.Revenue.has_value()) {
        inPlayWins = false;
      } else {
        const auto& settings = RemoteConfigManager::Instance().Config()->ads_settings;
        // ad.Force is false here, as forced ads were settled above.
        const InPlayMediationWinner winner = InPlayMediationCalculator::ChooseWinner(
            line->Cpm, settings.cross_refresh_timeout, *ad.Revenue, settings.inplay_refresh_timeout,
            settings.inplay_coef, ad.Force);
        QVBridgeManager::Instance().TrackEvent("qv_inplay_compare", static_cast<int>(winner), 0, 0, 0,
                                               QVJsonWriter::Write(*line).dump(), AdInfoForEvent(ad).dump(), "", "");
        inPlayWins = winner == InPlayMediationWinner::InPlay;
      }
      // The losing kind is not tried when the winner fails to show; the result is then 0.
      if (inPlayWins) return TryInPlay() ? InPlayRefreshTimeout() : 0;
      return TryCrossPromo(line) ? CrossRefreshTimeout() : 0;
    }
    default: {
      const char* name = MediationTypeName(type);
      YorvoKitDebug::LogWarning(
          fmt::format("{0} Unsupported inplay_type: {1}", "[QVPromo]", name ? std::string(name) : std::to_string(type)));
      return 0;
    }
  }
}

// A null line means take the next ready one. The check comes before HideAll, so without a line the
// slot is left as it was.
bool CrossPromo::TryCrossPromo(CrossPromoResponseLine* line) {
  CrossPromoService& service = CrossPromoService::Instance();
  if (line == nullptr) line = service.GetNextReadyLine();
  if (line == nullptr) return false;
  HideAll();
  SetInPlayViews(false);
  engine::RectTransform* box = promoRect.Get();
  service.Show(box ? &box->GetGameObject() : nullptr, promoButton.Get(), videoPlayer.Get(), line);
  // Must come after HideAll, which clears the flag; OnVideoEnd depends on it.
  _isCrossPromoShown = true;
  return true;
}

// _isCrossPromoShown stays false after HideAll here, so a late video end does not restart the
// slot. The views are switched on before the native side answers, and its answer is the result.
bool CrossPromo::TryInPlay() {
  InPlayService& inPlay = InPlayService::Instance();
  if (!inPlay.IsAvailable()) return false;
  HideAll();
  SetInPlayViews(true);
  return inPlay.Show(promoRect.Get(), inPlayImage.Get(), _rootCanvas.Get());
}

}  // namespace YorvoKitInternal
