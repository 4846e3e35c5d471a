/*
 * Each Init drops the code-added listeners before adding its own, so repeated calls leave one
 * callback; an empty callback makes the click do nothing.
 */
#include "framework/ui/buttons/button_controller_base.hpp"

#include "engine/core/game_object.hpp"

namespace Quelvar::Core::Ui {

void ButtonControllerBase::Init(std::function<void()> onClick) {
  OnClick().RemoveAllListeners();
  OnClick().AddListener([onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
}

void ButtonControllerBase::SetVisible(bool value, bool /*isNeedAnimate*/) { GetGameObject().SetActive(value); }

}  // namespace Quelvar::Core::Ui
