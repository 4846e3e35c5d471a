/*
 * Forwards each call to the input system of the world that is current at that moment, keeping no
 * state of its own.
 */
#include "engine/input/input.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"

namespace engine {

namespace {
// Looked up on every call, so a change of current world takes effect at once; the first call in a
// world also installs its input system.
InputSystem& Sys() { return InputSystem::Of(World::Current()); }
}  // namespace

int Input::TouchCount() { return Sys().TouchCount(); }
Touch Input::GetTouch(int index) { return Sys().GetTouch(index); }
bool Input::MultiTouchEnabled() { return Sys().MultiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) { Sys().SetMultiTouchEnabled(enabled); }
bool Input::GetKey(KeyCode key) { return Sys().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Sys().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Sys().GetKeyUp(key); }
bool Input::AnyKey() { return Sys().AnyKey(); }
bool Input::AnyKeyDown() { return Sys().AnyKeyDown(); }

}  // namespace engine
