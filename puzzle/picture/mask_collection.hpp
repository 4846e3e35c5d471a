#pragma once
// The mask variants of a picture or of one stage (the outline drawn behind the parts still to be
// placed). The remote configuration's MaskCollectionIndex chooses one on first use (variant 0 when it
// names none); the choice is kept for the life of the picture.

#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/color.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "puzzle/picture/mask_data.hpp"

namespace GameModes::Sliced::Core {

class ItemView;

class MaskCollection {
 public:
  // The chosen mask, choosing it when none is kept: every mask object is switched off, then the
  // entry of the configured index (else index 0) is taken. It stays off; the stages or the show
  // animation switch it on. nullptr when there is neither.
  engine::SpriteRenderer* GetMask();
  ItemView* GetMaskItemView();
  // The mask and every follower of its view get the colour.
  void SetColor(engine::Color color);
  void ActivateMask(bool enable);
  // Fades the mask out over 0.25 s, then switches its object off.
  void DisableMaskSmooth();
  void SetMask(engine::SpriteRenderer* mask) { _cachedMask = engine::Handle<engine::SpriteRenderer>(mask); }
  void AddBaseMask(engine::SpriteRenderer* mask, int index);

  const std::vector<MaskData>& Masks() const { return _maskData; }

  // Serialised: "_maskData" (the choice is not).
  void VisitFields(engine::FieldVisitor& v) { v.Field("_maskData", _maskData); }

  std::vector<MaskData> _maskData;

 private:
  engine::Handle<engine::SpriteRenderer> _cachedMask;
};

}  // namespace GameModes::Sliced::Core
