#pragma once
// One icon of a pagination's page row: knows its page and shows whether it is the current one.

#include <any>

#include "engine/core/component.hpp"

namespace UI::Pagination {

class PageIconBase : public engine::Component {
 public:
  int PageIndex() const { return m_pageIndex; }
  // `data` is what the icon row gives for the state (a colour, in the example).
  virtual void SetSelected(bool selected, const std::any& data) = 0;
  virtual void Init(int index) { m_pageIndex = index; }

 private:
  int m_pageIndex = 0;
};

}  // namespace UI::Pagination
