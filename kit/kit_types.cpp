#include "kit/kit_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "kit/prefabs/promo_box_resizer.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/prefabs/yorvo_kit_auth_button.hpp"

namespace YorvoKitInternal {

void RegisterKitTypes() {
  engine::TypeRegistry::RegisterDataAsset<YorvoKitAssets>("YorvoKitAssets");
  engine::TypeRegistry::RegisterComponent<CrossPromo>("CrossPromo");
  engine::TypeRegistry::RegisterComponent<YorvoKitAuthButton>("YorvoKitAuthButton");
  engine::TypeRegistry::RegisterComponent<PromoBoxResizer>("PromoBoxResizer");
}

}  // namespace YorvoKitInternal
