#pragma once
// The level label of the in-level screen: "Level N", N counted from 1. It rewrites itself at start and
// whenever UIEvents::UpdateLevelText is raised while it is enabled.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text/text_label.hpp"

namespace Game::Ui {

class LevelText : public engine::Component {
 public:
  void UpdateText();
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::TextLabel> _text;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

}  // namespace Game::Ui
