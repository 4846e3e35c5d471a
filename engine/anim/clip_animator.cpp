/*
 * Plays clips by writing curve values into objects and dispatching events as time passes. Play
 * finds the clip's state and Begin resets it; each Update then sends the enabled states through
 * Advance, which poses the objects with Apply, fires events, and at the end of a clip starts the
 * next queued one. Apply resolves the curves' targets through Bind on first use after a Begin.
 * Event handlers may call back into the animator or destroy it, so after FireEvents returns false
 * the state must be left as it is.
 */
#include "engine/anim/clip_animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_event_registry.hpp"
#include "engine/anim/anim_property_registry.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// Seconds of slack when times are compared, so that frames adding up to a key time reach it.
constexpr double kTimeSlack = 1e-5;
}  // namespace

void ClipAnimator::AddClip(std::shared_ptr<AnimationClip> clip) {
  if (!clip) return;
  if (std::find(clips_.begin(), clips_.end(), clip) == clips_.end()) clips_.push_back(clip);
  // The first clip added becomes the one Play() starts, unless a current clip is already set.
  if (!current_) current_ = clip;
  SyncStates();
}

// Gives each clip in the list a state and puts the default clip at the front if it is not listed.
// States are only appended, never removed or replaced, which keeps the pointers handed out by
// States and GetState valid.
void ClipAnimator::SyncStates() {
  if (clip_ && std::find(clips_.begin(), clips_.end(), clip_) == clips_.end()) clips_.insert(clips_.begin(), clip_);
  for (const auto& clip : clips_) {
    bool known = std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->clip_ == clip; });
    if (!known) states_.push_back(std::make_unique<ClipState>(clip));
  }
}

std::shared_ptr<AnimationClip> ClipAnimator::GetClip(std::string_view name) const {
  ClipState* s = FindState(name);
  return s ? s->clip_ : nullptr;
}

void ClipAnimator::SetCurrentClip(std::shared_ptr<AnimationClip> clip) {
  if (!clip) {
    current_ = nullptr;
    return;
  }
  AddClip(clip);
  current_ = std::move(clip);
}

// The first match wins when clips share a name; states without a clip are skipped.
ClipState* ClipAnimator::FindState(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->clip_ && s->clip_->Name() == name) return s.get();
  }
  return nullptr;
}

std::vector<ClipState*> ClipAnimator::States() const {
  std::vector<ClipState*> out;
  for (const auto& s : states_) out.push_back(s.get());
  return out;
}

ClipState* ClipAnimator::GetState(std::string_view name) const { return FindState(name); }

bool ClipAnimator::Play() {
  if (!current_) {
    Log::Warning("ClipAnimator on '" + Name() + "' has no clip to play");
    return false;
  }
  return Play(current_->Name());
}

bool ClipAnimator::Play(std::string_view name) {
  // Looked up before Stop, so an unknown name leaves the current play and the queue untouched.
  ClipState* state = FindState(name);
  if (!state) {
    Log::Warning("ClipAnimator on '" + Name() + "' has no clip named '" + std::string(name) + "'");
    return false;
  }
  Stop();
  current_ = state->clip_;
  Begin(*state);
  return true;
}

bool ClipAnimator::PlayQueued(std::string_view name) {
  if (!FindState(name)) {
    Log::Warning("ClipAnimator on '" + Name() + "' has no clip named '" + std::string(name) + "'");
    return false;
  }
  if (!IsPlaying()) return Play(name);
  queue_.emplace_back(name);
  return true;
}

void ClipAnimator::Begin(ClipState& s) {
  s.time_ = 0.0;
  s.enabled_ = true;
  s.weight_ = 1.0f;
  s.eventFrom_ = 0.0;
  s.passStart_ = true;
  s.startedFrame_ = GetWorld().TimeData().frameCount;
  // A new id per start lets FireEvents notice that a handler restarted this same clip, when
  // enabled_ alone would still read true.
  s.playId_ = nextPlayId_++;
  s.bound_ = false;  // bind again: the objects under the animator may have changed
}

void ClipAnimator::Stop() {
  queue_.clear();
  for (auto& s : states_) {
    s->enabled_ = false;
    s->weight_ = 0.0f;
    s->time_ = 0.0;
  }
}

void ClipAnimator::Stop(std::string_view name) {
  // Queued entries of this name go first, or PlayNextQueued below could start the clip that was
  // just stopped.
  std::erase(queue_, std::string(name));
  ClipState* s = FindState(name);
  if (!s) return;
  bool wasPlaying = s->enabled_;
  s->enabled_ = false;
  s->weight_ = 0.0f;
  s->time_ = 0.0f;
  if (wasPlaying) PlayNextQueued();
}

bool ClipAnimator::IsPlaying() const {
  if (!queue_.empty()) return true;
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool ClipAnimator::IsPlaying(std::string_view name) const {
  if (std::find(queue_.begin(), queue_.end(), name) != queue_.end()) return true;
  ClipState* s = FindState(name);
  return s && s->enabled_;
}

float ClipAnimator::ClipLength(std::string_view name) const {
  ClipState* s = FindState(name);
  return s ? s->Length() : 0.0f;
}

void ClipAnimator::PlayNextQueued() {
  bool playing = std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
  // Names that no longer match a clip are dropped and the next one is tried. Begin is called
  // directly because Play would go through Stop and clear the rest of the queue.
  while (!playing && !queue_.empty()) {
    std::string next = std::move(queue_.front());
    queue_.pop_front();
    if (ClipState* s = FindState(next)) {
      current_ = s->clip_;
      Begin(*s);
      playing = true;
    }
  }
}

void ClipAnimator::Awake() {
  // States must exist before Play, which finds clips through them.
  SyncStates();
  if (!current_) current_ = clip_ ? clip_ : (clips_.empty() ? nullptr : clips_.front());
  if (playAutomatically_ && current_) Play();
}

void ClipAnimator::Update() {
  const TimeState& time = GetWorld().TimeData();
  // Indexed because a handler may add a clip and grow states_; the reference stays good since each
  // state is allocated on its own.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    ClipState& s = *states_[i];
    if (!s.enabled_) continue;
    // Zero in the starting frame, so the first pose and the events at time 0 are not skipped over.
    // A negative speed is clamped to no movement below.
    float dt = s.startedFrame_ == time.frameCount ? 0.0f : time.deltaTime * s.speed_;
    Advance(s, std::max(static_cast<double>(dt), 0.0));
    if (!IsAlive()) return;
  }
}

void ClipAnimator::Advance(ClipState& s, double dt) {
  std::shared_ptr<AnimationClip> clip = s.clip_;  // kept alive while handlers run
  const double length = s.Length();
  double t = s.time_ + dt;
  if (s.WrapMode() == ClipWrapMode::Loop && length > 0.0f) {
    // Each pass that ends in this step shows its last pose and fires its events once.
    constexpr int kMaxPassesPerStep = 100;
    int passes = 0;
    // With length 1, time 0.75 and a step of 1.5, t is 2.25: two passes end at 1 and the new pass
    // stands at 0.25.
    while (t >= length - kTimeSlack) {
      if (passes == kMaxPassesPerStep) {
        // After a very long step the remaining whole passes are dropped, along with their events;
        // only the position within the pass is kept.
        t = std::fmod(t, length);
        break;
      }
      s.time_ = length;
      Apply(s);
      if (!FireEvents(s, length)) return;
      t = std::max(0.0, t - length);
      s.eventFrom_ = 0.0;
      s.passStart_ = true;
      ++passes;
    }
    s.time_ = t;
    Apply(s);
    FireEvents(s, t);
    return;
  }
  if (t >= length - kTimeSlack) {
    s.time_ = length;
    // Posed before the events, so handlers see the objects as they are at the end of the clip.
    Apply(s);
    if (!FireEvents(s, length)) return;
    if (s.WrapMode() == ClipWrapMode::Loop) return;  // a loop without length holds its pose
    // Cleared before PlayNextQueued, which starts nothing while any state is enabled. The objects
    // keep the last pose.
    s.enabled_ = false;
    s.weight_ = 0.0f;
    s.time_ = 0.0;
    PlayNextQueued();
    return;
  }
  s.time_ = t;
  Apply(s);
  FireEvents(s, t);
}

bool ClipAnimator::FireEvents(ClipState& s, double upTo) {
  std::shared_ptr<AnimationClip> clip = s.clip_;
  if (!clip) return true;
  const unsigned id = s.playId_;
  for (const AnimationEvent& e : clip->Events()) {
    const double at = e.time;
    // The start of a pass is inclusive, so an event at 0 fires; later steps exclude what the
    // previous step covered. If one step ended at 0.5, an event at 0.5 has fired and the next step
    // begins just after it. Both ends use the same slack, so no event falls between steps or fires
    // twice.
    bool due = (s.passStart_ ? at >= s.eventFrom_ : at > s.eventFrom_ + kTimeSlack) && at <= upTo + kTimeSlack;
    if (!due) continue;
    if (AnimEventRegistry::Dispatch(GetGameObject(), e) == 0) {
      Log::Warning("Animation event '" + e.function + "' of clip '" + clip->Name() + "' found no handler on '" +
                   Name() + "'");
    }
    // Checked after each handler, since any of them may have stopped or restarted the clip; the
    // remaining events then belong to a play that is over.
    if (!IsAlive() || s.playId_ != id || !s.enabled_) return false;
  }
  s.eventFrom_ = upTo;
  s.passStart_ = false;
  return true;
}

void ClipAnimator::Bind(ClipState& s) {
  s.bindings_.clear();
  // Set even when curves fail to resolve, so a missing object or property warns once per start and
  // not on every frame.
  s.bound_ = true;
  if (!s.clip_) return;
  for (const ClipCurve& c : s.clip_->Curves()) {
    GameObject* go = &GetGameObject();
    if (!c.path.empty()) {
      Transform* t = GetTransform().Find(c.path);
      go = t ? &t->GetGameObject() : nullptr;
    }
    const std::string where = "clip '" + s.clip_->Name() + "' of '" + Name() + "'";
    if (!go) {
      Log::Warning("Animation " + where + ": no object at '" + c.path + "'");
      continue;
    }
    const AnimPropertyRegistry::Property* property = AnimPropertyRegistry::Find(c.type, c.property);
    if (!property) {
      Log::Warning("Animation " + where + ": unknown property " + c.type + "." + c.property);
      continue;
    }
    Object* target = property->resolve(*go);
    if (!target) {
      Log::Warning("Animation " + where + ": no " + c.type + " on '" + go->Name() + "'");
      continue;
    }
    // The handle lets Apply skip a target destroyed later. The property and curve are plain
    // pointers, so the registry entry and the clip's curve list must stay in place while the
    // binding is used.
    s.bindings_.push_back({Handle<Object>(target), property, &c.curve});
  }
}

void ClipAnimator::Apply(ClipState& s) {
  if (!s.bound_) Bind(s);
  for (const ClipState::Binding& b : s.bindings_) {
    Object* target = b.target.Get();
    if (!target) continue;
    auto* property = static_cast<const AnimPropertyRegistry::Property*>(b.property);
    property->set(*target, b.curve->Evaluate(static_cast<float>(s.time_)));
  }
}

void ClipAnimator::Sample() {
  SyncStates();
  for (auto& s : states_) {
    // Weight only selects: a state at 0.3 writes the same full values as one at 1, with no
    // blending.
    if (s->weight_ > 0.0f) Apply(*s);
  }
}

void ClipAnimator::VisitFields(FieldVisitor& v) {
  v.Field("clip", clip_);
  v.Field("clips", clips_);
  v.Field("playAutomatically", playAutomatically_);
  if (v.GetMode() == FieldVisitor::Mode::Read) SyncStates();
}

}  // namespace engine
