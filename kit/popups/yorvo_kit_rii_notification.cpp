/*
 * Shows a short reward notice that hides itself after a fixed real time. Two independent
 * instances, one for rewards and one for skips, are made from their own templates on first use and
 * kept across scenes. Show fills the layout first and reveals the object only if that worked, then
 * restarts the hide timer.
 */
#include "kit/popups/yorvo_kit_rii_notification.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/assets/instantiate.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/ui/rii_dynamic_layout_builder.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

engine::Handle<YorvoKitRiiNotification> YorvoKitRiiNotification::_instance;
engine::Handle<YorvoKitRiiNotification> YorvoKitRiiNotification::_skipInstance;

YorvoKitRiiNotification& YorvoKitRiiNotification::GetInstance() { return Make(_instance, false); }
YorvoKitRiiNotification& YorvoKitRiiNotification::GetSkipInstance() { return Make(_skipInstance, true); }

// Only forgets the two instances; the next request for either goes through Make again.
void YorvoKitRiiNotification::ResetInstances() {
  _instance = engine::Handle<YorvoKitRiiNotification>();
  _skipInstance = engine::Handle<YorvoKitRiiNotification>();
}

// Fills the given slot on first use, and again if its object has since been destroyed, as the
// handle then yields null.
YorvoKitRiiNotification& YorvoKitRiiNotification::Make(engine::Handle<YorvoKitRiiNotification>& slot, bool skip) {
  if (YorvoKitRiiNotification* live = slot.Get()) return *live;
  auto assets = YorvoKitAssets::Instance();
  std::shared_ptr<engine::Prefab> prefab = assets ? (skip ? assets->riiSkipNotification : assets->riiRewardNotification) : nullptr;
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  YorvoKitRiiNotification* notification = go ? go->GetComponent<YorvoKitRiiNotification>() : nullptr;
  if (!notification) {
    if (go) go->GetWorld().Destroy(go);
    // Callers receive a reference, so there is no null to return: a missing registry, template or
    // component ends in this exception. The slot stays empty, and a later call tries again.
    throw std::runtime_error("YorvoKit RII notification prefab is not configured.");
  }
  go->SetName(skip ? "[YorvoKitRiiSkipNotification]" : "[YorvoKitRiiNotification]");
  QVUtils::SetupCanvas(go->GetComponent<engine::Canvas>());
  go->GetWorld().DontDestroyOnLoad(go);
  slot = engine::Handle<YorvoKitRiiNotification>(notification);
  return *notification;
}

// The configured root if there is one, else the component's own object; showing and hiding both go
// through here, so they act on the same object.
engine::GameObject& YorvoKitRiiNotification::ShownObject() const {
  engine::GameObject* r = root.Get();
  return r ? *r : GetGameObject();
}

void YorvoKitRiiNotification::Show(const std::optional<RCRiiRewardItemDTO>& reward,
                                   const RCRiiUiCustomizationDTO* customization) {
  // Without a reward nothing changes, and a notice already on screen keeps its timer.
  if (!reward) return;
  _rewardType = reward->RewardType();
  try {
    RiiDynamicLayoutBuilder* builder = dynamicLayoutBuilder.Get();
    // Customised rows replace the default layout only when there is at least one; an empty
    // customisation falls back to the defaults. With no builder the template shows as it was made.
    if (builder && customization && !customization->GetRows().empty()) {
      builder->Build(customization, reward, nullptr);
    } else if (builder) {
      builder->BindDefaults(reward, nullptr);
    }
  } catch (const std::exception& e) {
    YorvoKitDebug::LogError(fmt::format("RII notification UI setup failed: {}", e.what()));
    QVBridgeManager::Instance().TrackEvent("qv_rii_error", 0, 0, 0, 0, "notif_icon", e.what(), "", "");
    // A failed layout is logged and tracked but not revealed, and the timer of an earlier notice
    // goes on.
    return;
  }
  ShownObject().SetActive(true);
  // Stops the earlier timer, which would otherwise hide the new notice too soon: a second Show
  // halfway through gets the full display time again.
  if (_hideCoroutine) StopRoutine(_hideCoroutine);
  _hideCoroutine = StartRoutine(HideLater());
}

engine::Routine YorvoKitRiiNotification::HideLater() {
  co_await engine::WaitForSecondsRealtime(kDisplaySeconds);
  // Cleared because this routine is about to end; the next Show then has no finished routine to
  // stop.
  _hideCoroutine = engine::RoutineHandle();
  // Without a root the notification's own object is what showed, so it is what hides.
  ShownObject().SetActive(false);
}

void YorvoKitRiiNotification::VisitFields(engine::FieldVisitor& v) {
  engine::Component::VisitFields(v);
  v.Field("root", root);
  v.Field("dynamicLayoutBuilder", dynamicLayoutBuilder);
}

}  // namespace YorvoKitInternal
