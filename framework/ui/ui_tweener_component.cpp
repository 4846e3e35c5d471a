/*
 * Starts tweeners and makes sure that each play which reported a start also reports one end.
 * Ordinary plays leave a detached wait behind, which polls the tweeners, or sits out one pass when
 * a tween loops, and then calls the end action. PlayQueue uses a sequence instead and keeps its
 * end action in m_queueEnd, so that the kill callback, KillQueue and OnDestroy can all settle it.
 * EndOnce lets these paths overlap without reporting twice.
 */
#include "framework/ui/ui_tweener_component.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

namespace Quelvar::Core::Ui {

namespace {

// -1 through the reporter the first time it is called, nothing after.
std::function<void()> EndOnce(PlayStateReporter playState) {
  // The flag is shared because std::function copies its captures: the queue's kill callback and
  // m_queueEnd hold separate copies, and with a plain bool each would report.
  auto ended = std::make_shared<bool>(false);
  return [playState = std::move(playState), ended] {
    if (*ended) return;
    *ended = true;
    UiBaseAnimUtil::OnPlayEnded(playState);
  };
}

// Adding 0.5 rounds to the nearest millisecond: 0.3336 s becomes 333.6, then 334.1, and is cut to
// 334. Negative times give 0.
int Milliseconds(float seconds) { return static_cast<int>(std::max(0.0f, seconds) * 1000.0f + 0.5f); }

}  // namespace

void UiTweenerComponent::VisitFields(engine::FieldVisitor& v) {
  UiBaseAnimUtil::VisitFields(v);
  v.Field("m_tweeners", m_tweeners);
}

UiTweener* UiTweenerComponent::TweenerAt(int index, const char* operation) {
  if (index < 0 || index >= static_cast<int>(m_tweeners.size())) {
    engine::Log::Warning(std::string("UiTweenerComponent on ") + Name() + ": " + operation + " index " +
                         std::to_string(index) + " is outside the " + std::to_string(m_tweeners.size()) + " tweeners");
    return nullptr;
  }
  UiTweener* tweener = m_tweeners[index].Get();
  if (!tweener) {
    engine::Log::Warning(std::string("UiTweenerComponent on ") + Name() + ": " + operation + " tweener " +
                         std::to_string(index) + " is missing");
  }
  return tweener;
}

bool UiTweenerComponent::HaveAnyLoopUiTweener(const Tweeners& tweeners) {
  return std::any_of(tweeners.begin(), tweeners.end(), [](const auto& t) { return t && t->HaveAnyLoopTween(); });
}

float UiTweenerComponent::GetLongestUiTweenerTime(const Tweeners& tweeners) {
  float longest = 0;
  for (const auto& t : tweeners) {
    if (t) longest = std::max(longest, t->GetLongestTime());
  }
  return longest;
}

// The list is taken by value so that it lives in the coroutine; a reference to the caller's local
// list would dangle after the first wait.
engine::Task<void> UiTweenerComponent::WaitEndOfAllPlaying(Tweeners tweeners, Action action) {
  if (HaveAnyLoopUiTweener(tweeners)) {
    // A looping tween would keep the poll below going, so the end comes after one pass of the
    // longest record: 0.5 s and 2 s give 2000 ms.
    co_await engine::Tasks::Delay(Milliseconds(GetLongestUiTweenerTime(tweeners)));
  } else {
    // The first look comes without a delay, later ones every kPollMs, so a play of 0.25 s is seen
    // as ended at about 0.3 s.
    auto anyPlaying = [&tweeners] {
      return std::any_of(tweeners.begin(), tweeners.end(), [](const auto& t) { return t && t->IsPlaying(); });
    };
    while (anyPlaying()) co_await engine::Tasks::Delay(kPollMs);
  }
  action();
}

engine::Task<void> UiTweenerComponent::WaitEndOfPlaying(engine::Handle<UiTweener> tweener, Action action) {
  if (tweener && tweener->HaveAnyLoopTween()) {
    co_await engine::Tasks::Delay(Milliseconds(tweener->GetLongestTime()));
  } else {
    while (tweener && tweener->IsPlaying()) co_await engine::Tasks::Delay(kPollMs);
  }
  action();
}

void UiTweenerComponent::Play(PlayStateReporter playState) {
  ChangePlayState(playState, true);
  // The loop walks a copy, so a change to m_tweeners while the tweeners start cannot upset it.
  const Tweeners tweeners = m_tweeners;
  for (const auto& t : tweeners) {
    if (t) t->Play();
  }
  WaitEndOfAllPlaying(tweeners, EndOnce(playState)).Forget();
}

void UiTweenerComponent::PlayByIndex(int index, PlayStateReporter playState) {
  ChangePlayState(playState, true);
  UiTweener* tweener = TweenerAt(index, "PlayByIndex");
  if (!tweener) {
    // The start is already reported, so a bad index has to report the end here; no wait follows.
    OnPlayEnded(playState);
    return;
  }
  engine::Handle<UiTweener> handle(tweener);
  // Asking for index 0 twice in a row plays it once, even if it has finished by then; 0, 1, 0
  // starts a tweener each time, because 1 has become the last one played.
  if (!tweener->IsPlaying() && m_lastPlayedTween.Raw() != tweener) {
    tweener->Play();
    m_lastPlayedTween = handle;
  }
  const Tweeners tweeners = m_tweeners;
  for (const auto& other : tweeners) {
    if (other && other.Raw() != tweener && other->IsPlaying()) other->Stop();
  }
  WaitEndOfPlaying(handle, EndOnce(playState)).Forget();
}

void UiTweenerComponent::PlayByType(AnimType type, PlayStateReporter playState) {
  ChangePlayState(playState, true);
  const Tweeners tweeners = m_tweeners;
  for (const auto& t : tweeners) {
    if (t && t->AnimType() == type) t->Play();
  }
  // The wait covers the whole list, so a tweener of another kind that still plays also holds the
  // end back.
  WaitEndOfAllPlaying(tweeners, EndOnce(playState)).Forget();
}

void UiTweenerComponent::PlayRandom(PlayStateReporter playState) {
  ChangePlayState(playState, true);
  const int count = static_cast<int>(m_tweeners.size());
  // An empty list is turned away before the draw, which needs at least one index; three tweeners
  // give 0, 1 or 2.
  if (count == 0) {
    engine::Log::Warning("UiTweenerComponent on " + Name() + ": PlayRandom has no tweener to play");
    OnPlayEnded(playState);
    return;
  }
  UiTweener* tweener = TweenerAt(GetWorld().Rng().Range(0, count), "PlayRandom");
  if (tweener) tweener->Play();
  // A missing tweener becomes an empty handle, which the wait takes as ended, so the start still
  // gets its end.
  WaitEndOfPlaying(engine::Handle<UiTweener>(tweener), EndOnce(playState)).Forget();
}

void UiTweenerComponent::PlayRandomRange(int index1, int index2, PlayStateReporter playState) {
  ChangePlayState(playState, true);
  UiTweener* tweener = nullptr;
  if (index1 > index2) {
    engine::Log::Warning("UiTweenerComponent on " + Name() + ": PlayRandomRange bounds " + std::to_string(index1) +
                         ", " + std::to_string(index2) + " are reversed");
  } else {
    // Bounds 1 and 3 draw 1 or 2. Equal bounds skip the draw, since a range that leaves out its
    // upper bound would be empty.
    tweener = TweenerAt(index1 == index2 ? index1 : GetWorld().Rng().Range(index1, index2), "PlayRandomRange");
  }
  if (tweener) tweener->Play();
  WaitEndOfPlaying(engine::Handle<UiTweener>(tweener), EndOnce(playState)).Forget();
}

void UiTweenerComponent::PlayQueue(PlayStateReporter playState) {
  // Comes first so that a queue still running reports its end before this play reports its start,
  // and before m_queueEnd is overwritten.
  Stop();
  ChangePlayState(playState, true);
  Action end = EndOnce(playState);
  m_queueEnd = end;
  engine::Sequence queue = engine::Tweens::NewSequence();
  queue.SetTarget(this);
  for (const auto& t : m_tweeners) {
    engine::Handle<UiTweener> tweener = t;
    queue.AppendCallback([tweener] {
      if (tweener) tweener->Play();
    });
    // Times of 0.5 and 0.2 start the tweeners at 0 and 0.5 and end the queue at 0.7. The lengths
    // are read now, not when each tweener starts.
    queue.AppendInterval(tweener ? tweener->GetLongestTime() : 0.0f);
  }
  // The kill callback follows a natural end too, so it is the one place the end is reported.
  queue.OnKill([end] { end(); });
  m_queue = queue;
}

void UiTweenerComponent::KillQueue() {
  engine::Sequence queue = m_queue;
  // The member is cleared before the kill, so a listener that calls Stop from the end report finds
  // no queue to kill again.
  m_queue = engine::Sequence();
  if (queue.IsActive()) queue.Kill(false);
  // A queue that ended without its callbacks (its target gone) still reports its end.
  if (Action end = std::move(m_queueEnd)) end();
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  m_queueEnd = nullptr;
}

void UiTweenerComponent::Stop() {
  KillQueue();
  const Tweeners tweeners = m_tweeners;
  for (const auto& t : tweeners) {
    if (t) t->Stop();
  }
}

void UiTweenerComponent::StopByIndex(int index) {
  if (UiTweener* tweener = TweenerAt(index, "StopByIndex")) tweener->Stop();
}

// Reports nothing itself: a wait that is polling from an earlier play sees the tweeners playing
// again and ends later, while a running queue keeps its schedule.
void UiTweenerComponent::Restart() {
  const Tweeners tweeners = m_tweeners;
  for (const auto& t : tweeners) {
    if (!t) continue;
    t->Stop();
    t->Play();
  }
}

void UiTweenerComponent::OnDestroy() {
  // A queue whose target dies ends silently; its raise still hears the end.
  if (Action end = std::move(m_queueEnd)) end();
  m_queueEnd = nullptr;
}

}  // namespace Quelvar::Core::Ui
