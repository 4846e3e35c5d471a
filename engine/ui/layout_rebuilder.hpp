#pragma once
// Rebuilds UI layouts: for a layout root, each axis in turn (widths first, then heights), the sizes
// that every element reports are worked out children first, then the content size fitters and layout
// groups apply them parents first. A pass that changed sizes is repeated (a fitter above a group that
// does not control its children reads their sizes of the pass before), at most 4 passes in all; a
// layout still changing then (fitters sizing each other in a cycle) keeps its last pass and is logged
// as an error naming its root. Marked layouts are rebuilt once per frame before drawing (by the UI
// system); RebuildImmediate does it now. Stateless; main thread.

#include <vector>

#include "engine/core/handle.hpp"

namespace engine {

class RectTransform;
class LayoutSizeSource;

class LayoutRebuilder {
 public:
  // Rebuilds the layout that `rect` belongs to (its root: the topmost ancestor reached through parents
  // that carry layout groups), so that sizes and places are right when this returns.
  static void RebuildImmediate(RectTransform& rect);
  // The root of the layout `rect` belongs to.
  static RectTransform& LayoutRootOf(RectTransform& rect);
  // Rebuilds each live root once (roots inside another root's tree are covered by it).
  static void RebuildRoots(const std::vector<Handle<RectTransform>>& roots);

  // What an element reports to the layout on an axis (0 width, 1 height): over the enabled size
  // sources on its object, the value of the highest priority that gives one (the largest among equal
  // priorities), else 0; the preferred size is at least the minimum.
  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  // All three at once (one look at the object's components).
  static Sizes SizesOf(const RectTransform& rect, int axis);
  static float MinSize(const RectTransform& rect, int axis);
  static float PreferredSize(const RectTransform& rect, int axis);
  static float FlexibleSize(const RectTransform& rect, int axis);

  // The rebuild's bookkeeping: the size sources of `rect`'s object for rebuild `serial`, so that the
  // sizes it reports are not looked up again and again within one rebuild.
  static void RememberSources(RectTransform& rect, unsigned serial, const std::vector<LayoutSizeSource*>& sources);
};

}  // namespace engine
