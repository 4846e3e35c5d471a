#include "puzzle/commands/swap_sorting_orders_command.hpp"

#include <algorithm>

namespace GameModes::Sliced::Core::Commands {

namespace {
void SwapMainOrders(ItemView& first, ItemView& second) {
  int firstOrder = first.SortingOrder();
  int secondOrder = second.SortingOrder();
  first.SetSortingOrder(secondOrder);
  second.SetSortingOrder(firstOrder);
}
}  // namespace

void SwapSortingOrdersCommand::Execute() {
  ItemView* first = _firstView.Get();
  ItemView* second = _secondView.Get();
  if (!first || !second) return;
  SwapMainOrders(*first, *second);
  auto& a = *first->AdditionalRenderers();
  auto& b = *second->AdditionalRenderers();
  // Level data should give both parts as many followers; when it does not, the extra ones of the
  // longer list keep their orders.
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto* ra = a[i].Get();
    auto* rb = b[i].Get();
    if (!ra || !rb) continue;
    int order = ra->SortingOrder();
    ra->SetSortingOrder(rb->SortingOrder());
    rb->SetSortingOrder(order);
  }
}

void SwapSortingOrdersCommand::Undo() {
  ItemView* first = _firstView.Get();
  ItemView* second = _secondView.Get();
  if (first && second) SwapMainOrders(*first, *second);
}

}  // namespace GameModes::Sliced::Core::Commands
