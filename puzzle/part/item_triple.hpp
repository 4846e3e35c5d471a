#pragma once
// One part of a picture as the picture keeps it: its model, view and controller. The picture owns the
// list of triples (ItemControllersList); every system that walks the parts refers to the same list
// object, weakly (the controllers in the list hold those systems), so they all see the list filled
// once the parts are built.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"

namespace GameModes::Sliced::Core {

class ItemModel;
class ItemView;
class ItemController;

struct ItemTriple {
  std::shared_ptr<ItemModel> Model;
  engine::Handle<ItemView> View;
  std::shared_ptr<ItemController> Controller;
};

using ItemControllersList = std::vector<ItemTriple>;
using SharedItemControllers = std::shared_ptr<ItemControllersList>;
using WeakItemControllers = std::weak_ptr<ItemControllersList>;

// The first triple of the view, or nullptr.
inline const ItemTriple* FindTriple(const ItemControllersList& list, const ItemView* view) {
  for (const ItemTriple& t : list) {
    if (t.View.Raw() == view && view) return &t;
  }
  return nullptr;
}

}  // namespace GameModes::Sliced::Core
