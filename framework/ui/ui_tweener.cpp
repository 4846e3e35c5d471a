/*
 * Turns tween records into running tweens and keeps m_tweensMap as the register of them. Play
 * applies the records in order: each first kills the tween of its own kind on its rectangle, then
 * sets the start value, builds the new tween and registers it. An entry leaves the register
 * through the completion callback or through KillTween, and m_isPlaying is worked out again from
 * the register when a tween completes. The callbacks reach the tweener and the canvas group
 * through handles, because either may be gone when a tween ends.
 */
#include "framework/ui/ui_tweener.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace Quelvar::Core::Ui {

namespace {
// Input comes back when a fade ends this close to opaque.
constexpr float kOpaqueSlack = 0.1f;
}  // namespace

void UiTweener::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_animType", m_animType);
  v.Field("m_playOnAwake", m_playOnAwake);
  v.Field("m_animTweenObjs", m_animTweenObjs);
}

void UiTweener::Awake() {
  if (m_playOnAwake) Play();
}

void UiTweener::Play() {
  bool started = false;
  for (const UiAnimTweenObj& record : m_animTweenObjs) {
    try {
      // ApplyTweenAnim stands left of the || so that it runs for every record; with started first,
      // the records after the first success would be skipped.
      started = ApplyTweenAnim(record) || started;
    } catch (const std::out_of_range& e) {
      engine::Log::Error("UiTweener on " + Name() + ": " + e.what());
      break;
    }
  }
  // When no record started a tween, one left from an earlier play may still run, and the tweener
  // then still counts as playing.
  m_isPlaying = started || std::any_of(m_tweensMap.begin(), m_tweensMap.end(),
                                       [](const auto& entry) { return entry.first.IsPlaying(); });
}

void UiTweener::Stop() {
  // The tweens are copied out first because KillTween erases from the map that this loop walks.
  std::vector<engine::Tween> all;
  for (const auto& [tween, running] : m_tweensMap) all.push_back(tween);
  KillTween(all);
  m_isPlaying = false;
}

void UiTweener::Restart() {
  Stop();
  Play();
}

// The records start together, so the longest one decides: 0.2, 0.5 and 0.3 give 0.5, not 1.0. A
// looping record counts with one pass, and an empty list gives 0.
float UiTweener::GetLongestTime() const {
  float longest = 0;
  for (const UiAnimTweenObj& record : m_animTweenObjs) longest = std::max(longest, record.Time());
  return longest;
}

bool UiTweener::HaveAnyLoopTween() const {
  return std::any_of(m_animTweenObjs.begin(), m_animTweenObjs.end(), [](const UiAnimTweenObj& r) { return r.NeedLoop(); });
}

std::vector<engine::Tween> UiTweener::GetAllTweensInObject(const UiAnimTweenObj& record) const {
  std::vector<engine::Tween> found;
  for (const auto& [tween, running] : m_tweensMap) {
    // Both rectangle and kind must match, so a Scale and a Color tween share a rectangle while a
    // second Scale replaces the first.
    if (running.object == record.m_rect.Raw() && running.type == record.TweenAnimType()) found.push_back(tween);
  }
  return found;
}

void UiTweener::KillTween(const std::vector<engine::Tween>& tweens) {
  for (engine::Tween tween : tweens) {
    // The entry goes before the kill, so the kill callback already finds the map without this
    // tween.
    m_tweensMap.erase(tween);
    tween.Kill(false);
  }
}

bool UiTweener::ApplyTweenAnim(const UiAnimTweenObj& record) {
  engine::RectTransform* rect = record.Rect();
  if (!rect) {
    engine::Log::Warning("UiTweener on " + Name() + ": a tween record has no rectangle; it is skipped");
    return false;
  }
  // This must come before the new start state is set: killing an old fade can switch the group's
  // input back on, and done later that would undo the switch-off below.
  KillTween(GetAllTweensInObject(record));
  engine::GameObject& object = rect->GetGameObject();
  engine::Tween tween;
  engine::Handle<engine::CanvasGroup> fadedGroup;
  // An end alpha of 0.95 is 0.05 from opaque and gives input back; 0.5 does not. For kinds other
  // than CanvasGroup fadedGroup stays empty, so the result has no effect.
  const bool restoresInput = record.ChangeInteractable() && std::fabs(record.EndAlpha() - 1.0f) <= kOpaqueSlack;
  switch (record.TweenAnimType()) {
    case TweenAnimType::Rotate: {
      // The start angles are kept as given (the rotation read back would fold them into one turn),
      // and the whole difference is turned, beyond 360 degrees when the end lies that far.
      const engine::Vector3 start = record.StartValue();
      engine::Transform* transform = &rect->GetTransform();
      transform->SetLocalEulerAngles(start);
      tween = engine::Tweens::To(
          rect, [start] { return start; },
          [transform](const engine::Vector3& e) { transform->SetLocalEulerAngles(e); }, record.EndValue(),
          record.Time());
      break;
    }
    case TweenAnimType::Scale:
      // The start is written to the transform because the tween is given only an end value and a
      // time.
      rect->GetTransform().SetLocalScale(record.StartValue());
      tween = engine::Tweens::Scale(rect->GetTransform(), record.EndValue(), record.Time());
      break;
    case TweenAnimType::MoveToAnchoredPosition: {
      rect->SetAnchoredPosition({record.StartValue().x, record.StartValue().y});
      tween = engine::Tweens::To(rect, &engine::RectTransform::AnchoredPosition,
                                 &engine::RectTransform::SetAnchoredPosition,
                                 engine::Vector2{record.EndValue().x, record.EndValue().y}, record.Time());
      break;
    }
    case TweenAnimType::Color: {
      auto* graphic = object.GetComponent<engine::Graphic>();
      if (!graphic) return false;
      graphic->SetColor(record.StartColor());
      tween = engine::Tweens::ColorTo(graphic, &engine::Graphic::GetColor, &engine::Graphic::SetColor, record.EndColor(),
                                      record.Time());
      break;
    }
    case TweenAnimType::CanvasGroup: {
      auto* group = object.GetComponent<engine::CanvasGroup>();
      if (!group) return false;
      group->SetAlpha(record.StartAlpha());
      // A fade from 0 to 1 blocks input until it ends, one from 1 to 0 leaves it blocked, and one
      // from 1 to 1 does not block it at all.
      if (record.ChangeInteractable() && (record.StartAlpha() < 1.0f || record.EndAlpha() < 1.0f)) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
      }
      fadedGroup = group;
      tween = engine::Tweens::To(group, &engine::CanvasGroup::Alpha, &engine::CanvasGroup::SetAlpha, record.EndAlpha(),
                                 record.Time());
      break;
    }
    default:
      throw std::out_of_range("tween kind " + std::to_string(static_cast<int>(record.TweenAnimType())) +
                              " is not one of Rotate, Scale, MoveToAnchoredPosition, Color, CanvasGroup");
  }
  tween.SetEase(record.AnimCurveType()).SetLoops(record.NeedLoop() ? -1 : 1, record.LoopTweenType());
  engine::Handle<UiTweener> self(this);
  // A fade towards opaque gives input back when it ends and also when it is killed (a new play, a
  // stop), so a cut-short fade never leaves the group deaf.
  auto restoreInput = [fadedGroup, restoresInput] {
    if (!restoresInput) return;
    if (engine::CanvasGroup* group = fadedGroup.Get()) {
      group->SetInteractable(true);
      group->SetBlocksRaycasts(true);
    }
  };
  std::weak_ptr<engine::detail::TweenNode> node = tween.Node();  // the tween's own callback holds it weakly
  // Input is restored before the tweener is looked up, so the group gets it back even when the
  // tweener has been destroyed.
  tween.OnComplete([self, node, restoreInput] {
    restoreInput();
    UiTweener* tweener = self.Get();
    if (std::shared_ptr<engine::detail::TweenNode> n = node.lock(); tweener && n) tweener->OnTweenerComplete(engine::Tween(n));
  });
  // Running restoreInput a second time sets the same two flags to the same values, so completion
  // and kill may both call it.
  tween.OnKill(restoreInput);
  m_tweensMap[tween] = Running{record.TweenAnimType(), record.m_rect.Raw()};
  return true;
}

void UiTweener::OnTweenerComplete(const engine::Tween& tween) {
  // Erased before the state is worked out, so the tween that is just ending cannot keep
  // m_isPlaying true.
  m_tweensMap.erase(tween);
  UpdatePlaying();
}

void UiTweener::UpdatePlaying() {
  m_isPlaying = std::any_of(m_tweensMap.begin(), m_tweensMap.end(), [](const auto& entry) { return entry.first.IsPlaying(); });
}

}  // namespace Quelvar::Core::Ui
