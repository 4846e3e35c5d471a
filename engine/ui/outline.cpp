/*
 * Rewrites the mesh's quad list in place, placing four shifted, recoloured copies before the
 * untouched originals. Setters, enabling and disabling all go through Changed, which notifies the
 * UI system if the world has one. ModifyMesh works on whatever quads the mesh holds when it is
 * called.
 */
#include "engine/ui/outline.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Outline::SetEffectColor(Color color) {
  effectColor_ = color;
  Changed();
}

void Outline::SetEffectDistance(Vector2 distance) {
  effectDistance_ = distance;
  Changed();
}

void Outline::Changed() {
  if (auto* ui = GetWorld().FindService<UiSystem>()) ui->MarkChanged();
}

void Outline::ModifyMesh(UiMesh& mesh, float graphicAlpha) const {
  std::vector<UiQuad>& quads = mesh.Quads();
  if (quads.empty()) return;
  const std::vector<UiQuad> original = quads;
  const Color color = effectColor_.WithAlpha(effectColor_.a * graphicAlpha);
  const Vector2 d = effectDistance_;
  const Vector2 shifts[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  quads.clear();
  quads.reserve(original.size() * 5);
  for (Vector2 s : shifts) {
    for (UiQuad q : original) {
      // The translation is on the left, so it shifts in canvas units after the texel mapping;
      // bounds and polygon must move equally to match it.
      q.texelToLocal = Affine2D::Translation(s.x, s.y) * q.texelToLocal;
      q.bounds.x += s.x;
      q.bounds.y += s.y;
      for (Vector2& p : q.polygon) p = p + s;
      q.color = color;
      quads.push_back(std::move(q));
    }
  }
  quads.insert(quads.end(), original.begin(), original.end());
}

void Outline::VisitFields(FieldVisitor& v) {
  v.Field("effectColor", effectColor_);
  v.Field("effectDistance", effectDistance_);
}

}  // namespace engine
