#pragma once
// The shared steps that apply one customization record to one UI element: visibility, placement,
// pictures, backgrounds, texts and their style, and the reward texts with their placeholders and
// localization markers ("{$key}"). Absent targets, records and values change nothing. Labels are
// cut at 1,024 characters, so a remote pattern cannot grow one without bound. Stateless; main
// thread.

#include <optional>
#include <string>

#include "kit/ui/rc_rii_background_config_dto.hpp"
#include "kit/ui/rc_rii_reward_item_dto.hpp"
#include "kit/ui/rc_rii_text_config_dto.hpp"
#include "kit/ui/rc_rii_transform_config_dto.hpp"

#include "engine/ui/text_anchor.hpp"

namespace engine {
class Component;
class GameObject;
class Image;
class Outline;
class RectTransform;
class TextLabel;
}  // namespace engine

class RiiCustomizationUtils {
 public:
  static constexpr std::size_t kMaxLabelCharacters = 1024;

  static void ApplyEnabled(engine::GameObject* target, const std::optional<bool>& isEnabled);
  // Lower anchor, upper anchor, pivot, size, position, each where present.
  static void ApplyTransform(engine::RectTransform* rect, const std::optional<YorvoKitInternal::RCRiiTransformConfigDTO>& transform);
  // An empty path clears the sprite; another is loaded (run by `owner`) and set when it arrives, or
  // cleared on a failed load when `assignNullSprite`.
  static void ApplyImage(engine::Component* owner, engine::Image* target, const std::optional<std::string>& imagePath,
                         bool assignNullSprite);
  // The owner object's image colour and picture, and its outline colour.
  static void ApplyBackground(engine::Component* owner, const std::optional<YorvoKitInternal::RCRiiBackgroundConfigDTO>& background);
  static void ApplyText(engine::TextLabel* target, engine::Outline* outline,
                        const std::optional<YorvoKitInternal::RCRiiTextConfigDTO>& config,
                        const std::string& defaultLocalizationCode);
  static void ApplyTextStyle(engine::TextLabel* target, engine::Outline* outline,
                             const std::optional<YorvoKitInternal::RCRiiTextConfigDTO>& config);

  // The kit's text of `code` when it has one (other than the code itself), else `defaultText`.
  static std::string GetLocalizedStringOrDefault(const std::string& code, const std::string& defaultText);
  static std::string GetRewardTextPattern(const YorvoKitInternal::RCRiiRewardItemDTO* reward,
                                          const YorvoKitInternal::RCRiiTextConfigDTO* textConfig);
  static std::string FormatRewardText(const YorvoKitInternal::RCRiiRewardItemDTO* reward,
                                      const YorvoKitInternal::RCRiiTextConfigDTO* textConfig,
                                      const YorvoKitInternal::RCRiiTextConfigDTO* defaultTextConfig);
  static std::string FormatRewardText(const YorvoKitInternal::RCRiiRewardItemDTO* reward,
                                      const YorvoKitInternal::RCRiiTextConfigDTO* textConfig);
  static std::string FormatRewardText(const YorvoKitInternal::RCRiiRewardItemDTO* reward, const std::string& textPattern);
  static std::string ApplyRewardPlaceholders(std::string text, const std::string& amount, const std::string& localized,
                                             const std::string& seconds, const std::string& minutes,
                                             const std::string& hours);
  // Every "{$key}" replaced by the kit's text of key, or by the bare key when it has none.
  static std::string ApplyPatternLocalizations(const std::string& text);

  // An anchor name compared without case; false (and MiddleCenter) for anything else.
  static bool TryParseAlignment(const std::string& value, engine::TextAnchor& alignment);
  // Sets a label's text, cut at kMaxLabelCharacters characters.
  static void SetLabelText(engine::TextLabel* target, const std::string& text);

  // Records of the current elements (editor tooling; every resource path is empty in the game).
  static YorvoKitInternal::RCRiiTransformConfigDTO ExportTransform(const engine::RectTransform& rect);
  static std::string ExportImage(const engine::Image* image);
  static std::optional<YorvoKitInternal::RCRiiBackgroundConfigDTO> ExportBackground(const engine::GameObject& owner);
  static YorvoKitInternal::RCRiiTextConfigDTO ExportText(const engine::TextLabel& text, const engine::Outline* outline,
                                                         bool includeText, const std::string& localizationCode);
};
