#pragma once
// Captures of a camera into a texture, and a scaled copy of a texture. Static; main thread. The
// engine renders a camera straight into its render texture, so there is no active render target to
// remember and restore.

#include <memory>

namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace Quelvar::Core {

class Screenshot {
 public:
  // Renders the camera once into its render texture (named "TargetTexture") and returns a texture of
  // the whole target. Null, with an error logged, for a camera without a render texture.
  static std::shared_ptr<engine::Texture> Take(engine::Camera& camera);
  // A targetX x targetY copy of `texture`, scaled with bilinear sampling (edges kept, not faded) through
  // a render texture of that size, which is released once read. `depth` is accepted for callers and unused: the
  // compositor draws without a depth buffer. Null, with an error logged, for a missing texture or an
  // empty size.
  static std::shared_ptr<engine::Texture> Resize(const engine::Texture* texture, int targetX, int targetY, int depth);
};

}  // namespace Quelvar::Core
