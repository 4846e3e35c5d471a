#pragma once
// A handle to a sequence: tweens and callbacks on one timeline (made by Tweens::NewSequence).
// Append puts a tween at the current end; Join starts it with the one added last; Insert places it
// at a time. A tween put into a sequence is run by the sequence alone. Entries are added before the
// sequence's first step (in the frame it is made); after that it takes none.

#include <memory>

#include "engine/tween/sequence_node.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::SequenceNode> node) : TweenControls(std::move(node)) {}

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float atSeconds, TweenCallback callback);
  // Extends the end by `seconds` of nothing.
  Sequence& AppendInterval(float seconds);

 private:
  detail::SequenceNode* Seq() const { return static_cast<detail::SequenceNode*>(node_.get()); }
};

}  // namespace engine
