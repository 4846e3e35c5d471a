/*
 * Overlays the tint, aspect and picture of a record on one image, and exports the same three from
 * the image as it stands. Each value is optional, so one the record leaves out keeps its current
 * state on the image.
 */
#include "kit/ui/customizable_image.hpp"

#include "engine/core/field_visitor.hpp"
#include "kit/ui/rii_customization_utils.hpp"

void CustomizableImage::ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) {
  engine::Image* image = targetImage.Get();
  if (!config.image || !image) return;
  if (config.image->tint_color) image->SetColor(*config.image->tint_color);
  if (config.image->preserve_aspect) image->SetPreserveAspect(*config.image->preserve_aspect);
  if (config.image->image_url) RiiCustomizationUtils::ApplyImage(this, image, config.image->image_url, true);
}

YorvoKitInternal::RCRiiBlockConfigDTO CustomizableImage::ExportConfig() {
  YorvoKitInternal::RCRiiBlockConfigDTO config = ExportCommon();
  if (engine::Image* image = targetImage.Get()) {
    // The image part is created only when there is a target, so a block without one exports just
    // the common part.
    auto& record = config.image.emplace();
    record.image_url = RiiCustomizationUtils::ExportImage(image);
    record.tint_color = image->GetColor();
    record.preserve_aspect = image->PreserveAspect();
  }
  return config;
}

void CustomizableImage::VisitFields(engine::FieldVisitor& v) {
  CustomizableComponent::VisitFields(v);
  v.Field("targetImage", targetImage);
}
