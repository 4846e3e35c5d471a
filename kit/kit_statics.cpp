/*
 * Returns the kit's process-wide singletons to their starting state, one call after another. Some
 * are dropped whole, so that the next use builds a new object, as with QVManager; others keep
 * their object and clear its fields, as with AdsManager.
 */
#include "kit/kit_statics.hpp"

#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/managers/ui_manager.hpp"
#include "kit/popups/yorvo_kit_interstitial_circle_popup.hpp"
#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/services/qv_frame_rate_service.hpp"
#include "kit/services/qv_localization_service.hpp"
#include "kit/services/qv_main_thread_dispatcher.hpp"
#include "kit/services/qv_offerwall_reward_service.hpp"
#include "kit/services/qv_performance_service.hpp"
#include "kit/ui/rii_popup_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

void ResetKitStatics() {
  // From here on a call of QVManager::Instance() builds a new manager, and its constructor asks
  // for the dispatcher again.
  QVManager::ResetInstance();
  QVMainThreadDispatcher::ResetForTests();
  // Callbacks still waiting for an ad to close are dropped here without being run.
  AdsManager::Instance().Reset();
  RemoteConfigManager::Instance().Reset();
  DebugService::Instance().Reset();
  QVLocalizationService::Instance().Reset();
  QVFrameRateService::Instance().Reset();
  QVPerformanceService::Instance().Reset();
  QVOfferwallRewardService::Instance().Reset();
  YorvoKitAssets::ResetInstance();
  CrossPromoService::ResetForTests();
  YorvoKitRiiPopup::ResetInstance();
  YorvoKitRiiNotification::ResetInstances();
  YorvoKitInterstitialCirclePopup::ResetInstance();
  UIManager::Reset();
  RIIPopupUtils::ResetForTests();
  YorvoKitDebug::Reset();
}

}  // namespace YorvoKitInternal
