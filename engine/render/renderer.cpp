/*
 * Keeps a renderer's sorting layer as an id while files and callers may use its name, and ties its
 * registration with the render system to being enabled and disabled.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"

namespace engine {

std::string Renderer::SortingLayerName() const { return SortingLayers::Of(GetWorld()).IdToName(sortingLayerId_); }

void Renderer::SetSortingLayerName(const std::string& name) {
  sortingLayerId_ = SortingLayers::Of(GetWorld()).NameToId(name);
}

void Renderer::VisitFields(FieldVisitor& v) {
  // Files name the layer; the id is what runs. Writing leaves an unknown id as it is.
  SortingLayers& layers = SortingLayers::Of(World::Current());
  // Starting from the current name means a visitor that leaves the text alone maps back to the
  // same id. An id without a layer, say 7, is written as "Default" while the field stays 7.
  std::string layer = layers.IdToName(sortingLayerId_);
  if (layer.empty()) layer = "Default";
  v.Field("sortingLayer", layer);
  if (v.GetMode() != FieldVisitor::Mode::Write) sortingLayerId_ = layers.NameToId(layer);
  v.Field("sortingOrder", sortingOrder_);
  v.Field("maskInteraction", maskInteraction_);
}

void Renderer::OnEnable() { RenderSystem::Of(GetWorld()).AddRenderer(this); }
void Renderer::OnDisable() { RenderSystem::Of(GetWorld()).RemoveRenderer(this); }

}  // namespace engine
