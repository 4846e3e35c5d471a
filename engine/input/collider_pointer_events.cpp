/*
 * Each update is in one of two states. With no living pressed object it waits for the first listed
 * touch to begin and picks an object under it; otherwise it follows that finger by its id until it
 * ends or leaves the list. pressed_ and finger_ change together and carry the press across frames.
 * They are updated before receivers are told, so Pressed() gives the object inside a down handler
 * and null inside an up handler.
 */
#include "engine/input/collider_pointer_events.hpp"

#include "engine/core/guard.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer_receiver.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"

namespace engine {

ColliderPointerEvents::ColliderPointerEvents(World& world) : world_(world) {
  hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Update(); });
}

ColliderPointerEvents::~ColliderPointerEvents() { world_.RemovePhaseHook(hookId_); }

ColliderPointerEvents& ColliderPointerEvents::Of(World& world) {
  if (auto* events = world.FindService<ColliderPointerEvents>()) return *events;
  InputSystem::Of(world);  // its update must run first
  // Installing the input system installs this service too, so the second lookup prevents a
  // duplicate. It finds nothing when the input system is itself making this call, and the service
  // is then made below.
  if (auto* events = world.FindService<ColliderPointerEvents>()) return *events;
  auto events = std::make_shared<ColliderPointerEvents>(world);
  ColliderPointerEvents& ref = *events;
  world.SetService<ColliderPointerEvents>(std::move(events));
  return ref;
}

GameObject* ColliderPointerEvents::Pick(float x, float y) const {
  Camera* camera = Camera::Main();
  if (!camera) return nullptr;
  RaycastHit hit;
  if (Physics::Raycast(camera->ScreenPointToRay({x, y, 0}), hit) && hit.collider) return &hit.collider->GetGameObject();
  Vector3 world = camera->ScreenToWorldPoint({x, y, 0});
  if (Collider2D* c = Physics2D::OverlapPoint({world.x, world.y})) return &c->GetGameObject();
  return nullptr;
}

template <class Fn>
void ColliderPointerEvents::Tell(GameObject& target, Fn&& fn) {
  // A handler may destroy or disable components, so they are collected as handles first and each
  // is tested again just before its call.
  std::vector<Handle<Component>> receivers;
  for (auto& c : target.Components()) {
    if (dynamic_cast<PointerReceiver*>(c.get())) receivers.emplace_back(c.get());
  }
  for (auto& h : receivers) {
    Component* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    Guard("Exception in a pointer event", [&] { fn(*dynamic_cast<PointerReceiver*>(c)); });
  }
}

void ColliderPointerEvents::Update() {
  const auto& touches = InputSystem::Of(world_).Touches();
  const Touch* touch = touches.empty() ? nullptr : &touches.front();
  GameObject* pressed = pressed_.Get();
  // Null means no press, or an object destroyed while held. In the second case the finger is
  // already past Began, so nothing is picked until a touch begins anew.
  if (!pressed) {
    pressed_.Reset();
    finger_ = -1;
    if (!touch || touch->phase != TouchPhase::Began) return;
    if (blocker_ && blocker_(touch->position)) return;  // the touch belongs to what lies on top
    GameObject* target = Pick(touch->position.x, touch->position.y);
    if (!target) return;
    pressed_ = Handle<GameObject>(target);
    finger_ = touch->fingerId;
    Tell(*target, [](PointerReceiver& r) { r.OnPointerDown(); });
    return;
  }
  const Touch* held = nullptr;
  for (const Touch& t : touches) {
    if (t.fingerId == finger_) held = &t;
  }
  // A finger missing from the list counts as lifted, so a press cannot stay stuck.
  if (!held || held->phase == TouchPhase::Ended || held->phase == TouchPhase::Canceled) {
    pressed_.Reset();
    finger_ = -1;
    Tell(*pressed, [](PointerReceiver& r) { r.OnPointerUp(); });
    return;
  }
  Tell(*pressed, [](PointerReceiver& r) { r.OnPointerDrag(); });
}

}  // namespace engine
