/*
 * Passes the two state colours to the field visitor after the base row's own fields, which this
 * override would otherwise leave out.
 */
#include "framework/ui/pagination/example/page_icons_controller.hpp"

#include "engine/core/field_visitor.hpp"

namespace UI::Pagination::Example {

void PageIconsController::VisitFields(engine::FieldVisitor& v) {
  PageIconsControllerBase::VisitFields(v);
  v.Field("_activeColor", _activeColor);
  v.Field("_nonActiveColor", _nonActiveColor);
}

}  // namespace UI::Pagination::Example
