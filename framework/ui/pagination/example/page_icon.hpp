#pragma once
// The example's page icon: an image that fades to the colour its row gives for its state.

#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"
#include "framework/ui/pagination/page_icon_base.hpp"

namespace UI::Pagination::Example {

class PageIcon : public PageIconBase {
 public:
  static constexpr float kColorTime = 0.2f;
  // `data` holds an engine::Color; anything else leaves the icon as it is.
  void SetSelected(bool selected, const std::any& data) override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::Image> _icon;
};

}  // namespace UI::Pagination::Example
