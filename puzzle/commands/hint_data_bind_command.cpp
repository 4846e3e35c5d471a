/*
 * Filters the command's private copy of the part list down to one stage, then shares that same
 * list object with the UI manager.
 */
#include "puzzle/commands/hint_data_bind_command.hpp"

#include <algorithm>

#include "shell/preloader.hpp"

namespace GameModes::Sliced::Core::Commands {

void HintDataBindCommand::Execute() {
  // A null condition gives an empty stage, so every part is dropped from the list.
  const auto& stage = _slicedSequenceCondition ? _slicedSequenceCondition->Sequence : std::vector<engine::Handle<ItemView>>{};
  auto inStage = [&stage](const ItemTriple& t) {
    return std::any_of(stage.begin(), stage.end(), [&t](const engine::Handle<ItemView>& v) { return v.Raw() == t.View.Raw(); });
  };
  // remove_if keeps the relative order of the parts that stay.
  _itemControllers->erase(std::remove_if(_itemControllers->begin(), _itemControllers->end(),
                                         [&](const ItemTriple& t) { return !inStage(t); }),
                          _itemControllers->end());
  if (Preloader::GameUIManager) Preloader::GameUIManager->BindParts(_itemControllers);
}

}  // namespace GameModes::Sliced::Core::Commands
