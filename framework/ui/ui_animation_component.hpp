#pragma once
// The clip player: plays clips of the clip-animation component on its own object, chosen by index,
// by kind (through its kind mappings), at random or all in a queue, and reports each play's start and
// end (or calls a callback at its end). One play is watched at a time: a new play, a stop, the clip's
// end, or the player's object going off or away ends the watched play, always through its end action,
// so every start is matched by one end.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/clip_animator.hpp"
#include "engine/core/routine.hpp"
#include "framework/ui/ui_base_anim_util.hpp"

namespace Quelvar::Core::Ui {

class UiAnimationComponent : public UiBaseAnimUtil {
 public:
  using Callback = std::function<void()>;

  // Which clip (a position in m_states) plays for which kind.
  struct AnimClipType {
    int m_index = 0;
    AnimType m_animType = AnimType::None;
    int Index() const { return m_index; }
    Quelvar::Core::Ui::AnimType AnimType() const { return m_animType; }
    void VisitFields(engine::FieldVisitor& v) {
      v.Field("m_index", m_index);
      v.Field("m_animType", m_animType);
    }
  };

  using UiBaseAnimUtil::Play;
  using UiBaseAnimUtil::PlayByIndex;
  using UiBaseAnimUtil::PlayByType;
  using UiBaseAnimUtil::PlayRandom;

  void Play(PlayStateReporter playState) override;
  void PlayByIndex(int index, PlayStateReporter playState) override;
  void PlayByType(AnimType type, PlayStateReporter playState) override;
  // A clip drawn uniformly from every clip.
  void PlayRandom(PlayStateReporter playState) override;
  // A clip drawn from [index1, index2); equal bounds give index1.
  void PlayRandomRange(int index1, int index2, PlayStateReporter playState) override;
  // Every clip, one after the other; the end comes when the last has finished.
  void PlayQueue(PlayStateReporter playState) override;
  void Stop() override;
  void StopByIndex(int index) override;
  // Shows the first frame of the current clip and leaves the clip-animation component disabled.
  void Restart() override;

  // The same plays with a callback at the end in place of the reporter (nothing is reported).
  void Play(Callback callback);
  void PlayByIndex(int index, Callback callback);
  void PlayByType(AnimType type, Callback callback);
  void PlayRandom(Callback callback);
  void PlayRandomRange(int index1, int index2, Callback callback);
  void PlayQueue(Callback callback);

  // An end-watch runs.
  bool IsPlaying() const { return m_coroutine.IsRunning(); }
  // The number of kind mappings (not of clips).
  int CountClips() const { return static_cast<int>(m_animClipTypes.size()); }
  // The clip-animation component of this object (looked up while unset).
  engine::ClipAnimator* Animation();

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<AnimClipType> m_animClipTypes;
  engine::Handle<engine::ClipAnimator> m_animation;
  std::vector<engine::ClipState*> m_states;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::AnimationClip> GetClipByIndex(int index);
  std::shared_ptr<engine::AnimationClip> ClipByType(AnimType type);
  std::shared_ptr<engine::AnimationClip> RandomClip(int fromInclusive, int toExclusive);
  void PlayAnimationClip(const std::shared_ptr<engine::AnimationClip>& clip, Callback action);
  void PlayAllQueued(Callback action);
  engine::Routine WaitEndOfPlaying(std::shared_ptr<engine::AnimationClip> clip, Callback action);
  engine::Routine WaitEndOfQueue(Callback action);
  void InitAnimationStates();
  // Ends the watched play now: stops its watch and runs its end action once.
  void EndWatchedPlay();
  static Callback EndReporter(PlayStateReporter playState);

  engine::RoutineHandle m_coroutine;
  Callback m_lastAction;
};

}  // namespace Quelvar::Core::Ui
