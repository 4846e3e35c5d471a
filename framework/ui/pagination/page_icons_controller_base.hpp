#pragma once
// The row of page icons of a pagination: one copy of the icon template per page under the root,
// the current page's icon selected. A single page shows no icon unless asked to.

#include <any>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/ui/pagination/page_icon_base.hpp"

namespace UI::Pagination {

class Pagination;

class PageIconsControllerBase : public engine::Component {
 public:
  // Destroys the icons and makes one per page (none for a single page without the switch).
  virtual void Init();
  virtual void UpdatePages(int currentPage);
  virtual PageIconBase* CreatePagePrefab();
  virtual std::any GetDataToUpdatePages(bool selected) = 0;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<PageIconBase> _pageIconPrefab;
  engine::Handle<engine::RectTransform> _root;
  bool _showPageIconIfSinglePage = false;
  std::vector<engine::Handle<PageIconBase>> PageIcons;

 protected:
  void Awake() override;
  engine::Handle<Pagination> _pagination;
};

}  // namespace UI::Pagination
