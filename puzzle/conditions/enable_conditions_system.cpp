/*
 * Hides the views of enable conditions at the start, then reveals them when the parts they wait
 * for are placed. InitEnableConditions has to run before the checks, since the fade commands
 * switch on what it switches off. Each check asks ReplaceConditionSystem::IsMet, fades in the
 * views of met conditions through the command manager and then drops those conditions from the
 * picture's own list.
 */
#include "puzzle/conditions/enable_conditions_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/show_sprite_renderer_from_alfa_command.hpp"
#include "puzzle/commands/show_sprite_renderer_from_alfa_in_root_command.hpp"
#include "puzzle/conditions/replace_condition_system.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

using ::Core::CommandPattern::CommandManager;

// Only a reference to the list is kept, so the list must outlive this object.
EnableConditionsSystem::EnableConditionsSystem(Conditions& enableConditions, WeakItemControllers itemControllers,
                                               engine::Handle<SlicedObjectRoot> slicedObjectRoot)
    : _enableConditions(enableConditions),
      _itemControllers(std::move(itemControllers)),
      _slicedObjectRoot(std::move(slicedObjectRoot)) {}

void EnableConditionsSystem::InitEnableConditions() {
  for (const auto& condition : _enableConditions) {
    if (!condition) continue;
    for (const auto& view : condition->ViewsToEnable) {
      if (ItemView* v = view.Get()) v->GetGameObject().SetActive(false);
    }
  }
}

void EnableConditionsSystem::CheckEnableConditions() {
  auto list = _itemControllers.lock();
  if (!list) return;
  // Met conditions are collected here and erased after the loop, because erasing inside it would
  // invalidate its iterators.
  std::vector<std::shared_ptr<SlicedEnableConditions>> met;
  for (const auto& condition : _enableConditions) {
    if (condition && ReplaceConditionSystem::IsMet(condition->ViewConditions, *list, true)) {
      CompleteEnableCondition(*condition);
      met.push_back(condition);
    }
  }
  for (const auto& condition : met) {
    auto it = std::find(_enableConditions.begin(), _enableConditions.end(), condition);
    if (it != _enableConditions.end()) _enableConditions.erase(it);
  }
}

void EnableConditionsSystem::CompleteEnableCondition(const SlicedEnableConditions& condition) {
  for (const auto& view : condition.ViewsToEnable) {
    ItemView* v = view.Get();
    engine::SpriteRenderer* renderer = v ? v->SpriteRenderer() : nullptr;
    // A view without a renderer is skipped together with its twin.
    if (!renderer) continue;
    CommandManager::Run(std::make_shared<Commands::ShowSpriteRendererFromAlfaCommand>(engine::Handle<engine::SpriteRenderer>(renderer)));
    CommandManager::Run(std::make_shared<Commands::ShowSpriteRendererFromAlfaInRootCommand>(_slicedObjectRoot, v->Name()));
  }
}

}  // namespace GameModes::Sliced::Core
