/*
 * Clears the kit's process-wide state so that one process can start the kit afresh. The managers
 * and services behind Instance() are told to reset themselves, while QVManager and YorvoKitAssets
 * go through a static ResetInstance.
 */
#include "kit/Internal/kit_statics.hpp"

#include "kit/Internal/Managers/ads_manager.hpp"
#include "kit/Internal/Managers/qv_manager.hpp"
#include "kit/Internal/Managers/remote_config_manager.hpp"
#include "kit/Internal/Prefabs/YorvoKitAssets/yorvo_kit_assets.hpp"
#include "kit/Internal/Services/debug_service.hpp"
#include "kit/Internal/Services/qv_frame_rate_service.hpp"
#include "kit/Internal/Services/qv_localization_service.hpp"
#include "kit/Internal/Services/qv_main_thread_dispatcher.hpp"
#include "kit/Internal/Services/qv_offerwall_reward_service.hpp"
#include "kit/Internal/Services/qv_performance_service.hpp"
#include "kit/Internal/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

// A new singleton that keeps state needs a line here, or its state carries over into the next run.
// YorvoKitDebug comes last, so the resets before it run with its state still in place.
void ResetKitStatics() {
  QVManager::ResetInstance();
  QVMainThreadDispatcher::ResetForTests();
  AdsManager::Instance().Reset();
  RemoteConfigManager::Instance().Reset();
  DebugService::Instance().Reset();
  QVLocalizationService::Instance().Reset();
  QVFrameRateService::Instance().Reset();
  QVPerformanceService::Instance().Reset();
  QVOfferwallRewardService::Instance().Reset();
  YorvoKitAssets::ResetInstance();
  YorvoKitDebug::Reset();
}

}  // namespace YorvoKitInternal
