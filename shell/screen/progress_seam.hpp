#pragma once
// What the in-level screen asks of the stage progress widget's chooser: choose and show the widget
// that fits the level's stages (none for a picture without stages), and hide it. The chooser
// component stands behind it on the screen's scene; tests stand in a recording one.

#include <memory>

#include "engine/core/component.hpp"

namespace GameModes::Sliced::Core {
class SequenceSystem;
}

namespace Game::Ui {

class ProgressSeam : public engine::Component {
 public:
  // `sequenceSystem` may be null (a gone picture): nothing is shown.
  virtual void Init(const std::shared_ptr<GameModes::Sliced::Core::SequenceSystem>& sequenceSystem) = 0;
  virtual void Hide() = 0;
};

}  // namespace Game::Ui
