/*
 * Runs the picture's ending as a coroutine that hands over to clips or to a self-renewing bob.
 * Awake looks up the sibling components and InitDefaultAnimation supplies the shared tweens; a
 * step whose helper is missing is skipped. PlayEndLevel waits for the pulse alone, checks its
 * token and then calls Play. OnDestroy cancels that token and kills the bob, so neither goes on
 * without the picture.
 */
#include "puzzle/animation/level_animator.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "shell/ads/game_analytics.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/data/level.hpp"
#include "shell/preloader.hpp"

namespace Game::Animation {

void LevelAnimator::VisitFields(engine::FieldVisitor& v) {
  v.Field("_isPlayDefaultAnimation", _isPlayDefaultAnimation);
  v.Field("_isPlayDefaultIdleAnimation", _isPlayDefaultIdleAnimation);
}

void LevelAnimator::Awake() {
  _animation = engine::Handle<Quelvar::Core::Ui::UiAnimationComponent>(GetComponent<Quelvar::Core::Ui::UiAnimationComponent>());
  _slicedObjectRoot = engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot>(GetComponent<GameModes::Sliced::Core::SlicedObjectRoot>());
  _vibrationAnimator = engine::Handle<VibrationAnimator>(GetComponent<VibrationAnimator>());
}

void LevelAnimator::InitDefaultAnimation(std::shared_ptr<GameModes::Sliced::Core::SlicedObjectAnimations> slicedObjectAnimations) {
  _slicedObjectAnimations = std::move(slicedObjectAnimations);
}

void LevelAnimator::PlayShowLevel(float time) {
  if (_slicedObjectAnimations) _slicedObjectAnimations->ShowLevelAnimationFade(time);
}

engine::Task<void> LevelAnimator::PlayEndLevel() {
  // The level cycle's active level names the level, as its start was reported; a level played
  // without the cycle (a fixture launcher) goes by the name its controller gave.
  std::string name = ActiveLevelName;
  if (Game::Bootstrap::GameBootstrap* bootstrap = Preloader::GameBootstrap.Get()) {
    if (bootstrap->ActiveLevel()) name = bootstrap->ActiveLevel()->AssetName();
  }
  Game::Analytics::GameAnalytics::AnalyticsCompleteLevel(name);
  _tokenSource = std::make_unique<engine::CancellationTokenSource>();
  // The token is a local because this component may be destroyed during the wait below; the check
  // after it must not read a member.
  engine::CancellationToken token = _tokenSource->Token();
  if (auto* root = _slicedObjectRoot.Get()) {
    if (engine::Transform* game = root->GameRoot()) game->GetGameObject().SetActive(false);
    if (engine::Transform* animation = root->AnimationRoot()) animation->GetGameObject().SetActive(true);
  }
  // Not awaited: the 0.6 s of ticks run beside the pulse, which also takes 0.35 + 0.25 = 0.6 s.
  if (VibrationAnimator* vibration = _vibrationAnimator.Get()) vibration->PlayVibrationComplete(0.6f);
  // The animations object is shared with the picture, so it outlives this component if need be.
  if (_isPlayDefaultAnimation && _slicedObjectAnimations) {
    // This copy lives in the coroutine's frame and keeps the object alive through the wait, even
    // if the member is released meanwhile.
    std::shared_ptr<GameModes::Sliced::Core::SlicedObjectAnimations> animations = _slicedObjectAnimations;
    co_await animations->PlayEndLevelAnimation();
  }
  // A picture destroyed during the pulse starts nothing more.
  if (token.IsCancellationRequested()) co_return;
  Play();
}

int LevelAnimator::CountClips() {
  auto* animation = _animation.Get();
  return animation ? animation->CountClips() : 0;
}

void LevelAnimator::Play() {
  // With the idle flag off, a picture without a clip player gets no bob and ends at the null check
  // below.
  if (CountClips() <= 0 && _isPlayDefaultIdleAnimation) {
    PlayDefaultAnimation();
    return;
  }
  auto* animation = _animation.Get();
  if (!animation) return;
  // The callback fires later, so it holds a handle that can be checked, not a raw pointer to a
  // player that may be gone.
  engine::Handle<Quelvar::Core::Ui::UiAnimationComponent> player = _animation;
  const int clips = CountClips();
  animation->PlayByIndex(0, Quelvar::Core::Ui::UiAnimationComponent::Callback([player, clips] {
    // With one clip the chain ends after entry 0; with three, entry 1 follows and entry 2 is not
    // started from here.
    if (clips > 1) {
      if (auto* p = player.Get()) p->PlayByIndex(1);
    }
  }));
}

// The rest position is read once and passed from round to round, so small tween errors cannot add
// up to a drift.
void LevelAnimator::PlayDefaultAnimation() { BobFrom(GetTransform().Position()); }

void LevelAnimator::BobFrom(engine::Vector3 position) {
  engine::Handle<LevelAnimator> self(this);
  _sequence = engine::Tweens::NewSequence();
  // From y = 1 the picture rises to 1.2 in 1.5 s and returns to 1 in 1.5 s, a round of 3 s.
  _sequence.Append(engine::Tweens::Move(GetTransform(), position + _upOffsetPosition, _timeUpOffset).SetEase(engine::Ease::Linear))
      .Append(engine::Tweens::Move(GetTransform(), position, _timeReturnOffset).SetEase(engine::Ease::Linear))
      .SetTarget(this)
      .OnComplete([self, position] {
        // Each round builds a new sequence and stores it in _sequence, so OnDestroy has the
        // current one to kill.
        if (auto* animator = self.Get()) animator->BobFrom(position);
      });
}

void LevelAnimator::OnDestroy() {
  // The source exists only once PlayEndLevel has run.
  if (_tokenSource) _tokenSource->Cancel();
  _sequence.Kill(false);
}

}  // namespace Game::Animation
