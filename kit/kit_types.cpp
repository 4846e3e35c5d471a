#include "kit/kit_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/ui/customizable_ad_button.hpp"
#include "kit/ui/customizable_image.hpp"
#include "kit/ui/customizable_reward_icon.hpp"
#include "kit/ui/customizable_reward_text.hpp"
#include "kit/ui/customizable_text.hpp"
#include "kit/ui/customizable_timer.hpp"
#include "kit/ui/rii_dynamic_layout_builder.hpp"

namespace YorvoKitInternal {

void RegisterKitTypes() {
  engine::TypeRegistry::RegisterDataAsset<YorvoKitAssets>("YorvoKitAssets");
  engine::TypeRegistry::RegisterComponent<CustomizableImage>("CustomizableImage");
  engine::TypeRegistry::RegisterComponent<CustomizableText>("CustomizableText");
  engine::TypeRegistry::RegisterComponent<CustomizableRewardText>("CustomizableRewardText");
  engine::TypeRegistry::RegisterComponent<CustomizableRewardIcon>("CustomizableRewardIcon");
  engine::TypeRegistry::RegisterComponent<CustomizableTimer>("CustomizableTimer");
  engine::TypeRegistry::RegisterComponent<CustomizableAdButton>("CustomizableAdButton");
  engine::TypeRegistry::RegisterComponent<RiiDynamicLayoutBuilder>("RiiDynamicLayoutBuilder");
}

}  // namespace YorvoKitInternal
