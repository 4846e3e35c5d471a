#pragma once
// Base of the customizable blocks: a scene component on one element of a kit view template that
// applies one block record of the customization document to that element. Apply runs the common
// steps (visibility, placement, background of the block's own object) and then the block's own.

#include "engine/core/component.hpp"
#include "kit/ui/rc_rii_block_config_dto.hpp"

class CustomizableComponent : public engine::Component {
 public:
  // Nothing for an absent record; else ApplyCommon, then ApplyInternal.
  void Apply(const YorvoKitInternal::RCRiiBlockConfigDTO* config);
  void ApplyCommon(const YorvoKitInternal::RCRiiBlockConfigDTO& config);
  // The block's own part of the record; a record without that part changes nothing.
  virtual void ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) = 0;

 protected:
  // The common part of a block's exported record (editor tooling): whether its object is active,
  // its placement and its object's background.
  YorvoKitInternal::RCRiiBlockConfigDTO ExportCommon();
};
