/*
 * Writes the player's level into a text label, once from Start() and again on each update event
 * received between OnEnable() and OnDisable().
 */
#include "shell/screen/level_text.hpp"

#include <fmt/format.h>

#include "engine/core/field_visitor.hpp"
#include "shell/records/player.hpp"
#include "shell/screen/ui_events.hpp"

namespace Game::Ui {

void LevelText::VisitFields(engine::FieldVisitor& v) { v.Field("_text", _text); }

void LevelText::OnEnable() { UIEvents::UpdateLevelText.Add(this, &LevelText::UpdateText); }

void LevelText::OnDisable() { UIEvents::UpdateLevelText.Remove(this, &LevelText::UpdateText); }

void LevelText::Start() { UpdateText(); }

void LevelText::UpdateText() {
  auto* text = _text.Get();
  if (!text) return;
  // The record counts from 0, so a new player's level 0 reads "Level 1".
  text->SetText(fmt::format("Level {0}", Game::Data::Player::Level() + 1));
  text->Rebuild();
}

}  // namespace Game::Ui
