/*
 * Restyles an existing tree of rows and blocks from a customization record, then hands the reward
 * and the button callback to the components in it. Rows and blocks are found by path, not created.
 * Build styles the content root, applies each row in document order and ends with Bind, which also
 * reaches components that no row named. BindDefaults runs that last step alone. Without a content
 * root, both do nothing.
 */
#include "kit/ui/rii_dynamic_layout_builder.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "kit/ui/customizable_ad_button.hpp"
#include "kit/ui/customizable_component.hpp"
#include "kit/ui/customizable_reward_icon.hpp"
#include "kit/ui/customizable_reward_text.hpp"
#include "kit/ui/rii_customization_utils.hpp"
#include "kit/ui/rii_popup_utils.hpp"

using namespace YorvoKitInternal;

namespace {

// Absent, empty and whitespace-only ids all count as blank, since all_of is true for an empty
// range. Taking unsigned char keeps isspace defined for non-ASCII bytes.
bool IsBlank(const std::optional<std::string>& s) {
  if (!s) return true;
  return std::all_of(s->begin(), s->end(), [](unsigned char c) { return std::isspace(c); });
}

// Lets the overloads that know only a reward type share the path for full rewards; the other
// fields keep their defaults.
RCRiiRewardItemDTO RewardOfType(QVRiiRewardType type) {
  RCRiiRewardItemDTO r;
  r.type = static_cast<int>(type);
  return r;
}

}  // namespace

// Climbs from the target to the root, collecting "Name[index]" parts, and joins them in reverse.
// An "Icon" with sibling index 0 in a "Row" with index 2 gives "Row[2]/Icon[0]"; the root itself
// is left out. The result is empty when the target is the root or does not lie under it. Indices
// are read at the time of the call, so moving a sibling can change the path.
std::string RiiDynamicLayoutBuilder::GetElementPath(const engine::Transform* target, const engine::Transform* root) {
  if (!target || !root || target == root) return std::string();
  std::vector<std::string> parts;
  for (const engine::Transform* t = target; t; t = t->Parent()) {
    if (t == root) {
      std::string path;
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
      return path;
    }
    parts.push_back(fmt::format("{}[{}]", t->GetGameObject().Name(), t->GetSiblingIndex()));
  }
  return std::string();
}

bool RiiDynamicLayoutBuilder::TryParseAlignment(const std::string& value, engine::TextAnchor& alignment) {
  return RiiCustomizationUtils::TryParseAlignment(value, alignment);
}

// Bind asks this before it forces a rebuild; a single enabled group or fitter is enough.
bool RiiDynamicLayoutBuilder::HasEnabledLayoutComponents(const engine::Transform* root) {
  if (!root) return false;
  auto& go = root->GetGameObject();
  for (auto* g : go.GetComponentsInChildren<engine::LayoutGroup>(true)) {
    if (g->Enabled()) return true;
  }
  for (auto* f : go.GetComponentsInChildren<engine::ContentSizeFitter>(true)) {
    if (f->Enabled()) return true;
  }
  return false;
}

void RiiDynamicLayoutBuilder::RebuildLayout(engine::RectTransform* root) {
  if (root) engine::LayoutRebuilder::RebuildImmediate(*root);
}

void RiiDynamicLayoutBuilder::SetClickAreaCallback(std::function<void()> callback) {
  engine::Button* area = clickArea.Get();
  if (!area) return;
  // Clearing first makes a repeated call replace the callback instead of adding a second one. An
  // empty callback just clears.
  area->OnClick().RemoveAllListeners();
  if (callback) area->OnClick().AddListener(engine::SerializedEvent<>::Handler(std::move(callback)));
}

void RiiDynamicLayoutBuilder::Build(const RCRiiUiCustomizationDTO* customization, QVRiiRewardType rewardType,
                                    ButtonCallback buttonCallback) {
  Build(customization, RewardOfType(rewardType), std::move(buttonCallback));
}

void RiiDynamicLayoutBuilder::BindDefaults(QVRiiRewardType rewardType, ButtonCallback buttonCallback) {
  BindDefaults(RewardOfType(rewardType), std::move(buttonCallback));
}

void RiiDynamicLayoutBuilder::BindDefaults(const std::optional<RCRiiRewardItemDTO>& reward, ButtonCallback buttonCallback) {
  Bind(reward, buttonCallback);
}

void RiiDynamicLayoutBuilder::Build(const RCRiiUiCustomizationDTO* customization,
                                    const std::optional<RCRiiRewardItemDTO>& reward, ButtonCallback buttonCallback) {
  engine::RectTransform* root = contentRoot.Get();
  // A null customization returns before Bind, so no callback or reward is set; BindDefaults serves
  // that case.
  if (!root || !customization) return;
  RiiCustomizationUtils::ApplyTransform(root, customization->transform);
  if (engine::Image* background = contentBackground.Get(); background && customization->background) {
    const auto& b = *customization->background;
    if (b.color) background->SetColor(*b.color);
    if (b.image) {
      if (b.image->empty()) {
        background->SetSprite(nullptr);
      } else {
        // The load may report after the image is gone, so the callback holds a handle and checks
        // it. A null sprite from a failed load keeps the present picture.
        engine::Handle<engine::Image> target(background);
        RIIPopupUtils::LoadSprite(this, *b.image, [target](std::shared_ptr<engine::Sprite> sprite) {
          if (engine::Image* image = target.Get(); image && sprite) image->SetSprite(std::move(sprite));
        });
      }
    }
  }
  if (auto* group = root->GetComponent<engine::VerticalLayoutGroup>()) {
    if (customization->layout_enabled) group->SetEnabled(*customization->layout_enabled);
    if (customization->spacing.vertical) group->SetSpacing(*customization->spacing.vertical);
    engine::TextAnchor anchor;
    if (TryParseAlignment(customization->align, anchor)) group->SetChildAlignment(anchor);
  }
  for (const auto& row : customization->GetRows()) ApplyRow(row, customization->common, reward, buttonCallback);
  // Runs after the rows so that the layout check and any rebuild in it see their final sizes,
  // positions and switches.
  Bind(reward, buttonCallback);
}

void RiiDynamicLayoutBuilder::ApplyRow(const RCRiiRowConfigDTO& row, const RCRiiBlockConfigDTO& common,
                                       const std::optional<RCRiiRewardItemDTO>& reward, const ButtonCallback& handler) {
  // Dereferenced without a check: Build has already made sure that the content root exists.
  engine::Transform& root = contentRoot.Get()->GetTransform();
  if (IsBlank(row.id)) return;
  engine::Transform* found = nullptr;
  for (engine::Transform* child : root.Children()) {
    // Only direct children of the root are candidates, so a row id is a single "Name[index]" part.
    // The first match wins, and an id without a match skips the row.
    if (child->GetComponent<engine::RectTransform>() && GetElementPath(child, &root) == *row.id) {
      found = child;
      break;
    }
  }
  if (!found) return;
  engine::GameObject& go = found->GetGameObject();
  RiiCustomizationUtils::ApplyEnabled(&go, row.is_enabled);
  if (auto* group = go.GetComponent<engine::HorizontalLayoutGroup>()) {
    if (row.layout_enabled) group->SetEnabled(*row.layout_enabled);
    if (row.spacing.horizontal) group->SetSpacing(*row.spacing.horizontal);
    if (row.padding) {
      engine::RectOffset current = group->Padding();
      group->SetPadding(row.padding->ToRectOffset(&current));
    }
    engine::TextAnchor anchor;
    if (TryParseAlignment(row.align, anchor)) group->SetChildAlignment(anchor);
    if (row.child_control_width) group->SetChildControlWidth(*row.child_control_width);
    if (row.child_control_height) group->SetChildControlHeight(*row.child_control_height);
  }
  if (row.height) {
    auto* element = go.GetComponent<engine::LayoutElement>();
    // Added only when the record gives a height, so other rows gain no component.
    if (!element) element = go.AddComponent<engine::LayoutElement>();
    element->SetPreferredHeight(*row.height);
  }
  RiiCustomizationUtils::ApplyTransform(go.GetComponent<engine::RectTransform>(), row.transform);
  // Block paths are measured from the row, so moving the row here does not alter them.
  if (row.position) found->SetSiblingIndex(*row.position);
  if (!row.blocks) return;

  std::vector<const RCRiiBlockConfigDTO*> ordered;
  for (const auto& b : *row.blocks) ordered.push_back(&b);
  std::stable_sort(ordered.begin(), ordered.end(), [](const RCRiiBlockConfigDTO* a, const RCRiiBlockConfigDTO* b) {
    // Blocks without a position sort last and, the sort being stable, keep their document order:
    // positions 2, none, 0 are handled as 0, 2, none. The list holds pointers into the row's
    // record, which outlives it.
    return a->position.value_or(INT_MAX) < b->position.value_or(INT_MAX);
  });
  for (const RCRiiBlockConfigDTO* block : ordered) {
    if (IsBlank(block->id)) continue;
    CustomizableComponent* component = nullptr;
    for (engine::Transform* child : found->Children()) {
      CustomizableComponent* own = child->GetComponent<CustomizableComponent>();
      // The customizable component may sit deeper inside the child, but the id is still compared
      // with the child's own path. Children without such a component are passed over.
      if (!own) own = child->GetGameObject().GetComponentInChildren<CustomizableComponent>(true);
      if (!own) continue;
      if (GetElementPath(child, found) == *block->id) {
        component = own;
        break;
      }
    }
    if (!component) continue;
    if (block->position) component->GetTransform().SetSiblingIndex(*block->position);
    // The shared record goes first so that the block's own values are applied over it.
    component->Apply(&common);
    component->Apply(block);
    // Buttons, icons and reward texts also receive the reward; other customizable components get
    // only the styling. With no reward an icon is given the Empty type.
    if (auto* button = dynamic_cast<CustomizableAdButton*>(component)) {
      button->SetCallback(handler);
      button->SetReward(reward);
    } else if (auto* icon = dynamic_cast<CustomizableRewardIcon*>(component)) {
      icon->SetRewardType(reward ? reward->RewardType() : QVRiiRewardType::Empty);
    } else if (auto* text = dynamic_cast<CustomizableRewardText*>(component)) {
      text->SetReward(reward);
    }
  }
}

// Covers every matching component under the content root, including those ApplyRow has already
// served, so blocks left out of the document work too. The rebuild comes last because new reward
// texts and icons can change the sizes it measures.
void RiiDynamicLayoutBuilder::Bind(const std::optional<RCRiiRewardItemDTO>& reward, const ButtonCallback& handler) {
  engine::RectTransform* root = contentRoot.Get();
  if (!root) return;
  auto& go = root->GetGameObject();
  for (auto* button : go.GetComponentsInChildren<CustomizableAdButton>(true)) {
    button->SetCallback(handler);
    button->SetReward(reward);
  }
  for (auto* icon : go.GetComponentsInChildren<CustomizableRewardIcon>(true)) {
    icon->SetRewardType(reward ? reward->RewardType() : QVRiiRewardType::Empty);
  }
  for (auto* text : go.GetComponentsInChildren<CustomizableRewardText>(true)) text->SetReward(reward);
  if (HasEnabledLayoutComponents(&root->GetTransform())) RebuildLayout(root);
}

void RiiDynamicLayoutBuilder::VisitFields(engine::FieldVisitor& v) {
  // The base class's fields are visited first, then the three handles this class adds.
  engine::Component::VisitFields(v);
  v.Field("clickArea", clickArea);
  v.Field("contentRoot", contentRoot);
  v.Field("contentBackground", contentBackground);
}
