/*
 * Turns chained calls into timeline entries on the shared node, choosing the start time for each.
 * An empty handle skips the work, and a refused entry does not break the chain.
 */
#include "engine/tween/sequence.hpp"

namespace engine {

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = Seq()) s->AddTween(s->End(), tween.Node());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // Callbacks move LastStart too, so a Join after AppendCallback starts at the callback's time.
  if (auto* s = Seq()) s->AddTween(s->LastStart(), tween.Node());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto* s = Seq()) s->AddTween(atSeconds, tween.Node());
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (auto* s = Seq()) s->AddCallback(s->End(), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
  if (auto* s = Seq()) s->AddCallback(atSeconds, std::move(callback));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Seq()) s->AddInterval(seconds);
  return *this;
}

}  // namespace engine
