/*
 * Forwards each call to the sorting layers of whichever world is current at that moment, so an id
 * or order obtained under one world need not hold in another.
 */
#include "engine/render/sorting_layer.hpp"

#include "engine/core/world.hpp"
#include "engine/render/sorting_layers.hpp"

namespace engine {

int SortingLayer::NameToID(const std::string& name) { return SortingLayers::Of(World::Current()).NameToId(name); }
std::string SortingLayer::IDToName(int id) { return SortingLayers::Of(World::Current()).IdToName(id); }
bool SortingLayer::IsValid(int id) { return SortingLayers::Of(World::Current()).IsValid(id); }
int SortingLayer::GetLayerValueFromID(int id) { return SortingLayers::Of(World::Current()).DrawOrder(id); }

}  // namespace engine
