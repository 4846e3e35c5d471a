/*
 * Builds one icon per page under the root and marks the current one. Init rebuilds the whole row
 * from the pagination's last index, then UpdatePages, also called by the pagination on later page
 * changes, gives each icon its state and the data the derived class supplies for it.
 */
#include "framework/ui/pagination/page_icons_controller_base.hpp"

#include "engine/assets/instantiate.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "framework/ui/pagination/pagination.hpp"
#include "framework/util/transform_extensions.hpp"

namespace UI::Pagination {

void PageIconsControllerBase::VisitFields(engine::FieldVisitor& v) {
  v.Field("_pageIconPrefab", _pageIconPrefab);
  v.Field("_root", _root);
  v.Field("_showPageIconIfSinglePage", _showPageIconIfSinglePage);
}

void PageIconsControllerBase::Awake() { _pagination = GetComponent<Pagination>(); }

void PageIconsControllerBase::Init() {
  // Looked up again so that a pagination which initialises the row before this Awake still gets
  // its icons.
  if (!_pagination) _pagination = GetComponent<Pagination>();
  if (_root) Quelvar::Core::Extensions::TransformExtensions::Clear(_root->GetTransform());
  PageIcons.clear();
  Pagination* pagination = _pagination.Get();
  if (!pagination) return;
  // Tested after the clearing, so a row that shrinks to one page ends up empty.
  if (!_showPageIconIfSinglePage && pagination->MaxPageIndex() == 0) return;
  // The bound is an index, not a count: a last index of 5 makes six icons.
  for (int index = 0; index <= pagination->MaxPageIndex(); ++index) {
    PageIconBase* icon = CreatePagePrefab();
    if (!icon) break;
    icon->Init(index);
    PageIcons.emplace_back(icon);
  }
  UpdatePages(pagination->CurrentPage());
}

void PageIconsControllerBase::UpdatePages(int currentPage) {
  // The loop walks a copy because it calls virtual methods, and one that rebuilds PageIcons would
  // invalidate the iteration.
  const auto icons = PageIcons;
  for (const auto& handle : icons) {
    PageIconBase* icon = handle.Get();
    if (!icon) continue;
    const bool selected = icon->PageIndex() == currentPage;
    icon->SetSelected(selected, GetDataToUpdatePages(selected));
  }
}

PageIconBase* PageIconsControllerBase::CreatePagePrefab() {
  PageIconBase* original = _pageIconPrefab.Get();
  if (!original || !_root) return nullptr;
  PageIconBase* icon = engine::Instantiate(*original, &_root->GetTransform());
  // The copy is switched on explicitly, so the template itself may stay inactive.
  if (icon) icon->GetGameObject().SetActive(true);
  return icon;
}

}  // namespace UI::Pagination
