#pragma once
// What a mesh is drawn with: a picture (a PNG or a sprite description; texture coordinates 0..1 span
// its rectangle) tinted by a colour; without a picture the mesh is the colour alone. A data asset.

#include <memory>

#include "engine/assets/data_asset.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/color.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class Material : public DataAsset {
 public:
  void VisitFields(FieldVisitor& v) override {
    v.Field("mainTexture", mainTexture);
    v.Field("color", color);
  }

  std::shared_ptr<Sprite> mainTexture;
  Color color = Color::White();
};

}  // namespace engine
