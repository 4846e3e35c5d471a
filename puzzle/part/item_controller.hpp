#pragma once
// The touch controller of one part: it listens to the part's input component (touch-down, drag,
// release) through three virtual operations that the placement modes override, and it locks the part
// for good with Dispose. The picture's part list owns it (always made with std::make_shared: moves that
// outlive a frame call back through a weak reference).

#include <memory>

#include "engine/core/delegate.hpp"
#include "engine/core/handle.hpp"

namespace GameModes::Sliced::Core {

class ItemModel;
class ItemView;

class ItemController : public std::enable_shared_from_this<ItemController> {
 public:
  ItemController(engine::Handle<ItemView> view, std::shared_ptr<ItemModel> model);
  virtual ~ItemController();
  ItemController(const ItemController&) = delete;
  ItemController& operator=(const ItemController&) = delete;

  // Locks the part: its input handlers go and its 3D collider is destroyed, so the magnet-mode ray no
  // longer finds it. Nothing subscribes it again.
  virtual void Dispose();
  // Touch-down on the part: the grab offset, and the held scale over 0.25 s.
  virtual void OnMouseDownLogic();
  // One move of the finger while the part is selected.
  virtual void OnMouseDragLogic();
  // The finger lifted (or the touch was taken away). Nothing in the base.
  virtual void OnMouseUpLogic();
  // True while a touch-down would be refused (the touch controller then plays no pick sound). The
  // base refuses nothing.
  virtual bool RefusesPickUp() const { return false; }

  void SubscribeInputEvents();
  void UnsubscribeInputEvents();

  engine::Handle<ItemView> View;
  std::shared_ptr<ItemModel> Model;

 private:
  // Takes the handlers off the input component without touching its collider; also run when the
  // controller goes, so the component never calls into a controller that no longer exists.
  void RemoveHandlers();

  // This controller set the input component's pick query (and so clears it again).
  bool _answersPickQuery = false;
};

}  // namespace GameModes::Sliced::Core
