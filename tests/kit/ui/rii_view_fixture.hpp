#pragma once
// A small view template built in code for the builder and block tests: a canvas, a content root with
// a vertical layout and three rows ("Title", "Reward", "Buttons", each with a horizontal layout), the
// blocks a full view carries (a title text, a reward icon and reward text, a timer, two ad buttons),
// and a click area. Built under an inactive root, then switched on, as a template is instantiated.

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/input_system.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/text/text_label.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "kit/ui/customizable_ad_button.hpp"
#include "kit/ui/customizable_image.hpp"
#include "kit/ui/customizable_reward_icon.hpp"
#include "kit/ui/customizable_reward_text.hpp"
#include "kit/ui/customizable_text.hpp"
#include "kit/ui/customizable_timer.hpp"
#include "kit/ui/rii_dynamic_layout_builder.hpp"

namespace kittest {

struct RiiView {
  engine::GameObject* root = nullptr;
  RiiDynamicLayoutBuilder* builder = nullptr;
  engine::RectTransform* content = nullptr;
  engine::Button* clickArea = nullptr;
  engine::GameObject* rows[3] = {};
  CustomizableText* title = nullptr;
  CustomizableRewardIcon* rewardIcon = nullptr;
  CustomizableRewardText* rewardText = nullptr;
  CustomizableTimer* timer = nullptr;
  CustomizableImage* picture = nullptr;
  CustomizableAdButton* rewarded = nullptr;
  CustomizableAdButton* interstitial = nullptr;
  std::shared_ptr<engine::Sprite> softSprite, emptySprite;
};

inline engine::GameObject* UiObject(const std::string& name, engine::Transform& parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->AddComponent<engine::RectTransform>();
  return go;
}

inline engine::TextLabel* Label(engine::GameObject* go, const std::string& text) {
  auto* label = go->AddComponent<engine::TextLabel>();
  label->SetText(text);
  return label;
}

inline CustomizableAdButton* AdButton(const std::string& name, engine::Transform& row) {
  engine::GameObject* go = UiObject(name, row);
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  auto* block = go->AddComponent<CustomizableAdButton>();
  block->button = engine::Handle<engine::Button>(button);
  block->titleText = engine::Handle<engine::TextLabel>(Label(UiObject("Title", go->GetTransform()), "Watch"));
  engine::GameObject* reward = UiObject("Reward", go->GetTransform());
  block->rewardText = engine::Handle<engine::TextLabel>(Label(reward, ""));
  block->rewardOutline = engine::Handle<engine::Outline>(reward->AddComponent<engine::Outline>());
  block->iconMiddle = engine::Handle<engine::Image>(UiObject("Middle", go->GetTransform())->AddComponent<engine::Image>());
  return block;
}

inline RiiView BuildRiiView() {
  RiiView v;
  v.softSprite = engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color(1, 1, 0, 1), 4, 4);
  v.emptySprite = engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color(0, 0, 0, 1), 4, 4);
  v.root = engine::GameObject::Create("View");
  v.root->SetActive(false);
  v.root->AddComponent<engine::RectTransform>();
  v.root->AddComponent<engine::Canvas>();
  v.root->AddComponent<engine::GraphicRaycaster>();
  engine::GameObject* shade = UiObject("Shade", v.root->GetTransform());
  auto* shadeRect = shade->GetComponent<engine::RectTransform>();
  shadeRect->SetAnchorMin({0, 0});
  shadeRect->SetAnchorMax({1, 1});
  shadeRect->SetSizeDelta({0, 0});
  shade->AddComponent<engine::Image>();
  v.clickArea = shade->AddComponent<engine::Button>();
  engine::GameObject* box = UiObject("Box", v.root->GetTransform());
  v.content = box->GetComponent<engine::RectTransform>();
  v.content->SetSizeDelta({300, 480});
  box->AddComponent<engine::Image>();
  box->AddComponent<engine::VerticalLayoutGroup>();
  const char* rowNames[] = {"Title", "Reward", "Buttons"};
  for (int i = 0; i < 3; ++i) {
    v.rows[i] = UiObject(rowNames[i], box->GetTransform());
    v.rows[i]->GetComponent<engine::RectTransform>()->SetSizeDelta({300, 150});
    v.rows[i]->AddComponent<engine::HorizontalLayoutGroup>();
  }
  engine::GameObject* title = UiObject("Text", v.rows[0]->GetTransform());
  v.title = title->AddComponent<CustomizableText>();
  v.title->targetText = engine::Handle<engine::TextLabel>(Label(title, "Offer"));
  engine::GameObject* timer = UiObject("Timer", v.rows[0]->GetTransform());
  v.timer = timer->AddComponent<CustomizableTimer>();
  v.timer->targetText = engine::Handle<engine::TextLabel>(Label(UiObject("Seconds", timer->GetTransform()), ""));
  auto* line = UiObject("Line", timer->GetTransform())->AddComponent<engine::Image>();
  line->SetType(engine::ImageType::Filled);
  v.timer->targetLine = engine::Handle<engine::Image>(line);
  engine::GameObject* icon = UiObject("Icon", v.rows[1]->GetTransform());
  v.rewardIcon = icon->AddComponent<CustomizableRewardIcon>();
  v.rewardIcon->targetImage = engine::Handle<engine::Image>(icon->AddComponent<engine::Image>());
  v.rewardIcon->softIcon = v.softSprite;
  v.rewardIcon->emptyIcon = v.emptySprite;
  engine::GameObject* amount = UiObject("Amount", v.rows[1]->GetTransform());
  v.rewardText = amount->AddComponent<CustomizableRewardText>();
  v.rewardText->targetText = engine::Handle<engine::TextLabel>(Label(amount, ""));
  engine::GameObject* picture = UiObject("Picture", v.rows[1]->GetTransform());
  v.picture = picture->AddComponent<CustomizableImage>();
  v.picture->targetImage = engine::Handle<engine::Image>(picture->AddComponent<engine::Image>());
  // The ad buttons sit one level down, in holders: a block is found on a row's child or below it.
  v.rewarded = AdButton("Watch", UiObject("Holder", v.rows[2]->GetTransform())->GetTransform());
  v.rewarded->adType = YorvoKitInternal::AdType::Rewarded;
  v.rewarded->adButtonAction = YorvoKitInternal::AdButtonAction::Watch;
  v.interstitial = AdButton("Skip", v.rows[2]->GetTransform());
  v.builder = v.root->AddComponent<RiiDynamicLayoutBuilder>();
  v.builder->clickArea = engine::Handle<engine::Button>(v.clickArea);
  v.builder->contentRoot = engine::Handle<engine::RectTransform>(v.content);
  v.builder->contentBackground = engine::Handle<engine::Image>(box->GetComponent<engine::Image>());
  v.root->SetActive(true);
  return v;
}

// A finger's tap on the middle of a UI object as the player gives it: down in one frame, up in the
// next, through the input system and the UI event system. Steps the two frames.
// `where` is the point inside the object's box (0..1 on each axis; the middle by default).
inline void TapUi(engine::World& world, engine::GameObject* target, engine::Vector2 where = {0.5f, 0.5f}) {
  engine::Rect box = target->GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Vector2 at{box.x + box.width * where.x, box.y + box.height * where.y};
  int frame = engine::Time::FrameCount();
  auto script = std::make_shared<engine::InputScript>();
  script->Down(engine::InputWhen::Frame(frame + 1), at).Up(engine::InputWhen::Frame(frame + 2), at);
  auto& input = engine::InputSystem::Of(world);
  input.AddSource(script);
  world.StepFrames(2, 1.0f / 60.0f);
  input.RemoveSource(script);
}

}  // namespace kittest
