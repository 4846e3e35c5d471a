#pragma once
// A block that shows the icon of the offered reward's type: the template's sprite of that type,
// replaced by the document's picture of that type when one is named and loads.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "kit/records/qv_rii_reward_type.hpp"
#include "kit/ui/customizable_component.hpp"
#include "kit/ui/rc_rii_reward_icon_config_dto.hpp"

class CustomizableRewardIcon : public CustomizableComponent {
 public:
  engine::Handle<engine::Image> targetImage;
  std::shared_ptr<engine::Sprite> softIcon, hardIcon, skipIcon, removeBannerIcon, removeAdIcon, customIcon, lootboxIcon,
      emptyIcon;

  void ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) override;
  // The block record of the icon (editor tooling): the path of each type's sprite.
  YorvoKitInternal::RCRiiBlockConfigDTO ExportConfig();
  void SetRewardType(YorvoKitInternal::QVRiiRewardType type);
  YorvoKitInternal::QVRiiRewardType GetCurrentRewardType() const { return _rewardType; }
  void RefreshIcon();
  // Sets the sprite and shows the image exactly when there is one.
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  // The template's sprite of the current type (Empty and any other number: emptyIcon).
  std::shared_ptr<engine::Sprite> GetDefaultSprite() const;
  // The document's path of the current type (absent: keep the default).
  std::optional<std::string> GetOverrideIconPath() const;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  YorvoKitInternal::QVRiiRewardType _rewardType = YorvoKitInternal::QVRiiRewardType::Empty;
  std::optional<YorvoKitInternal::RCRiiRewardIconConfigDTO> _config;
};
