#pragma once
// Holds the mesh its object's MeshRenderer draws: a mesh asset, or the built-in quad when
// `builtinQuad` is set and no mesh is given. A scene component.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> GetMesh() const { return mesh ? mesh : (builtinQuad ? Mesh::Quad() : nullptr); }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }

  void VisitFields(FieldVisitor& v) override {
    v.Field("mesh", mesh);
    v.Field("builtinQuad", builtinQuad);
  }

  std::shared_ptr<Mesh> mesh;
  bool builtinQuad = false;
};

}  // namespace engine
