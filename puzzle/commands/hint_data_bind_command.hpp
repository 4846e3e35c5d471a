#pragma once
// Hands the in-level screen the parts of one stage (in the picture's order), the list that the hints
// and the tutorial walk. Published through the panel manager that start-up made public, as a shared
// list of part triples; without a manager it only keeps the list.

#include <memory>

#include "puzzle/commands/i_command.hpp"
#include "puzzle/picture/sliced_sequence_conditions.hpp"
#include "puzzle/part/item_triple.hpp"

namespace GameModes::Sliced::Core::Commands {

class HintDataBindCommand : public ::Core::CommandPattern::ICommand {
 public:
  // The list is copied.
  HintDataBindCommand(const ItemControllersList& itemController, std::shared_ptr<SlicedSequenceConditions> sequenceCondition)
      : _itemControllers(std::make_shared<ItemControllersList>(itemController)),
        _slicedSequenceCondition(std::move(sequenceCondition)) {}

  void Execute() override;
  void Undo() override {}

  const SharedItemControllers& ItemControllers() const { return _itemControllers; }

 private:
  SharedItemControllers _itemControllers;
  std::shared_ptr<SlicedSequenceConditions> _slicedSequenceCondition;
};

}  // namespace GameModes::Sliced::Core::Commands
