#pragma once
// A handle to a running tween or sequence (see TweenControls). Made by Tweens; any Sequence converts
// to it. Comparable and hashable by the tween it refers to, so it can key a map.

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/tween/tween_controls.hpp"

namespace engine {

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenNode> node) : TweenControls(std::move(node)) {}
  template <class S>
  Tween(const TweenControls<S>& other) : TweenControls(other.Node()) {}

  bool operator==(const Tween& o) const { return node_ == o.node_; }
};

}  // namespace engine

template <>
struct std::hash<engine::Tween> {
  std::size_t operator()(const engine::Tween& t) const noexcept { return std::hash<const void*>()(t.Node().get()); }
};
