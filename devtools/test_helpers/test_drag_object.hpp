#pragma once
// A scene component for trying out dragging in a test scene: the object follows the pointer that went
// down on its collider, keeping the offset at which it was grabbed, and raises OnMouseUpEvent when
// the pointer is released. Maps the pointer through the scene's main camera, taken when it wakes.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/input/pointer_receiver.hpp"
#include "engine/render/camera.hpp"

namespace GameModes::Test {

class TestDragObject : public engine::Component, public engine::PointerReceiver {
 public:
  engine::Event<> OnMouseUpEvent;

  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;

  engine::Vector3 _offset;
  engine::Handle<engine::Camera> _camera;

 protected:
  void Awake() override;

 private:
  // The world point under the first finger, at the object's depth; false without a camera or touch.
  bool PointerWorld(engine::Vector3& world) const;
};

}  // namespace GameModes::Test
