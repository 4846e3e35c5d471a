#pragma once
// The nine anchors of a box, numbered 0..8 row by row from the upper left: where a layout group puts
// its children and where a label puts its text.

#include "engine/core/field_visitor.hpp"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumTraits<TextAnchor> {
  static EnumNames Names() {
    return {{0, "UpperLeft"},   {1, "UpperCenter"},  {2, "UpperRight"},  {3, "MiddleLeft"}, {4, "MiddleCenter"},
            {5, "MiddleRight"}, {6, "LowerLeft"},    {7, "LowerCenter"}, {8, "LowerRight"}};
  }
};

}  // namespace engine
