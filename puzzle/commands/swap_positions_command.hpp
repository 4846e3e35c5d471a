/*
 * Trades the places of two objects in the end view, leaving the parts themselves where they are.
 * One routine serves both directions, since a swap is its own inverse, and the twins are looked up
 * by part name on each call.
 */
#pragma once
// The twins of two parts under the animation root exchange their world positions; nothing when a twin
// is missing. Undo exchanges them again.

#include "engine/core/handle.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/commands/command_fades.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core::Commands {

class SwapPositionsCommand : public ::Core::CommandPattern::ICommand {
 public:
  SwapPositionsCommand(engine::Handle<ItemView> firstView, engine::Handle<ItemView> secondView,
                       engine::Handle<SlicedObjectRoot> slicedObjectRoot)
      : _firstView(std::move(firstView)), _secondView(std::move(secondView)), _slicedObjectRoot(std::move(slicedObjectRoot)) {}

  void Execute() override { Swap(); }
  void Undo() override { Swap(); }

 private:
  void Swap() {
    ItemView* first = _firstView.Get();
    ItemView* second = _secondView.Get();
    if (!first || !second) return;
    engine::Transform* a = CommandFades::FindTwin(_slicedObjectRoot.Get(), first->Name());
    engine::Transform* b = CommandFades::FindTwin(_slicedObjectRoot.Get(), second->Name());
    // Both twins are required before either moves, so a swap is not left half done.
    if (!a || !b) return;
    // The first position is saved before it is overwritten: from x 1 and 3 the twins end at 3 and
    // 1.
    engine::Vector3 p = a->Position();
    a->SetPosition(b->Position());
    b->SetPosition(p);
  }

  engine::Handle<ItemView> _firstView;
  engine::Handle<ItemView> _secondView;
  engine::Handle<SlicedObjectRoot> _slicedObjectRoot;
};

}  // namespace GameModes::Sliced::Core::Commands
