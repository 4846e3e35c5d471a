/*
 * Cuts a mesh into one sprite per drawable quad, each with a transform into the object's local
 * space, and draws them tinted with the material's colour. Draw takes the mesh from the object's
 * MeshFilter and lets Rebuild refresh two parallel lists when needed, then places sprite i with
 * transform i. GetBounds works straight from the mesh's vertices and does not use those lists.
 */
#include "engine/render/mesh_renderer.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/texture.hpp"

namespace engine {

namespace {

// The picture of a material without one: white, so the material's colour is what shows; large
// enough that the soft edge its filtering leaves is under 1 % of the quad.
const std::shared_ptr<Sprite>& WhiteSprite() {
  // Made on the first call and then kept, so its address stays the same and Rebuild does not take
  // it for a new picture.
  static const std::shared_ptr<Sprite> white =
      Sprite::CreateShape(SpriteShape::Rectangle, Color::White(), 64, 64, 1.0f, {0.0f, 0.0f});
  return white;
}

std::shared_ptr<Mesh> MeshOf(const GameObject& go) {
  const auto* filter = go.GetComponent<MeshFilter>();
  return filter ? filter->GetMesh() : nullptr;
}

}  // namespace

void MeshRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("material", material);
}

void MeshRenderer::Rebuild(const std::shared_ptr<Mesh>& mesh) {
  const std::shared_ptr<Sprite>& picture = material && material->mainTexture ? material->mainTexture : WhiteSprite();
  // Draw calls this each time, so the work is repeated only when the mesh's address, the picture's
  // address or the number of indices differs from the last build.
  if (builtFor_ == mesh.get() && builtWith_ == picture.get() && builtQuads_ == mesh->quads.size()) return;
  builtFor_ = mesh.get();
  builtWith_ = picture.get();
  builtQuads_ = mesh->quads.size();
  quadSprites_.clear();
  quadToLocal_.clear();
  const Rect r = picture->TextureRect();
  bool skipped = false;
  for (std::size_t q = 0; q < mesh->QuadCount(); ++q) {
    if (!mesh->QuadIsValid(q)) {
      skipped = true;
      continue;
    }
    const int* idx = &mesh->quads[q * 4];
    const Vector2 uv0 = mesh->uv[static_cast<std::size_t>(idx[0])];
    const Vector2 uv1 = mesh->uv[static_cast<std::size_t>(idx[1])];
    const Vector2 uv3 = mesh->uv[static_cast<std::size_t>(idx[3])];
    Rect sub;
    sub.x = r.x + uv0.x * r.width;
    // Texture coordinates count up from the bottom, the rectangle's y from the top, hence the
    // flip. With a height of 64 and v from 0 to 0.5, y starts 32 rows down and the height is 32:
    // the lower half.
    sub.y = r.y + (1.0f - uv3.y) * r.height;
    sub.width = (uv1.x - uv0.x) * r.width;
    sub.height = (uv3.y - uv0.y) * r.height;
    // Both are divisors below. The negated test also turns away NaN, and coordinates that run
    // backwards count as empty.
    if (!(sub.width > 0.0f) || !(sub.height > 0.0f)) {
      skipped = true;
      continue;
    }
    // Only x and y go into the transform; the depth of the local vertices is dropped.
    const Vector3 v0 = mesh->vertices[static_cast<std::size_t>(idx[0])];
    const Vector3 v1 = mesh->vertices[static_cast<std::size_t>(idx[1])];
    const Vector3 v3 = mesh->vertices[static_cast<std::size_t>(idx[3])];
    // The sprite's plane runs 0..width and 0..height texels (one texel a unit, pivot bottom-left);
    // its corners go to the quad's first, second and fourth vertices.
    Affine2D toLocal{(v1.x - v0.x) / sub.width, (v1.y - v0.y) / sub.width, (v3.x - v0.x) / sub.height,
                     (v3.y - v0.y) / sub.height, v0.x, v0.y};
    quadSprites_.push_back(std::make_shared<Sprite>(picture->GetTexture(), sub, Vector2{0.0f, 0.0f}, 1.0f));
    quadToLocal_.push_back(toLocal);
  }
  if (skipped && !warned_) {
    warned_ = true;
    Log::Warning("MeshRenderer on '" + GetGameObject().Name() +
                 "': quads with indices out of range or an empty texture rectangle are not drawn");
  }
}

Bounds MeshRenderer::GetBounds() const {
  std::shared_ptr<Mesh> mesh = MeshOf(GetGameObject());
  if (!mesh || mesh->vertices.empty()) return Bounds(GetTransform().Position(), Vector3());
  const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
  Vector3 mn(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  // Starting from inverted limits lets the first vertex set both corners.
  Vector3 mx = mn * -1.0f;
  for (const Vector3& v : mesh->vertices) {
    Vector3 w = m.MultiplyPoint(v);
    mn = Vector3(std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z));
    mx = Vector3(std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z));
  }
  return Bounds::FromMinMax(mn, mx);
}

void MeshRenderer::Draw(const RenderContext& context) {
  std::shared_ptr<Mesh> mesh = MeshOf(GetGameObject());
  if (!mesh) return;
  Rebuild(mesh);
  const Affine2D localToTarget = context.view.PlaneToTarget(GetTransform().LocalToWorldMatrix());
  const Color tint = material ? material->color : Color::White();
  for (std::size_t i = 0; i < quadSprites_.size(); ++i) {
    // The right-hand transform applies first: texels to local space, then local space to the
    // target.
    context.DrawSprite(*quadSprites_[i], localToTarget * quadToLocal_[i], tint);
  }
}

}  // namespace engine
