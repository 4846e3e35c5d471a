#pragma once
// The previous and next buttons of a pagination on the same object: each steps a page, and each is
// shown only where there is a page to step to.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/selectables/button.hpp"

namespace UI::Pagination {

class Pagination;

class PageArrowsControllerBase : public engine::Component {
 public:
  virtual void CheckPageButtons();
  virtual void SelectPreviousPage();
  virtual void SelectNextPage();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::Button> _prevButton;
  engine::Handle<engine::Button> _nextButton;
  engine::Handle<UI::Pagination::Pagination> Pagination;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace UI::Pagination
