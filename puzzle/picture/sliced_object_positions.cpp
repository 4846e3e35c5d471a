/*
 * Searches the position entries in list order, from a part to its entry or from a complete
 * position back to its part.
 */
#include "puzzle/picture/sliced_object_positions.hpp"

#include "puzzle/picture/sliced_object_root.hpp"

namespace GameModes::Sliced::Core {

const PartsPositionData* SlicedObjectPositions::GetPositionData(const ItemView* itemView) const {
  for (const PartsPositionData& data : _itemViews) {
    // The null test keeps an entry with an empty handle from matching a null argument.
    if (data.ItemView.Raw() == itemView && itemView) return &data;
  }
  return nullptr;
}

ItemView* SlicedObjectPositions::GetPositionData(engine::Vector3 endPosition) const {
  for (const PartsPositionData& data : _itemViews) {
    if (data.CompletePosition == endPosition) return data.ItemView.Get();
  }
  return nullptr;
}

engine::Transform* SlicedObjectPositions::GameRoot() const {
  auto* root = GetComponent<SlicedObjectRoot>();
  return root ? root->GameRoot() : nullptr;
}

}  // namespace GameModes::Sliced::Core
