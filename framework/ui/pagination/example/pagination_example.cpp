/*
 * Starts a pagination from its own counts and logs the current page each time a step reports a
 * change.
 */
#include "framework/ui/pagination/example/pagination_example.hpp"

#include <string>

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"

namespace UI::Pagination::Example {

void PaginationExample::VisitFields(engine::FieldVisitor& v) {
  v.Field("_pagination", _pagination);
  v.Field("_itemsOnPage", _itemsOnPage);
  v.Field("_elementsAmount", _elementsAmount);
}

void PaginationExample::Start() {
  if (!_pagination) return;
  engine::Handle<PaginationExample> self(this);
  _pagination->Init(_itemsOnPage, _elementsAmount, [self] {
    if (self) self->UpdateElements();
  });
  // Must follow Init, which only stores the counts; the last page is worked out here. With 31
  // elements, 6 to a page, its index is 5.
  _pagination->InitialisePages();
}

void PaginationExample::UpdateElements() {
  if (_pagination) engine::Log::Info("current page is" + std::to_string(_pagination->CurrentPage()));
}

}  // namespace UI::Pagination::Example
