/*
 * Keeps a mask registered with its world's render system between enable and disable, and tests
 * draw positions against a range whose layers are stored as ids but serialised by name.
 */
#include "engine/render/sprite_mask.hpp"

#include <utility>

#include "engine/core/field_visitor.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"

namespace engine {

bool SpriteMask::Holds(int layerDrawOrder, int sortingOrder) const {
  if (!customRange_) return true;
  SortingLayers& layers = SortingLayers::Of(GetWorld());
  // Pairs compare by layer first, then by order. With back (0, 5) and front (1, 2), (0, 6) and (1,
  // 2) are held, while (0, 5) and (1, 3) are not.
  std::pair<int, int> key{layerDrawOrder, sortingOrder};
  std::pair<int, int> back{layers.DrawOrder(backLayerId_), backOrder_};
  std::pair<int, int> front{layers.DrawOrder(frontLayerId_), frontOrder_};
  return back < key && key <= front;
}

void SpriteMask::VisitFields(FieldVisitor& v) {
  SortingLayers& layers = SortingLayers::Of(World::Current());
  auto layerField = [&](const char* name, int& id) {
    std::string layer = layers.IdToName(id);
    // An id without a name is visited as "Default".
    if (layer.empty()) layer = "Default";
    v.Field(name, layer);
    if (v.GetMode() != FieldVisitor::Mode::Write) id = layers.NameToId(layer);
  };
  v.Field("sprite", sprite_);
  v.Field("alphaCutoff", alphaCutoff_);
  v.Field("isCustomRange", customRange_);
  layerField("frontSortingLayer", frontLayerId_);
  v.Field("frontSortingOrder", frontOrder_);
  layerField("backSortingLayer", backLayerId_);
  v.Field("backSortingOrder", backOrder_);
}

void SpriteMask::OnEnable() { RenderSystem::Of(GetWorld()).AddMask(this); }
void SpriteMask::OnDisable() { RenderSystem::Of(GetWorld()).RemoveMask(this); }

}  // namespace engine
