#pragma once
// Registers the rendering layer with the type registry: the components "SpriteRenderer",
// "SpriteMask", "Camera" and "ParticleSystem", the sprite loaders (".sprite" descriptions, then
// ".png" pictures, so a description beside a picture of the same name wins), and the animatable
// colour channels of sprite renderers ("color.r|g|b|a"). Called once at start-up (repeating it does
// nothing).

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
