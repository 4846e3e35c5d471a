#pragma once
// Restyles one view of the kit's reward UI from its customization record: the container's placement,
// background and vertical layout, then each row and its blocks found by element path ("Name[index]"
// among the siblings, looked up at the moment of the lookup), the common block record before each
// block's own; then binds the reward and the tap handler to every reward-aware block and rebuilds the
// layout. Keeps no state between builds. A scene component on the view template, main thread.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/text_anchor.hpp"
#include "kit/records/ad_button_action.hpp"
#include "kit/records/ad_type.hpp"
#include "kit/records/qv_rii_reward_type.hpp"
#include "kit/ui/rc_rii_reward_item_dto.hpp"
#include "kit/ui/rc_rii_ui_customization_dto.hpp"

namespace engine {
class Transform;
}

class RiiDynamicLayoutBuilder : public engine::Component {
 public:
  using ButtonCallback = std::function<void(YorvoKitInternal::AdButtonAction, YorvoKitInternal::AdType)>;

  engine::Handle<engine::Button> clickArea;
  engine::Handle<engine::RectTransform> contentRoot;
  engine::Handle<engine::Image> contentBackground;

  engine::RectTransform* ContentRoot() const { return contentRoot.Get(); }

  void Build(const YorvoKitInternal::RCRiiUiCustomizationDTO* customization,
             const std::optional<YorvoKitInternal::RCRiiRewardItemDTO>& reward, ButtonCallback buttonCallback);
  void Build(const YorvoKitInternal::RCRiiUiCustomizationDTO* customization, YorvoKitInternal::QVRiiRewardType rewardType,
             ButtonCallback buttonCallback);
  void BindDefaults(const std::optional<YorvoKitInternal::RCRiiRewardItemDTO>& reward, ButtonCallback buttonCallback);
  void BindDefaults(YorvoKitInternal::QVRiiRewardType rewardType, ButtonCallback buttonCallback);
  // Replaces every tap listener of the click area by one that calls `callback` (none for an empty one).
  void SetClickAreaCallback(std::function<void()> callback);

  // "Name[index]" segments from `target` up to (not including) `root`, joined top-down by "/";
  // empty when `target` is not below `root`.
  static std::string GetElementPath(const engine::Transform* target, const engine::Transform* root);
  static bool TryParseAlignment(const std::string& value, engine::TextAnchor& alignment);
  static bool HasEnabledLayoutComponents(const engine::Transform* root);
  static void RebuildLayout(engine::RectTransform* root);

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void ApplyRow(const YorvoKitInternal::RCRiiRowConfigDTO& row, const YorvoKitInternal::RCRiiBlockConfigDTO& common,
                const std::optional<YorvoKitInternal::RCRiiRewardItemDTO>& reward, const ButtonCallback& handler);
  void Bind(const std::optional<YorvoKitInternal::RCRiiRewardItemDTO>& reward, const ButtonCallback& handler);
};
