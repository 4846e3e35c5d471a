#pragma once
// Where every part of a picture waits and belongs (one entry per part). On the picture's root object.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/picture/parts_position_data.hpp"

namespace GameModes::Sliced::Core {

class SlicedObjectPositions : public engine::Component {
 public:
  // The first entry of the view; nullptr when it has none.
  const PartsPositionData* GetPositionData(const ItemView* itemView) const;
  // The view of the first entry whose complete position equals `endPosition` (within the vector
  // tolerance); nullptr when none.
  ItemView* GetPositionData(engine::Vector3 endPosition) const;
  // The game root of the SlicedObjectRoot on the same object.
  engine::Transform* GameRoot() const;

  const std::vector<PartsPositionData>& ItemViews() const { return _itemViews; }

  // Serialised: "_itemViews".
  void VisitFields(engine::FieldVisitor& v) override { v.Field("_itemViews", _itemViews); }

  std::vector<PartsPositionData> _itemViews;
};

}  // namespace GameModes::Sliced::Core
