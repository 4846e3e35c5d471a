#pragma once
// Picture paths of a reward icon, one per reward type; absent keeps the template's sprite.

#include <optional>
#include <string>

namespace YorvoKitInternal {

struct RCRiiRewardIconConfigDTO {
  std::optional<std::string> soft_icon;
  std::optional<std::string> hard_icon;
  std::optional<std::string> skip_icon;
  std::optional<std::string> remove_banner_icon;
  std::optional<std::string> remove_ad_icon;
  std::optional<std::string> custom_icon;
  std::optional<std::string> lootbox_icon;
  std::optional<std::string> empty_icon;
};

}  // namespace YorvoKitInternal
