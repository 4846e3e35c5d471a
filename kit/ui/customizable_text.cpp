/*
 * Gives a label its template text once and then lets records and callers override it. Waking,
 * applying a record and setting a text all pass through ApplyDefaultLocalization first, and its
 * flag keeps the default from being written again over a later text.
 */
#include "kit/ui/customizable_text.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/ui/rii_customization_utils.hpp"

void CustomizableText::ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) {
  ApplyDefaultLocalization();
  if (!config.text || !targetText.Get()) return;
  RiiCustomizationUtils::ApplyText(targetText.Get(), targetOutline.Get(), config.text, localizationCode);
}

YorvoKitInternal::RCRiiBlockConfigDTO CustomizableText::ExportConfig() {
  YorvoKitInternal::RCRiiBlockConfigDTO config = ExportCommon();
  if (auto* label = targetText.Get()) {
    config.text = RiiCustomizationUtils::ExportText(*label, targetOutline.Get(), true, localizationCode);
  }
  return config;
}

void CustomizableText::ApplyDefaultLocalization() {
  if (defaultLocalizationApplied_) return;
  // Set before the checks below, so a missing label or an empty key also uses up the single
  // attempt.
  defaultLocalizationApplied_ = true;
  engine::TextLabel* label = targetText.Get();
  if (!label || localizationCode.empty()) return;
  // The label's current text is handed over as the fallback for the key.
  RiiCustomizationUtils::SetLabelText(label, RiiCustomizationUtils::GetLocalizedStringOrDefault(localizationCode, label->GetText()));
}

void CustomizableText::SetText(const std::string& text) {
  // Matters when a text is set before the component wakes: the default is used up here, so Awake
  // cannot write it over the new text.
  ApplyDefaultLocalization();
  RiiCustomizationUtils::SetLabelText(targetText.Get(), text);
}

void CustomizableText::VisitFields(engine::FieldVisitor& v) {
  CustomizableComponent::VisitFields(v);
  v.Field("targetText", targetText);
  v.Field("targetOutline", targetOutline);
  v.Field("localizationCode", localizationCode);
}
