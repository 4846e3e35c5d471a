/*
 * Enters the kit's own classes into the engine's type registry, each under a text name. The
 * engine's UI types go in first, then the one data asset, then the view components. A class
 * reaches the registry through its line here, so a new component needs one as well.
 */
#include "kit/kit_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/ui/ui_types.hpp"
#include "kit/popups/rii_box_resizer.hpp"
#include "kit/popups/rii_offer_requester.hpp"
#include "kit/popups/yorvo_kit_interstitial_circle_popup.hpp"
#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "kit/prefabs/promo_box_resizer.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/prefabs/yorvo_kit_auth_button.hpp"
#include "kit/ui/customizable_ad_button.hpp"
#include "kit/ui/customizable_image.hpp"
#include "kit/ui/customizable_reward_icon.hpp"
#include "kit/ui/customizable_reward_text.hpp"
#include "kit/ui/customizable_text.hpp"
#include "kit/ui/customizable_timer.hpp"
#include "kit/ui/rii_dynamic_layout_builder.hpp"

namespace YorvoKitInternal {

void RegisterKitTypes() {
  // The kit's view templates are UI objects.
  engine::RegisterUiTypes();
  // This one is registered as a data asset; the classes after it are registered as components.
  engine::TypeRegistry::RegisterDataAsset<YorvoKitAssets>("YorvoKitAssets");
  // The text is a literal of its own and is not derived from the template argument. Renaming the
  // C++ class therefore leaves the registered name as it was, and changing the text changes the
  // name under which the registry knows the class.
  engine::TypeRegistry::RegisterComponent<CrossPromo>("CrossPromo");
  engine::TypeRegistry::RegisterComponent<YorvoKitAuthButton>("YorvoKitAuthButton");
  engine::TypeRegistry::RegisterComponent<PromoBoxResizer>("PromoBoxResizer");
  engine::TypeRegistry::RegisterComponent<CustomizableImage>("CustomizableImage");
  engine::TypeRegistry::RegisterComponent<CustomizableText>("CustomizableText");
  engine::TypeRegistry::RegisterComponent<CustomizableRewardText>("CustomizableRewardText");
  engine::TypeRegistry::RegisterComponent<CustomizableRewardIcon>("CustomizableRewardIcon");
  engine::TypeRegistry::RegisterComponent<CustomizableTimer>("CustomizableTimer");
  engine::TypeRegistry::RegisterComponent<CustomizableAdButton>("CustomizableAdButton");
  engine::TypeRegistry::RegisterComponent<RiiDynamicLayoutBuilder>("RiiDynamicLayoutBuilder");
  engine::TypeRegistry::RegisterComponent<YorvoKitRiiPopup>("YorvoKitRiiPopup");
  engine::TypeRegistry::RegisterComponent<YorvoKitRiiNotification>("YorvoKitRiiNotification");
  engine::TypeRegistry::RegisterComponent<YorvoKitInterstitialCirclePopup>("YorvoKitInterstitialCirclePopup");
  engine::TypeRegistry::RegisterComponent<RiiBoxResizer>("RiiBoxResizer");
  engine::TypeRegistry::RegisterComponent<RiiOfferRequester>("RiiOfferRequester");
}

}  // namespace YorvoKitInternal
