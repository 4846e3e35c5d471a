/*
 * Leads the player through the parts stage by stage. Init hides the parts outside the first stage,
 * CheckSequenceConditions moves the index on once the current stage is complete, and OpenNextStage
 * shows the new parts and changes the mask, directly or from the ad launcher's callback. The index
 * moves before the ad is launched, so until the stage opens it already names one whose parts are
 * still hidden. Controllers are held weakly, and no stage advances or opens once their list is
 * gone.
 */
#include "puzzle/stages/sequence_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "puzzle/commands/bounce_zone_opening_scale_command.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/hide_sprite_to_alfa_with_children.hpp"
#include "puzzle/commands/hint_data_bind_command.hpp"
#include "puzzle/commands/show_sprite_from_alfa_command_with_children.hpp"
#include "puzzle/part/item_controller.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/part/start_scale_system.hpp"
#include "shell/ads/yorvo_kit_ads_manager.hpp"

namespace GameModes::Sliced::Core {

using ::Core::CommandPattern::CommandManager;

namespace {

bool InStage(const SlicedSequenceConditions& stage, const ItemView* view) {
  return std::any_of(stage.Sequence.begin(), stage.Sequence.end(),
                     [view](const engine::Handle<ItemView>& h) { return h.Raw() == view; });
}

std::shared_ptr<engine::Sprite> SpriteOf(ItemView* view) {
  engine::SpriteRenderer* r = view ? view->SpriteRenderer() : nullptr;
  return r ? r->GetSprite() : nullptr;
}

}  // namespace

SequenceSystem::SequenceSystem(Stages sequences, WeakItemControllers itemControllers, float upScaleTime, float downScaleTime)
    : _sequences(std::move(sequences)),
      _itemControllers(std::move(itemControllers)),
      _upScaleTime(upScaleTime),
      _downScaleTime(downScaleTime) {}

// Without stages nothing is hidden and the parts stay as they are. A null first stage hides every
// listed part that has a view.
void SequenceSystem::Init(engine::Color maskColor) {
  if (_sequences.empty()) return;
  auto list = _itemControllers.lock();
  const auto& first = _sequences.front();
  if (list) {
    for (const ItemTriple& t : *list) {
      ItemView* view = t.View.Get();
      if (view && !(first && InStage(*first, view))) view->GetGameObject().SetActive(false);
    }
  }
  // Masks start switched off, the first stage's included, and share one colour.
  for (const auto& stage : _sequences) {
    if (!stage) continue;
    stage->MaskCollection.ActivateMask(false);
    stage->MaskCollection.SetColor(maskColor);
  }
  if (list) CommandManager::Run(std::make_shared<Commands::HintDataBindCommand>(*list, first));
}

// Gives null once the last stage is done, because the index has then moved past the end.
engine::SpriteRenderer* SequenceSystem::GetActiveMask() {
  const int index = _sequenceIndex.Value();
  if (index < 0 || index >= SequenceLength() || !_sequences[index]) return nullptr;
  ItemView* view = _sequences[index]->MaskCollection.GetMaskItemView();
  return view ? view->SpriteRenderer() : nullptr;
}

void SequenceSystem::CheckSequenceConditions() {
  const int index = _sequenceIndex.Value();
  if (index < 0 || index >= SequenceLength()) return;
  const auto& stage = _sequences[index];
  auto list = _itemControllers.lock();
  if (!stage || !list) return;
  ItemView* maskView = stage->MaskCollection.GetMaskItemView();
  // Taken before the index moves on, because OpenNextStage compares it with the next stage's mask
  // sprite.
  std::shared_ptr<engine::Sprite> maskSprite = SpriteOf(maskView);
  // One part without an entry or model holds the stage back, while a stage with no parts counts as
  // complete at the first check.
  for (const auto& part : stage->Sequence) {
    const ItemTriple* t = FindTriple(*list, part.Get());
    if (!t || !t->Model || !t->Model->IsCompleted.Value()) return;
  }
  // Every part is placed: none of them can be touched again, in either placement mode.
  for (const auto& part : stage->Sequence) {
    const ItemTriple* t = FindTriple(*list, part.Get());
    if (t && t->Controller) t->Controller->UnsubscribeInputEvents();
  }
  engine::Handle<ItemView> previousMaskView(maskView);
  _sequenceIndex.SetValue(index + 1);
  if (_sequenceIndex.Value() >= SequenceLength()) return;

  // The callback may run after this system is gone, so it holds a weak pointer and also checks the
  // disposed flag. The old sprite and mask handle travel inside it, because the index no longer
  // leads to the old stage.
  std::weak_ptr<SequenceSystem> weak = weak_from_this();
  auto open = [weak, maskSprite, previousMaskView] {
    auto self = weak.lock();
    if (self && !self->_disposed) self->OpenNextStage(maskSprite, previousMaskView);
  };
  // On false the callback is run here, so the stage opens at once; otherwise opening is left to
  // the launcher.
  if (!Game::Ads::YorvoKitAdsManager::LaunchInterstitialLevelSequence(open)) open();
}

void SequenceSystem::OpenNextStage(std::shared_ptr<engine::Sprite> previousMaskSprite, engine::Handle<ItemView> previousMaskView) {
  const int index = _sequenceIndex.Value();
  if (index < 0 || index >= SequenceLength() || !_sequences[index]) return;
  const auto& stage = _sequences[index];
  auto list = _itemControllers.lock();
  if (!list) return;
  for (const auto& part : stage->Sequence) {
    const ItemTriple* t = FindTriple(*list, part.Get());
    ItemView* view = part.Get();
    if (!t || !view) continue;
    // The opening bounce below is the part's only one: its build-time bounce-in would run again on
    // its first active frame.
    if (auto* startBounce = view->GetComponent<StartScaleSystem>()) view->GetWorld().Destroy(startBounce);
    view->GetGameObject().SetActive(true);
    CommandManager::Run(std::make_shared<Commands::BounceZoneOpeningScaleCommand>(t->Model->ScaleSystem, t->Model->ZoneScale,
                                                                                _upScaleTime, _downScaleTime));
  }
  ItemView* maskView = stage->MaskCollection.GetMaskItemView();
  // Equal sprites mean the same mask picture carries on, so the new mask is switched on without a
  // fade. Otherwise the old one is faded out and the new one faded in, and either may be missing.
  if (maskView && SpriteOf(maskView) == previousMaskSprite) {
    stage->MaskCollection.ActivateMask(true);
  } else {
    if (previousMaskView) CommandManager::Run(std::make_shared<Commands::HideSpriteToAlfaWithChildren>(previousMaskView, 0.25f));
    if (maskView) {
      CommandManager::Run(std::make_shared<Commands::ShowSpriteFromAlfaCommandWithChildren>(engine::Handle<ItemView>(maskView), 0.25f));
    }
  }
  // Hints have to follow the stage now open, since until here they were bound to an earlier one.
  CommandManager::Run(std::make_shared<Commands::HintDataBindCommand>(*list, stage));
}

}  // namespace GameModes::Sliced::Core
