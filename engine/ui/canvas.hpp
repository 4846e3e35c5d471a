#pragma once
// The root of a UI tree drawn on top of the world, in screen space. Canvases are drawn in the order of
// their sorting order (higher on top). Its object's RectTransform spans the screen.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class Canvas final : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  void VisitFields(FieldVisitor& v) override { v.Field("sortingOrder", sortingOrder_); }

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine
