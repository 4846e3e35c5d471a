/*
 * Shows a countdown as label text and as the fill of a line, and restyles the label and images
 * from a record. ApplyInternal settles the key and pattern in force and keeps them in private
 * copies, which FormatTimerText reads on each SetRemainingTime call. The template's own key and
 * pattern stay unchanged and are what export writes. Until a record with a timer part is applied
 * the copies are empty, and the label shows the bare seconds.
 */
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
  // An empty value in the record falls back to the template's. Both are settled afresh for each
  // timer record, so nothing lingers from an earlier one.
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

// Shared by the background, line and border images. A missing image is skipped, and the colour
// applies even when the record has no element part.
void CustomizableTimer::ApplyImagePart(engine::Image* image, const std::optional<engine::Color>& color,
                                       const std::optional<RCRiiButtonElementConfigDTO>& element) {
  if (!image) return;
  if (color) image->SetColor(*color);
  if (!element) return;
  RiiCustomizationUtils::ApplyEnabled(&image->GetGameObject(), element->is_enabled);
  RiiCustomizationUtils::ApplyTransform(image->GetComponent<engine::RectTransform>(), element->transform);
  if (element->background) {
    // Comes after the separate colour argument, so when both are given the colour in the element's
    // background wins.
    if (element->background->color) image->SetColor(*element->background->color);
    RiiCustomizationUtils::ApplyImage(this, image, element->background->image, false);
  }
  // Requested after the background's picture, as both are aimed at the same image.
  RiiCustomizationUtils::ApplyImage(this, image, element->image, false);
}

// Leaves the element's background part unset; ExportConfig writes the image's colour to the timer
// record's separate colour field instead.
RCRiiButtonElementConfigDTO CustomizableTimer::ExportImagePart(engine::Image& image) {
  RCRiiButtonElementConfigDTO element;
  element.is_enabled = image.GetGameObject().ActiveSelf();
  if (auto* rect = image.GetComponent<engine::RectTransform>()) element.transform = RiiCustomizationUtils::ExportTransform(*rect);
  element.image = RiiCustomizationUtils::ExportImage(&image);
  return element;
}

RCRiiBlockConfigDTO CustomizableTimer::ExportConfig() {
  RCRiiBlockConfigDTO config = ExportCommon();
  RCRiiTimerConfigDTO& t = config.timer.emplace();
  // Reads the template's fields and not the private copies, so a key or pattern taken from an
  // applied record is not exported.
  t.localization_code = localizationCode;
  t.text_pattern = textPattern;
  if (engine::TextLabel* label = targetText.Get()) {
    t.text_color = label->GetColor();
    auto& element = t.text_element.emplace();
    element.is_enabled = label->GetGameObject().ActiveSelf();
    if (auto* rect = label->GetComponent<engine::RectTransform>()) element.transform = RiiCustomizationUtils::ExportTransform(*rect);
    // The seconds are written by the countdown: only the label's style is exported.
    element.text = RiiCustomizationUtils::ExportText(*label, nullptr, false, std::string());
  }
  // A missing image leaves both its colour and its element absent, here and for the line and
  // border below.
  if (engine::Image* image = targetBackground.Get()) {
    t.background_color = image->GetColor();
    t.background_element = ExportImagePart(*image);
  }
  if (engine::Image* image = targetLine.Get()) {
    t.line_color = image->GetColor();
    t.line_element = ExportImagePart(*image);
  }
  if (engine::Image* image = targetBorder.Get()) {
    t.border_color = image->GetColor();
    t.border_element = ExportImagePart(*image);
  }
  return config;
}

void CustomizableTimer::SetRemainingTime(float remainingTime, float duration) {
  if (engine::TextLabel* label = targetText.Get()) {
    // Rounding up makes 4.2 show as 5 and 0.3 as 1, so 0 appears only once no time is left. The
    // lower bound keeps a hugely negative time within the range of the integer, since converting a
    // float outside it is undefined.
    auto seconds = static_cast<long long>(std::ceil(std::max(remainingTime, -1e9f)));
    RiiCustomizationUtils::SetLabelText(label, FormatTimerText(seconds));
  }
  // Guards the division, and with the default duration of 0 only the label is updated and the line
  // keeps its fill. With 15 left of 60 the fill is 0.25; the clamp holds it between 0 and 1 when
  // the time is negative or exceeds the duration.
  if (duration > 0.0f) {
    if (engine::Image* line = targetLine.Get()) line->SetFillAmount(std::clamp(remainingTime / duration, 0.0f, 1.0f));
  }
}

std::string CustomizableTimer::FormatTimerText(long long seconds) const {
  std::string label;
  if (!_localizationCode.empty()) label = QVLocalizationService::Instance().GetLocalizedMessage(_localizationCode);
  std::string secondsText = std::to_string(seconds);
  if (!_textPattern.empty()) {
    // The order fixes the placeholders: {0} is the localized label and {1} the seconds. With the
    // label "Ends in" and 5 seconds, "{0} {1}" gives "Ends in 5".
    const QVCompositeFormat::Argument args[] = {label, seconds};
    try {
      return QVCompositeFormat::Format(_textPattern, args);
    } catch (const QVCompositeFormatError& e) {
      // The error is logged and not passed on, so a malformed pattern falls through to the plain
      // text below and the countdown still shows.
      YorvoKitDebug::LogError("[CustomizableTimer] Invalid text_pattern '" + _textPattern + "': " + e.what());
    }
  }
  // Reached with an empty pattern or after a format error; the check avoids a leading space when
  // there is no label.
  if (label.empty()) return secondsText;
  return label + " " + secondsText;
}

// Only the template's fields are visited; the key and pattern in force are left out because
// ApplyInternal derives them.
void CustomizableTimer::VisitFields(engine::FieldVisitor& v) {
  CustomizableComponent::VisitFields(v);
  v.Field("targetText", targetText);
  v.Field("targetBackground", targetBackground);
  v.Field("targetLine", targetLine);
  v.Field("targetBorder", targetBorder);
  v.Field("localizationCode", localizationCode);
  v.Field("textPattern", textPattern);
}
