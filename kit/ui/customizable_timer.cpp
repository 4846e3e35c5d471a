#include "kit/ui/customizable_timer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/services/qv_localization_service.hpp"
#include "kit/ui/rii_customization_utils.hpp"
#include "kit/util/qv_composite_format.hpp"
#include "kit/yorvo_kit_debug.hpp"

using namespace YorvoKitInternal;

void CustomizableTimer::ApplyInternal(const RCRiiBlockConfigDTO& config) {
  if (!config.timer) return;
  const RCRiiTimerConfigDTO& t = *config.timer;
  _localizationCode = !t.localization_code.empty() ? t.localization_code : localizationCode;
  _textPattern = !t.text_pattern.empty() ? t.text_pattern : textPattern;
  if (engine::TextLabel* label = targetText.Get()) {
    if (t.text_color) label->SetColor(*t.text_color);
    if (t.text_element) {
      RiiCustomizationUtils::ApplyEnabled(&label->GetGameObject(), t.text_element->is_enabled);
      RiiCustomizationUtils::ApplyTransform(label->GetComponent<engine::RectTransform>(), t.text_element->transform);
      RiiCustomizationUtils::ApplyTextStyle(label, label->GetComponent<engine::Outline>(), t.text_element->text);
    }
  }
  ApplyImagePart(targetBackground.Get(), t.background_color, t.background_element);
  ApplyImagePart(targetLine.Get(), t.line_color, t.line_element);
  ApplyImagePart(targetBorder.Get(), t.border_color, t.border_element);
}

void CustomizableTimer::ApplyImagePart(engine::Image* image, const std::optional<engine::Color>& color,
                                       const std::optional<RCRiiButtonElementConfigDTO>& element) {
  if (!image) return;
  if (color) image->SetColor(*color);
  if (!element) return;
  RiiCustomizationUtils::ApplyEnabled(&image->GetGameObject(), element->is_enabled);
  RiiCustomizationUtils::ApplyTransform(image->GetComponent<engine::RectTransform>(), element->transform);
  if (element->background) {
    if (element->background->color) image->SetColor(*element->background->color);
    RiiCustomizationUtils::ApplyImage(this, image, element->background->image, false);
  }
  RiiCustomizationUtils::ApplyImage(this, image, element->image, false);
}

void CustomizableTimer::SetRemainingTime(float remainingTime, float duration) {
  if (engine::TextLabel* label = targetText.Get()) {
    auto seconds = static_cast<long long>(std::ceil(std::max(remainingTime, -1e9f)));
    RiiCustomizationUtils::SetLabelText(label, FormatTimerText(seconds));
  }
  if (duration > 0.0f) {
    if (engine::Image* line = targetLine.Get()) line->SetFillAmount(std::clamp(remainingTime / duration, 0.0f, 1.0f));
  }
}

std::string CustomizableTimer::FormatTimerText(long long seconds) const {
  std::string label;
  if (!_localizationCode.empty()) label = QVLocalizationService::Instance().GetLocalizedMessage(_localizationCode);
  std::string secondsText = std::to_string(seconds);
  if (!_textPattern.empty()) {
    const QVCompositeFormat::Argument args[] = {label, seconds};
    try {
      return QVCompositeFormat::Format(_textPattern, args);
    } catch (const QVCompositeFormatError& e) {
      YorvoKitDebug::LogError("[CustomizableTimer] Invalid text_pattern '" + _textPattern + "': " + e.what());
    }
  }
  if (label.empty()) return secondsText;
  return label + " " + secondsText;
}

void CustomizableTimer::VisitFields(engine::FieldVisitor& v) {
  CustomizableComponent::VisitFields(v);
  v.Field("targetText", targetText);
  v.Field("targetBackground", targetBackground);
  v.Field("targetLine", targetLine);
  v.Field("targetBorder", targetBorder);
  v.Field("localizationCode", localizationCode);
  v.Field("textPattern", textPattern);
}
