#include "kit/prefabs/cross_promo.hpp"

#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

void CrossPromo::Init() {
  if (!IsCrossPromoEnabled()) return;
  CrossPromoService::Instance().Init();
}

bool CrossPromo::IsCrossPromoEnabled() {
  int type = RemoteConfigManager::Instance().Config()->runtime.inplay_type;
  return type == 0 || type == 2;
}

}  // namespace YorvoKitInternal
