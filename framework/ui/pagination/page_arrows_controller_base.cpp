/*
 * Steps the pagination found on the same object and keeps the two arrows in line with its
 * position. A click moves the page and then recomputes both arrows, while the pagination itself
 * asks for a check once its pages are set up. Until Awake has found the pagination, steps and
 * checks do nothing.
 */
#include "framework/ui/pagination/page_arrows_controller_base.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "framework/ui/pagination/pagination.hpp"

namespace UI::Pagination {

namespace {
void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
  if (button) button->GetGameObject().SetActive(shown);
}
}  // namespace

void PageArrowsControllerBase::VisitFields(engine::FieldVisitor& v) {
  v.Field("_prevButton", _prevButton);
  v.Field("_nextButton", _nextButton);
}

void PageArrowsControllerBase::Awake() { Pagination = GetComponent<UI::Pagination::Pagination>(); }

void PageArrowsControllerBase::Start() {
  engine::Handle<PageArrowsControllerBase> self(this);
  if (_prevButton) _prevButton->OnClick().AddListener([self] {
      if (self) self->SelectPreviousPage();
    });
  if (_nextButton) _nextButton->OnClick().AddListener([self] {
      if (self) self->SelectNextPage();
    });
}

// The buttons are held only by handle and may outlive this component, so their listeners are
// dropped here.
void PageArrowsControllerBase::OnDestroy() {
  if (_prevButton) _prevButton->OnClick().RemoveAllListeners();
  if (_nextButton) _nextButton->OnClick().RemoveAllListeners();
}

// With a last index of 5, page 0 shows only next, page 3 shows both and page 5 only previous; a
// last index of 0 hides both.
void PageArrowsControllerBase::CheckPageButtons() {
  UI::Pagination::Pagination* pagination = Pagination.Get();
  if (!pagination) return;
  if (pagination->MaxPageIndex() == 0) {
    SetShown(_prevButton, false);
    SetShown(_nextButton, false);
  } else if (pagination->CurrentPage() == 0) {
    SetShown(_prevButton, false);
    SetShown(_nextButton, true);
  } else {
    SetShown(_prevButton, true);
    SetShown(_nextButton, pagination->CurrentPage() != pagination->MaxPageIndex());
  }
}

void PageArrowsControllerBase::SelectPreviousPage() {
  if (!Pagination) return;
  Pagination->SetPreviousPage();
  // The pagination does not refresh the arrows when it steps, so they are checked here in case the
  // first page was reached.
  CheckPageButtons();
}

void PageArrowsControllerBase::SelectNextPage() {
  if (!Pagination) return;
  Pagination->SetNextPage();
  CheckPageButtons();
}

}  // namespace UI::Pagination
