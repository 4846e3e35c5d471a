/*
 * Runs clips on the clip animator and makes sure the end of a play is noticed. The public plays
 * pick a clip and pass an end action to PlayAnimationClip or PlayAllQueued, which start the
 * animator and a routine that checks it every frame. The routine and m_lastAction hold the same
 * action, so either the routine or EndWatchedPlay can end the play, and the one that comes first
 * clears the other. Plays by index, kind or chance need the state list that Awake fills.
 */
#include "framework/ui/ui_animation_component.hpp"

#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Quelvar::Core::Ui {

// The returned action owns its copy of the reporter, so it stays valid in the frames after the
// play call has returned.
UiAnimationComponent::Callback UiAnimationComponent::EndReporter(PlayStateReporter playState) {
  return [playState = std::move(playState)] { OnPlayEnded(playState); };
}

void UiAnimationComponent::VisitFields(engine::FieldVisitor& v) {
  UiBaseAnimUtil::VisitFields(v);
  v.Field("m_animClipTypes", m_animClipTypes);
  v.Field("m_animation", m_animation);
}

void UiAnimationComponent::Awake() { InitAnimationStates(); }

// The animator's order of states fixes the positions that GetClipByIndex and the kind mappings
// refer to.
void UiAnimationComponent::InitAnimationStates() {
  if (engine::ClipAnimator* animation = Animation()) {
    for (engine::ClipState* state : animation->States()) m_states.push_back(state);
  }
}

engine::ClipAnimator* UiAnimationComponent::Animation() {
  if (!m_animation) m_animation = engine::Handle<engine::ClipAnimator>(GetComponent<engine::ClipAnimator>());
  return m_animation.Get();
}

// The end-watch cannot run on an object that is off or gone, so the watched play ends right here.
void UiAnimationComponent::OnDisable() { EndWatchedPlay(); }
void UiAnimationComponent::OnDestroy() { EndWatchedPlay(); }

// The action is moved out and the watch cleared before the action runs, so an action that starts a
// new play does not have that play's state wiped here, and the old action cannot run twice. With
// nothing watched this does nothing.
void UiAnimationComponent::EndWatchedPlay() {
  Callback pending = std::move(m_lastAction);
  m_lastAction = nullptr;
  if (m_coroutine.IsRunning()) StopRoutine(m_coroutine);
  m_coroutine = {};
  if (pending) pending();
}

// An index outside the list or an empty state gives null, which PlayAnimationClip turns into a
// warning and an immediate end.
std::shared_ptr<engine::AnimationClip> UiAnimationComponent::GetClipByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_states.size()) || !m_states[static_cast<std::size_t>(index)]) return nullptr;
  return m_states[static_cast<std::size_t>(index)]->Clip();
}

// The first mapping of a kind wins when there are duplicates. A kind without a mapping gives null,
// so its play ends at once.
std::shared_ptr<engine::AnimationClip> UiAnimationComponent::ClipByType(AnimType type) {
  for (const AnimClipType& mapping : m_animClipTypes) {
    if (mapping.m_animType == type) return GetClipByIndex(mapping.m_index);
  }
  return nullptr;
}

// The upper bound is excluded: with 3 states, PlayRandom asks for 0 to 3 and gets 0, 1 or 2.
// Without states the bounds are 0 and 0, index 0 is out of range, and the result is null.
std::shared_ptr<engine::AnimationClip> UiAnimationComponent::RandomClip(int fromInclusive, int toExclusive) {
  return GetClipByIndex(engine::Random::Shared().Range(fromInclusive, toExclusive));
}

// ---- reporter forms: +1 first, -1 when the played clip has ended ----

void UiAnimationComponent::Play(PlayStateReporter playState) {
  // The start is reported first because PlayAnimationClip may run the end action before it
  // returns; a -1 ahead of its +1 would take the raiser's count below zero.
  ChangePlayState(playState, true);
  engine::ClipAnimator* animation = Animation();
  PlayAnimationClip(animation ? animation->CurrentClip() : nullptr, EndReporter(std::move(playState)));
}
void UiAnimationComponent::PlayByIndex(int index, PlayStateReporter playState) {
  ChangePlayState(playState, true);
  PlayAnimationClip(GetClipByIndex(index), EndReporter(std::move(playState)));
}
void UiAnimationComponent::PlayByType(AnimType type, PlayStateReporter playState) {
  ChangePlayState(playState, true);
  PlayAnimationClip(ClipByType(type), EndReporter(std::move(playState)));
}
void UiAnimationComponent::PlayRandom(PlayStateReporter playState) {
  ChangePlayState(playState, true);
  PlayAnimationClip(RandomClip(0, static_cast<int>(m_states.size())), EndReporter(std::move(playState)));
}
void UiAnimationComponent::PlayRandomRange(int index1, int index2, PlayStateReporter playState) {
  ChangePlayState(playState, true);
  PlayAnimationClip(RandomClip(index1, index2), EndReporter(std::move(playState)));
}
void UiAnimationComponent::PlayQueue(PlayStateReporter playState) {
  ChangePlayState(playState, true);
  PlayAllQueued(EndReporter(std::move(playState)));
}

// ---- callback forms ----

void UiAnimationComponent::Play(Callback callback) {
  engine::ClipAnimator* animation = Animation();
  PlayAnimationClip(animation ? animation->CurrentClip() : nullptr, std::move(callback));
}
void UiAnimationComponent::PlayByIndex(int index, Callback callback) {
  PlayAnimationClip(GetClipByIndex(index), std::move(callback));
}
void UiAnimationComponent::PlayByType(AnimType type, Callback callback) {
  PlayAnimationClip(ClipByType(type), std::move(callback));
}
void UiAnimationComponent::PlayRandom(Callback callback) {
  PlayAnimationClip(RandomClip(0, static_cast<int>(m_states.size())), std::move(callback));
}
void UiAnimationComponent::PlayRandomRange(int index1, int index2, Callback callback) {
  PlayAnimationClip(RandomClip(index1, index2), std::move(callback));
}
void UiAnimationComponent::PlayQueue(Callback callback) { PlayAllQueued(std::move(callback)); }

// ---- playing ----

void UiAnimationComponent::PlayAnimationClip(const std::shared_ptr<engine::AnimationClip>& clip, Callback action) {
  auto endNow = [&action] {
    if (action) action();
  };
  // This check and the one for a null clip come before EndWatchedPlay, so a refused play ends only
  // itself and leaves a running one untouched.
  if (!GetGameObject().ActiveInHierarchy()) {
    engine::Log::Warning("Try to play animation on disabled object");
    endNow();
    return;
  }
  if (!clip) {
    engine::Log::Warning("Trying to play Null clip");
    endNow();
    return;
  }
  // The interrupted play reports its end before the new clip starts.
  EndWatchedPlay();
  try {
    engine::ClipAnimator* animation = Animation();
    if (!animation) throw std::runtime_error("no clip-animation component on " + GetGameObject().Name());
    // Restart leaves the component disabled; a play needs it running.
    animation->SetEnabled(true);
    // The previous watch has already been stopped, so it does not take this stop for the end of
    // its own clip.
    animation->Stop();
    animation->SetCurrentClip(clip);
    if (!animation->Play(clip->Name())) throw std::runtime_error("the clip " + clip->Name() + " did not start");
    // One copy stays here for EndWatchedPlay, in case the play is interrupted; the routine gets
    // the other for the normal end.
    m_lastAction = action;
    m_coroutine = StartRoutine(WaitEndOfPlaying(clip, std::move(action)));
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    // Cleared so that a later EndWatchedPlay does not run the action of a play that never got
    // going.
    m_lastAction = nullptr;
    endNow();
  }
}

void UiAnimationComponent::PlayAllQueued(Callback action) {
  auto endNow = [&action] {
    if (action) action();
  };
  if (!GetGameObject().ActiveInHierarchy()) {
    engine::Log::Warning("Try to play animation on disabled object");
    endNow();
    return;
  }
  if (m_states.empty()) {
    engine::Log::Warning("Trying to play Null clip");
    endNow();
    return;
  }
  // A queue is watched like one clip, so an interrupted queue reports its end once.
  EndWatchedPlay();
  try {
    engine::ClipAnimator* animation = Animation();
    if (!animation) throw std::runtime_error("no clip-animation component on " + GetGameObject().Name());
    animation->SetEnabled(true);
    animation->Stop();
    for (engine::ClipState* state : m_states) {
      // The animator plays the queued states in list order; empty entries are left out.
      if (state) animation->PlayQueued(state->Name());
    }
    m_lastAction = action;
    m_coroutine = StartRoutine(WaitEndOfQueue(std::move(action)));
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    m_lastAction = nullptr;
    endNow();
  }
}

// The clip and the action are taken by value because the routine lives on after the caller's
// variables are gone. It waits on this clip's name, so another clip playing on the animator does
// not prolong the wait.
engine::Routine UiAnimationComponent::WaitEndOfPlaying(std::shared_ptr<engine::AnimationClip> clip, Callback action) {
  const std::string name = clip->Name();
  while (true) {
    engine::ClipAnimator* animation = Animation();
    if (!animation || !animation->IsPlaying(name)) break;
    co_await engine::WaitForEndOfFrame{};
  }
  // Both fields are cleared before the action runs: an action that starts the next play must find
  // nothing pending, or EndWatchedPlay would run it again.
  m_coroutine = {};
  m_lastAction = nullptr;
  if (action) action();
}

engine::Routine UiAnimationComponent::WaitEndOfQueue(Callback action) {
  while (true) {
    // Asks whether anything plays at all, not one name, since the playing clip changes as the
    // queue moves on.
    engine::ClipAnimator* animation = Animation();
    if (!animation || !animation->IsPlaying()) break;
    co_await engine::WaitForEndOfFrame{};
  }
  m_coroutine = {};
  m_lastAction = nullptr;
  if (action) action();
}

void UiAnimationComponent::Stop() {
  // The watch notices at its next check and runs the pending end action.
  if (engine::ClipAnimator* animation = Animation()) animation->Stop();
}

// One play is watched at a time, so the index is ignored and the whole animator stops.
void UiAnimationComponent::StopByIndex(int) { Stop(); }

void UiAnimationComponent::Restart() {
  engine::ClipAnimator* animation = Animation();
  if (!animation) return;
  animation->SetEnabled(true);
  if (auto clip = animation->CurrentClip()) {
    if (engine::ClipState* state = animation->GetState(clip->Name())) {
      state->SetWeight(1.0f);
      state->SetTime(0.0f);
    }
  }
  // The first frame is sampled while the component is still enabled; disabling it afterwards keeps
  // the pose from moving on.
  animation->Sample();
  animation->SetEnabled(false);
}

}  // namespace Quelvar::Core::Ui
