/*
 * Holds the current page and the last page index, and keeps the optional icon row and arrows
 * informed. Init stores the counts and the callback, then InitialisePages derives the last index
 * and sets up the row and arrows. Later steps go through StepTo.
 */
#include "framework/ui/pagination/pagination.hpp"

#include <algorithm>
#include <string>

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "framework/ui/pagination/page_arrows_controller_base.hpp"
#include "framework/ui/pagination/page_icons_controller_base.hpp"

namespace UI::Pagination {

void Pagination::VisitFields(engine::FieldVisitor& v) {
  v.Field("_pageIconsController", _pageIconsController);
  v.Field("_pageArrowsControllerBase", _pageArrowsControllerBase);
  v.Field("_itemsOnPage", _itemsOnPage);
  v.Field("_elementsAmount", _elementsAmount);
}

void Pagination::Init(int itemsOnPage, int elementsAmount, std::function<void()> onPageChanged) {
  _itemsOnPage = itemsOnPage;
  _elementsAmount = elementsAmount;
  _onPageChanged = std::move(onPageChanged);
}

void Pagination::InitialisePages() {
  if (_itemsOnPage < 1) {
    engine::Log::Error("Pagination on " + Name() + ": " + std::to_string(_itemsOnPage) +
                       " items on a page; one is used");
    _itemsOnPage = 1;
  }
  // An exact division would point one page too far: 12 elements by 6 give 2, lowered to 1, while
  // 13 keep 2. No elements give -1, raised to 0, so there is always one page.
  int last = _elementsAmount / _itemsOnPage;
  if (_elementsAmount % _itemsOnPage == 0) --last;
  m_maxPageIndex = std::max(0, last);
  // Icons and arrows both read MaxPageIndex, so they are told only once it is set.
  if (PageIconsControllerBase* icons = _pageIconsController.Get()) icons->Init();
  if (PageArrowsControllerBase* arrows = _pageArrowsControllerBase.Get()) arrows->CheckPageButtons();
}

void Pagination::SetNextPage() {
  if (_currentPage < m_maxPageIndex) StepTo(_currentPage + 1);
}

void Pagination::SetPreviousPage() {
  if (_currentPage > 0) StepTo(_currentPage - 1);
}

// The page is stored and the icons redrawn before the callback, so the callback reads the new
// page.
void Pagination::StepTo(int page) {
  _currentPage = page;
  if (PageIconsControllerBase* icons = _pageIconsController.Get()) icons->UpdatePages(_currentPage);
  if (_onPageChanged) _onPageChanged();
}

// Element 13 with 6 to a page is on page 2. The lower bound of 1 avoids a division by zero before
// InitialisePages has corrected the count.
int Pagination::GetPage(int index) const { return index / std::max(1, _itemsOnPage); }

// Unlike StepTo, this does not run the page callback.
void Pagination::SetCurrentPage(int page) {
  _currentPage = page;
  if (PageIconsControllerBase* icons = _pageIconsController.Get()) icons->UpdatePages(page);
}

}  // namespace UI::Pagination
