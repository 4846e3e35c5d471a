#pragma once
// Splits a number of elements into pages of a fixed size and drives the page arrows and the row of
// page icons on the same object. The current page starts at 0; stepping past either end does nothing.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace UI::Pagination {

class PageArrowsControllerBase;
class PageIconsControllerBase;

class Pagination : public engine::Component {
 public:
  // Stores the three; a page count below 1 per page becomes 1 when the pages are worked out.
  void Init(int itemsOnPage, int elementsAmount, std::function<void()> onPageChanged);
  // The last page index from the counts, then the icon row and the arrows.
  void InitialisePages();
  void SetNextPage();
  void SetPreviousPage();
  // The page of element `index`.
  int GetPage(int index) const;

  int MaxPageIndex() const { return m_maxPageIndex; }
  void SetMaxPageIndex(int value) { m_maxPageIndex = value; }
  int CurrentPage() const { return _currentPage; }
  // Moves the icon row's selection to the page; neither the callback nor the arrows hear of it.
  void SetCurrentPage(int page);

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<PageIconsControllerBase> _pageIconsController;
  engine::Handle<PageArrowsControllerBase> _pageArrowsControllerBase;
  std::function<void()> _onPageChanged;
  int _itemsOnPage = 1;
  int _elementsAmount = 0;
  int _currentPage = 0;

 private:
  void StepTo(int page);
  int m_maxPageIndex = 0;
};

}  // namespace UI::Pagination
