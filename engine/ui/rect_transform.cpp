#include "engine/ui/rect_transform.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"

namespace engine {

Vector2 RectTransform::OffsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 delta = v - OffsetMin();
  sizeDelta_ = sizeDelta_ - delta;
  anchoredPosition_ = anchoredPosition_ + Vector2{delta.x * (1.0f - pivot_.x), delta.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 delta = v - OffsetMax();
  sizeDelta_ = sizeDelta_ + delta;
  anchoredPosition_ = anchoredPosition_ + Vector2{delta.x * pivot_.x, delta.y * pivot_.y};
}

Rect RectTransform::ParentRect() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* parent = t->GetGameObject().GetComponent<RectTransform>()) return parent->GetRect();
  }
  return Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

Rect RectTransform::GetRect() const {
  Rect parent = ParentRect();
  float width = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float height = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return Rect(-pivot_.x * width, -pivot_.y * height, width, height);
}

Rect RectTransform::ScreenRect() const {
  Rect parent(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* p = t->GetGameObject().GetComponent<RectTransform>()) {
      parent = p->ScreenRect();
      break;
    }
  }
  Vector2 lowerLeft{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
  Vector2 upperRight{parent.x + parent.width * anchorMax_.x, parent.y + parent.height * anchorMax_.y};
  lowerLeft += OffsetMin();
  upperRight += OffsetMax();
  return Rect(lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y);
}

void RectTransform::VisitFields(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
}

}  // namespace engine
