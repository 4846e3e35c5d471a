#pragma once
// The worked example of the pagination: hands its counts to the pagination when it starts and logs
// the page after every step.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "framework/ui/pagination/pagination.hpp"

namespace UI::Pagination::Example {

class PaginationExample : public engine::Component {
 public:
  void UpdateElements();
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<UI::Pagination::Pagination> _pagination;
  int _itemsOnPage = 6;
  int _elementsAmount = 31;

 protected:
  void Start() override;
};

}  // namespace UI::Pagination::Example
