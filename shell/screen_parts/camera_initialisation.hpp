#pragma once
// Gives the canvas on its object the main camera as soon as one exists (checked at each frame's
// end), so a screen loaded before the mode's camera still draws through it.

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

class CameraInitialisation : public engine::Component {
 protected:
  void Start() override;

 private:
  engine::Routine WaitForCamera();
};
