#pragma once
// Draws the mesh of its object's MeshFilter with its material, sorted with the sprites (sorting layer
// and order as every renderer). Each quad of the mesh becomes one textured parallelogram for the
// compositor; quads whose indices are out of range are skipped (said once).

#include <memory>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Material>& GetMaterial() const { return material; }
  void SetMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

  Bounds GetBounds() const override;
  void Draw(const RenderContext& context) override;
  bool RecordsQuads() const override { return true; }

  void VisitFields(FieldVisitor& v) override;

  std::shared_ptr<Material> material;

 private:
  // The pictures of the quads, made again when the mesh or the material's picture changes.
  void Rebuild(const std::shared_ptr<Mesh>& mesh);

  std::vector<std::shared_ptr<Sprite>> quadSprites_;
  std::vector<Affine2D> quadToLocal_;
  const Mesh* builtFor_ = nullptr;
  const Sprite* builtWith_ = nullptr;
  std::size_t builtQuads_ = 0;
  bool warned_ = false;
};

}  // namespace engine
