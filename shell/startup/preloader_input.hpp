#pragma once
// The first scene's input module: at its start it runs one touch, every field zero at the screen's
// corner (0, 0), through the pointer rules as pressed and released in the same step, so the event
// system holds pointer data from the very first frame.

#include "engine/ui/events/standalone_input_module.hpp"

namespace Game::Preloader {

class PreloaderInput : public engine::StandaloneInputModule {
 protected:
  void Start() override;
};

}  // namespace Game::Preloader
