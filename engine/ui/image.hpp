#pragma once
// A UI graphic that shows a sprite, tinted by its colour: stretched over its rectangle (Simple, with or
// without keeping the sprite's aspect), nine-sliced by the sprite's border (Sliced: corners keep their
// size, edges and centre stretch), or partly shown (Filled: horizontally, vertically or radially from
// an origin, by a fill amount). Without a sprite it draws its rectangle in its colour. Its preferred
// layout size is the sprite's size. A component beside the object's RectTransform.

#include <memory>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_size_source.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left (where the wedge starts).
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumTraits<ImageType> {
  static EnumNames Names() { return {{0, "Simple"}, {1, "Sliced"}, {2, "Filled"}}; }
};
template <>
struct EnumTraits<FillMethod> {
  static EnumNames Names() { return {{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial360"}}; }
};

class Image : public Graphic, public LayoutSizeSource {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  ImageType Type() const { return type_; }
  void SetType(ImageType type);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  // Sliced: whether the centre slice is drawn.
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  // 0..1 (kept in range).
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  // Radial fills: the wedge grows clockwise (else counter-clockwise).
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on);

  // Canvas units per sprite texel: 100 / the sprite's pixels per unit (a sprite of 100 pixels per unit
  // shows one canvas unit per texel).
  float UnitsPerTexel() const;
  // The sprite's size in canvas units; (0, 0) without a sprite.
  Vector2 NativeSize() const;
  // Sizes the rectangle to the sprite's size.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;

  // LayoutSizeSource: preferred size = the sprite's size; min 0; no flexible preference.
  float PreferredSize(int axis) const override;

  void VisitFields(FieldVisitor& v) override;

 private:
  void PopulateSimple(UiMesh& mesh, Rect rect, const Texture& texture, const Rect& texels, Color color) const;
  void PopulateSliced(UiMesh& mesh, const Rect& rect, const Texture& texture, const Rect& texels, Color color) const;
  void PopulateFilled(UiMesh& mesh, Rect rect, const Texture& texture, const Rect& texels, Color color) const;

  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

}  // namespace engine
