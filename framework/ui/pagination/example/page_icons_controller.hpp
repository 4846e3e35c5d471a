#pragma once
// The example's icon row: the current page's icon in the active colour, the others in the inactive.

#include "engine/core/math/color.hpp"
#include "framework/ui/pagination/page_icons_controller_base.hpp"

namespace UI::Pagination::Example {

class PageIconsController : public PageIconsControllerBase {
 public:
  std::any GetDataToUpdatePages(bool selected) override { return selected ? _activeColor : _nonActiveColor; }
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Color _activeColor{1, 1, 1, 1};
  engine::Color _nonActiveColor{1, 1, 1, 0.4f};
};

}  // namespace UI::Pagination::Example
