#pragma once
// The twins of two parts under the animation root exchange their sprites, so the end view shows each
// sprite on the cell where it was placed. Nothing when a twin or its renderer is missing; Undo
// exchanges them again.

#include "engine/core/handle.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core::Commands {

class SwapSpritesCommand : public ::Core::CommandPattern::ICommand {
 public:
  SwapSpritesCommand(engine::Handle<ItemView> firstView, engine::Handle<ItemView> secondView,
                     engine::Handle<SlicedObjectRoot> slicedObjectRoot)
      : _firstView(std::move(firstView)), _secondView(std::move(secondView)), _slicedObjectRoot(std::move(slicedObjectRoot)) {}

  void Execute() override { Swap(); }
  void Undo() override { Swap(); }

 private:
  void Swap();

  engine::Handle<ItemView> _firstView;
  engine::Handle<ItemView> _secondView;
  engine::Handle<SlicedObjectRoot> _slicedObjectRoot;
};

}  // namespace GameModes::Sliced::Core::Commands
