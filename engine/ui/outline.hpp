#pragma once
// An outline effect on a UI graphic: the graphic's quads drawn four more times beneath it, shifted by
// (±distance.x, ±distance.y) canvas units, in the effect colour (its alpha multiplied by the
// graphic's). A component beside the graphic (a label's glyphs, an image); its canvas applies it.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/vector2.hpp"

namespace engine {

class UiMesh;

class Outline final : public Component {
 public:
  Color EffectColor() const { return effectColor_; }
  void SetEffectColor(Color color);
  Vector2 EffectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vector2 distance);

  // Puts the four shifted copies of the quads now in `mesh` in front of them (drawn first, so below).
  // `graphicAlpha` is the graphic's own alpha.
  void ModifyMesh(UiMesh& mesh, float graphicAlpha) const;

  // Serialised: "effectColor", "effectDistance".
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }

 private:
  void Changed();

  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
};

}  // namespace engine
