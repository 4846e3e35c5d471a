/*
 * Supplies a shared unit quad and checks a mesh's index list, in which four consecutive entries
 * name one quad's corners.
 */
#include "engine/render/mesh.hpp"

#include "engine/core/field_visitor.hpp"

namespace engine {

std::shared_ptr<Mesh> Mesh::Quad() {
  // Built on the first call; later calls return the same object, so changing it changes it for
  // every holder.
  static const std::shared_ptr<Mesh> quad = [] {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->quads = {0, 1, 2, 3};
    return m;
  }();
  return quad;
}

bool Mesh::QuadIsValid(std::size_t quad) const {
  // A quad needs all four entries: with six in the list, quad 0 passes but quad 1 would need entry
  // 7.
  if (quad * 4 + 3 >= quads.size()) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    int i = quads[quad * 4 + k];
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size() || static_cast<std::size_t>(i) >= uv.size()) return false;
  }
  return true;
}

void Mesh::VisitFields(FieldVisitor& v) {
  v.Field("vertices", vertices);
  v.Field("uv", uv);
  v.Field("quads", quads);
}

}  // namespace engine
