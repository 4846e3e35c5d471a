/*
 * Keeps one image in step with two stored inputs, the current reward type and the last applied
 * icon record. Changing either one ends in RefreshIcon, which works from both, so they may arrive
 * in any order. A refresh shows the template's sprite first and then, if the record names a
 * picture for the type, starts a load whose callback replaces it.
 */
#include "kit/ui/customizable_reward_icon.hpp"

#include "engine/core/field_visitor.hpp"
#include "kit/ui/rii_editor_asset_path_utils.hpp"
#include "kit/ui/rii_popup_utils.hpp"

using YorvoKitInternal::QVRiiRewardType;

void CustomizableRewardIcon::ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) {
  // Copied as a whole, so a record without an icon part also drops the overrides of an earlier
  // one.
  _config = config.reward_icon;
  RefreshIcon();
}

void CustomizableRewardIcon::SetRewardType(QVRiiRewardType type) {
  _rewardType = type;
  RefreshIcon();
}

void CustomizableRewardIcon::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  engine::Image* image = targetImage.Get();
  if (!image) return;
  // Tested before the move below, after which the local pointer can no longer be relied on to tell
  // whether there was a sprite.
  bool present = sprite != nullptr;
  image->SetSprite(std::move(sprite));
  image->SetEnabled(present);
}

std::shared_ptr<engine::Sprite> CustomizableRewardIcon::GetDefaultSprite() const {
  switch (_rewardType) {
    case QVRiiRewardType::Soft: return softIcon;
    case QVRiiRewardType::Hard: return hardIcon;
    case QVRiiRewardType::Skip: return skipIcon;
    case QVRiiRewardType::RemoveBanner: return removeBannerIcon;
    case QVRiiRewardType::RemoveAd: return removeAdIcon;
    case QVRiiRewardType::Custom: return customIcon;
    case QVRiiRewardType::Lootbox: return lootboxIcon;
    default: return emptyIcon;
  }
}

std::optional<std::string> CustomizableRewardIcon::GetOverrideIconPath() const {
  // Without a record there is no override for any type, and RefreshIcon stops at the default
  // sprite.
  if (!_config) return std::nullopt;
  switch (_rewardType) {
    case QVRiiRewardType::Soft: return _config->soft_icon;
    case QVRiiRewardType::Hard: return _config->hard_icon;
    case QVRiiRewardType::Skip: return _config->skip_icon;
    case QVRiiRewardType::RemoveBanner: return _config->remove_banner_icon;
    case QVRiiRewardType::RemoveAd: return _config->remove_ad_icon;
    case QVRiiRewardType::Custom: return _config->custom_icon;
    case QVRiiRewardType::Lootbox: return _config->lootbox_icon;
    default: return _config->empty_icon;
  }
}

void CustomizableRewardIcon::RefreshIcon() {
  if (!targetImage.Get()) return;
  // The default goes in before the override is looked up, so it shows while a picture loads and
  // stays if the load brings no sprite.
  SetSprite(GetDefaultSprite());
  if (!_config) return;
  std::optional<std::string> path = GetOverrideIconPath();
  if (!path) return;
  // An empty path differs from an absent one: absent keeps the default sprite, while empty asks
  // for no icon, and SetSprite(nullptr) then also disables the image.
  if (path->empty()) {
    SetSprite(nullptr);
    return;
  }
  // A picture lands whenever it arrives, also over a newer refresh (nothing is cached or cancelled).
  engine::Handle<CustomizableRewardIcon> self(this);
  // The callback captures a handle instead of the raw pointer, so a component that is gone when
  // the load ends is detected and the result dropped.
  RIIPopupUtils::LoadSprite(this, *path, [self](std::shared_ptr<engine::Sprite> sprite) {
    CustomizableRewardIcon* icon = self.Get();
    if (!icon || !sprite) return;
    icon->SetSprite(std::move(sprite));
  });
}

YorvoKitInternal::RCRiiBlockConfigDTO CustomizableRewardIcon::ExportConfig() {
  YorvoKitInternal::RCRiiBlockConfigDTO config = ExportCommon();
  // The paths come from the template's own sprites, so overrides from an applied record do not
  // show up in the export.
  auto& icons = config.reward_icon.emplace();
  auto path = [](const std::shared_ptr<engine::Sprite>& sprite) {
    return RiiEditorAssetPathUtils::ExportResourcesPath(sprite.get());
  };
  icons.soft_icon = path(softIcon);
  icons.hard_icon = path(hardIcon);
  icons.skip_icon = path(skipIcon);
  icons.remove_banner_icon = path(removeBannerIcon);
  icons.remove_ad_icon = path(removeAdIcon);
  icons.custom_icon = path(customIcon);
  icons.lootbox_icon = path(lootboxIcon);
  icons.empty_icon = path(emptyIcon);
  return config;
}

void CustomizableRewardIcon::VisitFields(engine::FieldVisitor& v) {
  CustomizableComponent::VisitFields(v);
  v.Field("targetImage", targetImage);
  v.Field("softIcon", softIcon);
  v.Field("hardIcon", hardIcon);
  v.Field("skipIcon", skipIcon);
  v.Field("removeBannerIcon", removeBannerIcon);
  v.Field("removeAdIcon", removeAdIcon);
  v.Field("customIcon", customIcon);
  v.Field("lootboxIcon", lootboxIcon);
  v.Field("emptyIcon", emptyIcon);
}
