/*
 * Holds a graphic's colour and raycast flag, draws a plain tinted rectangle by default, and
 * reports changes: a new colour marks the UI system changed, while a layout change marks the
 * RectTransform first and then does the same.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
  // Starts at its own object, and a disabled canvas is not passed over.
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    if (auto* canvas = t->GetGameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

void Graphic::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  mesh.AddRect(WhiteTexture(), WhiteTexels(), rect, color_);
}

void Graphic::SetVerticesDirty() {
  // Does nothing in a world that has no UI system yet, rather than creating one.
  if (auto* ui = GetWorld().FindService<UiSystem>()) ui->MarkChanged();
}

void Graphic::SetLayoutDirty() {
  if (auto* rect = GetRectTransform()) rect->MarkLayoutDirty();
  SetVerticesDirty();
}

const Texture& Graphic::WhiteTexture() {
  // Immutable once made; shared by every world.
  static const Texture white([] {
    RgbaImage image(4, 4);
    for (auto& b : image.pixels) b = 255;
    return image;
  }());
  return white;
}

void Graphic::VisitFields(FieldVisitor& v) {
  v.Field("color", color_);
  v.Field("raycastTarget", raycastTarget_);
}

}  // namespace engine
