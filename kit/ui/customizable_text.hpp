#pragma once
// A block that re-texts and restyles one label: its text from a localization key or a literal, its
// font, size, colour, alignment, wrapping and outline. Its own localization key (set in the
// template) gives the label its text when it wakes and when a record names no text.

#include <string>

#include "engine/core/handle.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/text/text_label.hpp"
#include "kit/ui/customizable_component.hpp"

class CustomizableText : public CustomizableComponent {
 public:
  engine::Handle<engine::TextLabel> targetText;
  engine::Handle<engine::Outline> targetOutline;
  std::string localizationCode;

  engine::TextLabel* TargetText() const { return targetText.Get(); }
  const std::string& LocalizationCode() const { return localizationCode; }

  void ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) override;
  // The block record of the label as it stands (editor tooling).
  virtual YorvoKitInternal::RCRiiBlockConfigDTO ExportConfig();
  void ApplyDefaultLocalization();
  void SetText(const std::string& text);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { ApplyDefaultLocalization(); }
};
