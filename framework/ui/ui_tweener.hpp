#pragma once
// Plays a list of tween records on UI rectangles, each record one tween (see UiAnimTweenObj), and
// answers to one AnimType when a UiTweenerComponent plays its tweeners by kind. It knows which of
// its tweens still run, so it can say whether it plays and kill them all.

#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"
#include "framework/ui/anim_type.hpp"
#include "framework/ui/ui_anim_tween_obj.hpp"

namespace Quelvar::Core::Ui {

class UiTweener : public engine::Component {
 public:
  bool IsPlaying() const { return m_isPlaying; }
  Quelvar::Core::Ui::AnimType AnimType() const { return m_animType; }

  // Starts every record in list order; a record of an unknown kind ends the play there (logged).
  void Play();
  // Kills every running tween of this tweener without completing it.
  void Stop();
  void Restart();
  float GetLongestTime() const;
  bool HaveAnyLoopTween() const;

  void VisitFields(engine::FieldVisitor& v) override;

  Quelvar::Core::Ui::AnimType m_animType = Quelvar::Core::Ui::AnimType::None;
  bool m_playOnAwake = false;
  std::vector<UiAnimTweenObj> m_animTweenObjs;

 protected:
  void Awake() override;

 private:
  // False when the record was skipped (no rectangle, or no graphic or canvas group for its kind).
  bool ApplyTweenAnim(const UiAnimTweenObj& record);
  void OnTweenerComplete(const engine::Tween& tween);
  void KillTween(const std::vector<engine::Tween>& tweens);
  // The running tweens of this tweener on the record's object with the record's kind.
  std::vector<engine::Tween> GetAllTweensInObject(const UiAnimTweenObj& record) const;
  void UpdatePlaying();

  struct Running {
    Quelvar::Core::Ui::TweenAnimType type;
    const engine::Object* object;  // the record's rectangle: for identity only
  };
  std::unordered_map<engine::Tween, Running> m_tweensMap;
  bool m_isPlaying = false;
};

}  // namespace Quelvar::Core::Ui
