#pragma once
// The short notice after a reward-instead-of-interstitial offer: the reward notification and the
// skip notification, each shown for 2 s of real time (a new show restarts the 2 s). Two instances,
// made from the kit registry's templates on first use and kept across scenes. Main thread.

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "kit/records/qv_rii_reward_type.hpp"
#include "kit/ui/rc_rii_reward_item_dto.hpp"
#include "kit/ui/rc_rii_ui_customization_dto.hpp"

class RiiDynamicLayoutBuilder;

namespace YorvoKitInternal {

class YorvoKitRiiNotification final : public engine::Component {
 public:
  static constexpr float kDisplaySeconds = 2.0f;

  engine::Handle<engine::GameObject> root;
  engine::Handle<RiiDynamicLayoutBuilder> dynamicLayoutBuilder;

  // Throw std::runtime_error("YorvoKit RII notification prefab is not configured.") when the
  // registry has no template.
  static YorvoKitRiiNotification& GetInstance();
  static YorvoKitRiiNotification& GetSkipInstance();
  static void ResetInstances();

  void Show(const std::optional<RCRiiRewardItemDTO>& reward, const RCRiiUiCustomizationDTO* customization);
  QVRiiRewardType RewardType() const { return _rewardType; }
  // The object that shows and hides: root, or the component's own object without one.
  engine::GameObject& ShownObject() const;

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  static YorvoKitRiiNotification& Make(engine::Handle<YorvoKitRiiNotification>& slot, bool skip);
  engine::Routine HideLater();

  static engine::Handle<YorvoKitRiiNotification> _instance;
  static engine::Handle<YorvoKitRiiNotification> _skipInstance;

  engine::RoutineHandle _hideCoroutine;
  QVRiiRewardType _rewardType = QVRiiRewardType::Empty;
};

}  // namespace YorvoKitInternal
