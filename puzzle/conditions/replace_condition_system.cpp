/*
 * Puts base sprites on the views at the start and cross-fades them to their replacements when a
 * condition's parts are completed. The completion test is static, so that the enable conditions
 * share it. The part list is held weakly, and a check does nothing once that list is gone.
 */
#include "puzzle/conditions/replace_condition_system.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/replace_smooth_sprite_command.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

ReplaceConditionSystem::ReplaceConditionSystem(Conditions replaceConditions, WeakItemControllers itemControllers)
    : _replaceConditions(std::move(replaceConditions)), _itemControllers(std::move(itemControllers)) {}

// With A completed and B not, {A, B} fails at B and {A, stranger} passes; {stranger} alone or an
// empty list gives false.
bool ReplaceConditionSystem::IsMet(const std::vector<engine::Handle<ItemView>>& viewConditions,
                                   const ItemControllersList& parts, bool reportStrangers) {
  bool met = false;
  for (const auto& listed : viewConditions) {
    const ItemTriple* t = FindTriple(parts, listed.Get());
    if (!t || !t->Model) {
      // Not one of the picture's parts: it neither blocks nor alone satisfies the condition.
      if (reportStrangers) {
        ItemView* view = listed.Get();
        engine::Log::Error(" NO exist " + (view ? view->GetTransform().Name() : std::string("(none)")) +
                           " in playable items or views");
      }
      continue;
    }
    if (!t->Model->IsCompleted.Value()) return false;
    met = true;
  }
  return met;
}

void ReplaceConditionSystem::InitReplaceConditions() {
  for (const auto& condition : _replaceConditions) {
    if (!condition) continue;
    for (const auto& record : condition->SpriteToReplace) {
      // The base sprite is set directly, not through a command, so it is not recorded on the undo
      // stack.
      if (ItemView* view = record.View.Get()) view->SetSprite(record.BaseSprite);
    }
  }
}

void ReplaceConditionSystem::CheckReplaceSpriteConditions() {
  auto list = _itemControllers.lock();
  if (!list) return;
  for (const auto& condition : _replaceConditions) {
    // False keeps listed views that are not parts out of the error log here.
    if (condition && IsMet(condition->ViewConditions, *list, false)) CompleteReplaceCondition(*condition);
  }
}

void ReplaceConditionSystem::CompleteReplaceCondition(const SlicedReplaceConditions& condition) {
  // Each record becomes its own command; one whose view is gone does nothing when executed.
  for (const auto& record : condition.SpriteToReplace) {
    ::Core::CommandPattern::CommandManager::Run(std::make_shared<Commands::ReplaceSmoothSpriteCommand>(record.View, record.Sprite));
  }
}

}  // namespace GameModes::Sliced::Core
