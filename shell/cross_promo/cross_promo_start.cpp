#include "shell/cross_promo/cross_promo_start.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "kit/yorvo_kit.hpp"

namespace Game::Bootstrap {

void CrossPromoStart::VisitFields(engine::FieldVisitor& v) { v.Field("_crossPromo", _crossPromo); }

void CrossPromoStart::Start() {
  // The start-up hook runs before the first scene loads; without it the kit never becomes Done and
  // the slot would wait for ever without a word.
  if (YorvoKitInternal::QVManager::Instance().InitCount == 0) {
    engine::Log::Error("[CrossPromoStart] " + Name() + ": the kit was not started (the start-up hook YorvoKitApp.init did not run)");
    return;
  }
  StartRoutine(ShowWhenReady());
}

engine::Routine CrossPromoStart::ShowWhenReady() {
  co_await engine::WaitUntil([] { return YorvoKit::isInitialized(); });
  // With the cross-promotion switched off the service never starts: nothing to wait for.
  auto& service = YorvoKitInternal::CrossPromoService::Instance();
  co_await engine::WaitUntil([&service] { return !service.IsStarted() || service.IsStartOver(); });
  YorvoKitInternal::CrossPromo* promo = _crossPromo.Get();
  if (promo == nullptr) {
    engine::Log::Error("[CrossPromoStart] " + Name() + ": no promotion slot (_crossPromo) to show");
    co_return;
  }
  promo->GetGameObject().SetActive(true);
  promo->Show();
  _shown = true;
}

}  // namespace Game::Bootstrap
