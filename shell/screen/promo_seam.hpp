#pragma once
// What the in-level screen asks of the cross-promotion slot's wrapper: show it with the Next button and
// hide it with the Next button. The wrapper component stands behind it on the screen's scene; tests
// stand in a recording one.

#include "engine/core/component.hpp"

namespace Game::Ui {

class PromoSeam : public engine::Component {
 public:
  virtual void ShowYorvoPromo() = 0;
  virtual void HideYorvoPromo() = 0;
};

}  // namespace Game::Ui
