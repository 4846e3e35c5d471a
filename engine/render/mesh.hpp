#pragma once
// A mesh for the compositor: vertices in the object's local space with texture coordinates, drawn as
// quads (four vertex indices each, counter-clockwise from the bottom-left: bottom-left, bottom-right,
// top-right, top-left). The compositor draws a quad as the parallelogram of its first, second and
// fourth corners, textured with the rectangle their coordinates span. A data asset (".asset" JSON,
// docs/engine-render.md), or the built-in quad.

#include <memory>
#include <vector>

#include "engine/assets/data_asset.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector3.hpp"

namespace engine {

class Mesh : public DataAsset {
 public:
  // A unit square centred on the origin in the x-y plane, coordinates 0..1 (shared, not to be changed).
  static std::shared_ptr<Mesh> Quad();

  // Whether the quad's four indices name vertices, and every vertex has coordinates.
  bool QuadIsValid(std::size_t quad) const;
  std::size_t QuadCount() const { return quads.size() / 4; }

  void VisitFields(FieldVisitor& v) override;

  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> quads;
};

}  // namespace engine
