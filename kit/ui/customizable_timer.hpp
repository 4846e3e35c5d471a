#pragma once
// A block that shows the time left of an offer: whole seconds rounded up on its label (alone, or
// after a localized label text through a composite pattern such as "{0} {1}"), and the share left
// on its progress line.

#include <string>

#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text/text_label.hpp"
#include "kit/ui/customizable_component.hpp"

class CustomizableTimer : public CustomizableComponent {
 public:
  engine::Handle<engine::TextLabel> targetText;
  engine::Handle<engine::Image> targetBackground;
  engine::Handle<engine::Image> targetLine;
  engine::Handle<engine::Image> targetBorder;
  std::string localizationCode;
  std::string textPattern = "{0} {1}";

  void ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) override;
  // The block record of the timer as it stands (editor tooling): its own key and pattern, the
  // colours of its label and images, and their element records.
  YorvoKitInternal::RCRiiBlockConfigDTO ExportConfig();
  void SetRemainingTime(float remainingTime, float duration = 0.0f);
  std::string FormatTimerText(long long seconds) const;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void ApplyImagePart(engine::Image* image, const std::optional<engine::Color>& color,
                      const std::optional<YorvoKitInternal::RCRiiButtonElementConfigDTO>& element);

  static YorvoKitInternal::RCRiiButtonElementConfigDTO ExportImagePart(engine::Image& image);

  std::string _localizationCode;
  std::string _textPattern;
};
