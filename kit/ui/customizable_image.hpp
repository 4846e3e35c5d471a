#pragma once
// A block that restyles one image: tint, aspect and picture (a failed picture clears the image).

#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"
#include "kit/ui/customizable_component.hpp"

class CustomizableImage : public CustomizableComponent {
 public:
  engine::Handle<engine::Image> targetImage;

  void ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) override;
  // The block record of the image as it stands (editor tooling): tint, aspect and picture path.
  YorvoKitInternal::RCRiiBlockConfigDTO ExportConfig();
  void VisitFields(engine::FieldVisitor& v) override;
};
