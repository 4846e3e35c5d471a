#pragma once
// The kit's registry of view templates: the kit UI object (portrait and landscape), the countdown
// popup, the reward-instead-of-interstitial popup and its reward and skip notifications, the
// advertising-id popup and the offerwall reward popup. A data asset of the resource store
// ("YorvoKitAssets"), loaded once and kept. A template the registry leaves out is null.

#include <memory>

#include "engine/assets/data_asset.hpp"
#include "engine/assets/prefab.hpp"

namespace YorvoKitInternal {

class YorvoKitAssets final : public engine::DataAsset {
 public:
  static constexpr const char* kResourcePath = "YorvoKitAssets";

  // The registry, loaded on first use; nullptr (with a kit error line) while the store has none.
  static std::shared_ptr<YorvoKitAssets> Instance();
  static void ResetInstance();

  std::shared_ptr<engine::Prefab> kitUiPortrait;
  std::shared_ptr<engine::Prefab> kitUiLandscape;
  std::shared_ptr<engine::Prefab> interstitialCirclePopup;
  std::shared_ptr<engine::Prefab> riiPopup;
  std::shared_ptr<engine::Prefab> riiRewardNotification;
  std::shared_ptr<engine::Prefab> riiSkipNotification;
  std::shared_ptr<engine::Prefab> advertisingIdPopup;
  std::shared_ptr<engine::Prefab> offerwallRewardPopup;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("kitUiPortrait", kitUiPortrait);
    v.Field("kitUiLandscape", kitUiLandscape);
    v.Field("interstitialCirclePopup", interstitialCirclePopup);
    v.Field("riiPopup", riiPopup);
    v.Field("riiRewardNotification", riiRewardNotification);
    v.Field("riiSkipNotification", riiSkipNotification);
    v.Field("advertisingIdPopup", advertisingIdPopup);
    v.Field("offerwallRewardPopup", offerwallRewardPopup);
  }
};

}  // namespace YorvoKitInternal
