/*
 * Fades the image to the colour it is handed; that colour already reflects the selected state, so
 * the flag goes unread.
 */
#include "framework/ui/pagination/example/page_icon.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace UI::Pagination::Example {

void PageIcon::VisitFields(engine::FieldVisitor& v) { v.Field("_icon", _icon); }

void PageIcon::SetSelected(bool /*selected*/, const std::any& data) {
  // The pointer form of any_cast yields null for another type instead of throwing.
  const auto* color = std::any_cast<engine::Color>(&data);
  if (!color || !_icon) return;
  engine::UiTweens::ColorTo(*_icon, *color, kColorTime);
}

}  // namespace UI::Pagination::Example
