/*
 * Moves settings between a block record and the element carrying the component. Applying runs the
 * shared steps and then the derived block's own virtual step; exporting goes the other way, with
 * derived blocks adding their part to the shared record.
 */
#include "kit/ui/customizable_component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/ui/rii_customization_utils.hpp"

void CustomizableComponent::Apply(const YorvoKitInternal::RCRiiBlockConfigDTO* config) {
  if (!config) return;
  ApplyCommon(*config);
  // Runs last, so the block's own settings win over the common ones where both touch the same
  // property.
  ApplyInternal(*config);
}

void CustomizableComponent::ApplyCommon(const YorvoKitInternal::RCRiiBlockConfigDTO& config) {
  RiiCustomizationUtils::ApplyEnabled(&GetGameObject(), config.is_enabled);
  RiiCustomizationUtils::ApplyTransform(GetComponent<engine::RectTransform>(), config.transform);
  RiiCustomizationUtils::ApplyBackground(this, config.background);
}

YorvoKitInternal::RCRiiBlockConfigDTO CustomizableComponent::ExportCommon() {
  YorvoKitInternal::RCRiiBlockConfigDTO config;
  config.is_enabled = GetGameObject().ActiveSelf();
  if (auto* rect = GetComponent<engine::RectTransform>()) config.transform = RiiCustomizationUtils::ExportTransform(*rect);
  config.background = RiiCustomizationUtils::ExportBackground(GetGameObject());
  return config;
}
