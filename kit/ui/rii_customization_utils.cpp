/*
 * Applies optional customization records to live UI elements value by value, and builds the
 * strings that reward labels show. A reward text is made in stages: a pattern is chosen from the
 * text record, its localization markers are expanded, its placeholders are filled from the reward,
 * and the markers are expanded once more. Texts reach a label through one setter that limits their
 * length. The export functions go the other way and read elements back into the same record types.
 * Nothing is kept between calls, but a picture may arrive after the call that asked for it has
 * returned.
 */
#include "kit/ui/rii_customization_utils.hpp"

#include <cctype>
#include <cmath>

#include "engine/assets/resources.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/font.hpp"
#include "engine/ui/text/text_label.hpp"
#include "kit/services/qv_localization_service.hpp"
#include "kit/ui/rii_editor_asset_path_utils.hpp"
#include "kit/ui/rii_popup_utils.hpp"

using namespace YorvoKitInternal;

namespace {

// The search resumes behind the inserted text, so a value that itself contains the placeholder is
// not replaced again and the loop ends. An empty search string would match at every position and
// never finish, hence the early return.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), with);
    at += with.size();
  }
}

std::string Localized(const std::string& code) { return QVLocalizationService::Instance().GetLocalizedMessage(code); }

}  // namespace

void RiiCustomizationUtils::ApplyEnabled(engine::GameObject* target, const std::optional<bool>& isEnabled) {
  if (target && isEnabled) target->SetActive(*isEnabled);
}

void RiiCustomizationUtils::ApplyTransform(engine::RectTransform* rect, const std::optional<RCRiiTransformConfigDTO>& t) {
  if (!rect || !t) return;
  if (t->anchor_min) rect->SetAnchorMin(*t->anchor_min);
  if (t->anchor_max) rect->SetAnchorMax(*t->anchor_max);
  if (t->pivot) rect->SetPivot(*t->pivot);
  if (t->size) rect->SetSizeDelta(*t->size);
  if (t->position) rect->SetAnchoredPosition(*t->position);
}

void RiiCustomizationUtils::ApplyImage(engine::Component* owner, engine::Image* target,
                                       const std::optional<std::string>& imagePath, bool assignNullSprite) {
  if (!target || !imagePath) return;
  if (imagePath->empty()) {
    target->SetSprite(nullptr);
    return;
  }
  // The image may be gone when a download reports: it is reached through a handle.
  engine::Handle<engine::Image> handle(target);
  // Without an owner the image runs its own load.
  engine::Component* runner = owner ? owner : target;
  RIIPopupUtils::LoadSprite(runner, *imagePath, [handle, assignNullSprite](std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* image = handle.Get();
    if (!image) return;
    // A failed load reports a null sprite; unless the caller asked for clearing, the picture
    // already shown stays.
    if (sprite || assignNullSprite) image->SetSprite(std::move(sprite));
  });
}

// Image and outline are looked up separately, so an object with just one of them still gets its
// part. A border colour only recolours an outline that exists; none is added. A picture that fails
// to load leaves the old one in place.
void RiiCustomizationUtils::ApplyBackground(engine::Component* owner, const std::optional<RCRiiBackgroundConfigDTO>& background) {
  if (!owner || !background) return;
  if (auto* image = owner->GetComponent<engine::Image>()) {
    if (background->color) image->SetColor(*background->color);
    ApplyImage(owner, image, background->image, false);
  }
  if (auto* outline = owner->GetComponent<engine::Outline>()) {
    if (background->border) outline->SetEffectColor(*background->border);
  }
}

// The first source that is set wins: the record's code, then its literal text, then the caller's
// default code. A code without a translation falls back to what the label shows now, not to the
// next source. The style is applied even when no source is set and the text stays.
void RiiCustomizationUtils::ApplyText(engine::TextLabel* target, engine::Outline* outline,
                                      const std::optional<RCRiiTextConfigDTO>& config,
                                      const std::string& defaultLocalizationCode) {
  if (!target || !config) return;
  // GetLocalizedStringOrDefault returns by value, so SetLabelText is never handed a string that
  // lives inside the label it is changing.
  const std::string& current = target->GetText();
  if (!config->localization_code.empty()) {
    SetLabelText(target, GetLocalizedStringOrDefault(config->localization_code, current));
  } else if (!config->text.empty()) {
    SetLabelText(target, config->text);
  } else if (!defaultLocalizationCode.empty()) {
    SetLabelText(target, GetLocalizedStringOrDefault(defaultLocalizationCode, current));
  }
  ApplyTextStyle(target, outline, config);
}

void RiiCustomizationUtils::ApplyTextStyle(engine::TextLabel* target, engine::Outline* outline,
                                           const std::optional<RCRiiTextConfigDTO>& config) {
  if (!target || !config) return;
  if (config->font_size) target->SetFontSize(*config->font_size);
  if (config->font_color) target->SetColor(*config->font_color);
  engine::TextAnchor anchor;
  // The anchor is read only after a successful parse; an unknown name leaves the label's alignment
  // alone.
  if (!config->align.empty() && TryParseAlignment(config->align, anchor)) target->SetAlignment(anchor);
  if (config->max_lines) {
    target->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    target->SetVerticalOverflow(engine::VerticalWrapMode::Truncate);
  }
  if (!config->font.empty()) {
    // A path the store refuses is logged by the store; a missing font changes nothing.
    if (auto font = engine::Resources::Load<engine::Font>(config->font)) target->SetFont(std::move(font));
  }
  if (outline) {
    if (config->border) outline->SetEffectColor(*config->border);
    // The offset runs right and down by the same amount: a size of 2 gives (2, -2). ExportText
    // reads the size back from the absolute x.
    if (config->border_size) outline->SetEffectDistance({*config->border_size, -*config->border_size});
  }
}

std::string RiiCustomizationUtils::GetLocalizedStringOrDefault(const std::string& code, const std::string& defaultText) {
  if (code.empty()) return defaultText;
  std::string text = Localized(code);
  // A result equal to the code counts as "no translation", so raw codes do not reach the screen
  // through this path.
  return (!text.empty() && text != code) ? text : defaultText;
}

// An entry for the reward's own type goes before the record's general pattern, and in both a
// translation goes before the literal pattern. The result is empty when nothing is set.
std::string RiiCustomizationUtils::GetRewardTextPattern(const RCRiiRewardItemDTO* reward, const RCRiiTextConfigDTO* textConfig) {
  if (!reward || !textConfig) return std::string();
  if (textConfig->patterns) {
    for (const auto& entry : *textConfig->patterns) {
      if (entry.type != reward->RewardType()) continue;
      std::string candidate = GetLocalizedStringOrDefault(entry.localization_code, entry.text_pattern);
      if (!candidate.empty()) return candidate;
      // Only the first entry of the type counts. If it yields nothing, later entries of that type
      // are not tried and the general pattern below is used.
      break;
    }
  }
  return GetLocalizedStringOrDefault(textConfig->localization_code, textConfig->text_pattern);
}

std::string RiiCustomizationUtils::FormatRewardText(const RCRiiRewardItemDTO* reward, const RCRiiTextConfigDTO* textConfig,
                                                    const RCRiiTextConfigDTO* defaultTextConfig) {
  std::string pattern = GetRewardTextPattern(reward, textConfig);
  // The default record is consulted only when the first gives no pattern at all; the two are not
  // merged. If both are empty, the reward's own localized text or its amount is shown.
  if (pattern.empty()) pattern = GetRewardTextPattern(reward, defaultTextConfig);
  return FormatRewardText(reward, pattern);
}

std::string RiiCustomizationUtils::FormatRewardText(const RCRiiRewardItemDTO* reward, const RCRiiTextConfigDTO* textConfig) {
  return FormatRewardText(reward, GetRewardTextPattern(reward, textConfig));
}

std::string RiiCustomizationUtils::FormatRewardText(const RCRiiRewardItemDTO* reward, const std::string& textPattern) {
  if (!reward) return std::string();
  std::string amount = std::to_string(reward->amount);
  std::string seconds, minutes, hours;
  // Each string is the whole duration in its unit, not a part of a clock reading: 7200 gives 7200
  // seconds, 120 minutes and 2 hours. With zero or less all three stay empty, and their
  // placeholders vanish from the text.
  if (reward->duration > 0) {
    seconds = std::to_string(reward->duration);
    minutes = std::to_string(reward->duration / 60);
    hours = std::to_string(reward->duration / 3600);
  }
  std::string localized;
  if (!reward->localization_code.empty()) localized = ApplyPatternLocalizations(Localized(reward->localization_code));
  if (textPattern.empty()) return localized.empty() ? amount : localized;
  std::string text = ApplyPatternLocalizations(textPattern);
  text = ApplyRewardPlaceholders(std::move(text), amount, localized, seconds, minutes, hours);
  // The second pass handles markers that the first one brought in. If "coins" translates to
  // "{amount} {$unit}", the pattern "{$coins}" becomes that text, then "5 {$unit}" for an amount
  // of 5, and only now is "unit" looked up.
  return ApplyPatternLocalizations(text);
}

// The replacements run in sequence, so order matters: the durations follow the localized text, and
// a "{duration_m}" inside that text is therefore filled too.
std::string RiiCustomizationUtils::ApplyRewardPlaceholders(std::string text, const std::string& amount,
                                                           const std::string& localized, const std::string& seconds,
                                                           const std::string& minutes, const std::string& hours) {
  ReplaceAll(text, "{amount}", amount);
  ReplaceAll(text, "{localization}", localized);
  ReplaceAll(text, "{duration}", seconds);
  ReplaceAll(text, "{duration_s}", seconds);
  ReplaceAll(text, "{duration_m}", minutes);
  ReplaceAll(text, "{duration_h}", hours);
  return text;
}

// Makes one pass from left to right and does not rescan what it inserts. With no translation for
// "coins", "Get {$coins}!" becomes "Get coins!".
std::string RiiCustomizationUtils::ApplyPatternLocalizations(const std::string& text) {
  if (text.empty()) return text;
  // The markers "{$key}": a key of one or more characters other than '}'.
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t open = text.find("{$", i);
    if (open == std::string::npos) break;
    std::size_t close = text.find('}', open + 2);
    if (close == std::string::npos) break;
    if (close == open + 2) {  // "{$}" holds no key
      out.append(text, i, close + 1 - i);
      i = close + 1;
      continue;
    }
    out.append(text, i, open - i);
    std::string key = text.substr(open + 2, close - open - 2);
    out += GetLocalizedStringOrDefault(key, key);
    i = close + 1;
    // The limit is 4096 bytes. A UTF-8 character takes at most four, so a longer text already
    // holds more characters than a label accepts.
    if (out.size() > kMaxLabelCharacters * 4) break;  // a text growing through its markers stops here
  }
  // Copies the rest unchanged: the tail after the last marker, an unclosed "{$", or whatever was
  // not scanned when the size limit ended the loop.
  if (i < text.size()) out.append(text, i, std::string::npos);
  return out;
}

// The output is overwritten even on failure, so callers must check the result before using it.
bool RiiCustomizationUtils::TryParseAlignment(const std::string& value, engine::TextAnchor& alignment) {
  alignment = engine::TextAnchor::MiddleCenter;
  if (value.empty()) return false;
  for (const auto& e : engine::EnumTraits<engine::TextAnchor>::Names()) {
    std::string_view name = e.name;
    // Equal lengths keep the index below in range for both strings and stop "Middle" from matching
    // "MiddleCenter".
    if (name.size() != value.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      // The casts are needed because tolower is undefined for negative char values, which
      // non-ASCII bytes can be.
      same = std::tolower(static_cast<unsigned char>(name[k])) == std::tolower(static_cast<unsigned char>(value[k]));
    }
    if (same) {
      alignment = static_cast<engine::TextAnchor>(e.value);
      return true;
    }
  }
  return false;
}

void RiiCustomizationUtils::SetLabelText(engine::TextLabel* target, const std::string& text) {
  if (!target) return;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. The cut thus falls just
    // before the 1025th character starts and never splits one; a text of exactly 1024 characters
    // passes whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == kMaxLabelCharacters) {
      target->SetText(text.substr(0, i));
      return;
    }
    ++chars;
  }
  target->SetText(text);
}

RCRiiTransformConfigDTO RiiCustomizationUtils::ExportTransform(const engine::RectTransform& rect) {
  // Initialized by position, so this order must follow the record's declaration: size, position,
  // lower anchor, upper anchor, pivot.
  return {rect.SizeDelta(), rect.AnchoredPosition(), rect.AnchorMin(), rect.AnchorMax(), rect.Pivot()};
}

std::string RiiCustomizationUtils::ExportImage(const engine::Image* image) {
  return RiiEditorAssetPathUtils::ExportResourcesPath(image ? image->GetSprite().get() : nullptr);
}

std::optional<RCRiiBackgroundConfigDTO> RiiCustomizationUtils::ExportBackground(const engine::GameObject& owner) {
  auto* image = owner.GetComponent<engine::Image>();
  auto* outline = owner.GetComponent<engine::Outline>();
  // One of the two is enough for a record; the colour of the missing one stays unset.
  if (!image && !outline) return std::nullopt;
  RCRiiBackgroundConfigDTO b;
  b.image = ExportImage(image);
  if (image) b.color = image->GetColor();
  if (outline) b.border = outline->EffectColor();
  return b;
}

RCRiiTextConfigDTO RiiCustomizationUtils::ExportText(const engine::TextLabel& text, const engine::Outline* outline,
                                                     bool includeText, const std::string& localizationCode) {
  RCRiiTextConfigDTO t;
  t.font_size = text.FontSize();
  t.font_color = text.GetColor();
  for (const auto& e : engine::EnumTraits<engine::TextAnchor>::Names()) {
    if (e.value == static_cast<int>(text.Alignment())) t.align = e.name;
  }
  t.font = RiiEditorAssetPathUtils::ExportResourcesPath(text.GetFont().get());
  t.localization_code = localizationCode;
  if (includeText) t.text = text.GetText();
  // An outline passed by the caller wins over one on the label's own object.
  const engine::Outline* o = outline ? outline : text.GetComponent<engine::Outline>();
  if (o) {
    t.border = o->EffectColor();
    t.border_size = std::fabs(o->EffectDistance().x);
  }
  return t;
}
