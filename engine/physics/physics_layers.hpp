#pragma once
// Layer numbers and masks of the physics queries. An object's layer (GameObject::Layer, 0..31) selects
// which queries see its colliders: a query takes a mask with one bit per layer.

#include <cstdint>

namespace engine {

struct PhysicsLayers {
  static constexpr int kDefault = 0;
  // Colliders on this layer are left out of the default masks: an object that must never be picked
  // (a full-screen backdrop, a decoration with a collider for other uses) sits on it.
  static constexpr int kIgnoreRaycast = 2;
  static constexpr std::uint32_t kAll = 0xFFFFFFFFu;
  static constexpr std::uint32_t kDefaultRaycast = kAll & ~(1u << kIgnoreRaycast);

  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
  }
  static constexpr bool InMask(int layer, std::uint32_t mask) { return (Bit(layer) & mask) != 0; }
};

}  // namespace engine
