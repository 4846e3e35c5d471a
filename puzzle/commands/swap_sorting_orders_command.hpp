#pragma once
// Two parts exchange their sorting orders: the main orders through the view (each part's followers
// move along with it), then the followers' orders index by index over the shorter follower list, so
// parts with equal offsets end with each follower at the order it had.

#include "engine/core/handle.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core::Commands {

class SwapSortingOrdersCommand : public ::Core::CommandPattern::ICommand {
 public:
  SwapSortingOrdersCommand(engine::Handle<ItemView> firstView, engine::Handle<ItemView> secondView)
      : _firstView(std::move(firstView)), _secondView(std::move(secondView)) {}

  void Execute() override;
  // The main orders exchanged again, without the index-wise exchange.
  void Undo() override;

 private:
  engine::Handle<ItemView> _firstView;
  engine::Handle<ItemView> _secondView;
};

}  // namespace GameModes::Sliced::Core::Commands
