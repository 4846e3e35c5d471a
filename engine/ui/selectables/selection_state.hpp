#pragma once
// The look states of a selectable, in the order it decides them: Disabled while it is not
// interactable, Pressed while a pointer that went down on it is held over it, Selected while it is
// the event system's selection, Highlighted while a pointer is over it, else Normal.

#include "engine/core/field_visitor.hpp"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

template <>
struct EnumTraits<SelectionState> {
  static EnumNames Names() {
    return {{0, "Normal"}, {1, "Highlighted"}, {2, "Pressed"}, {3, "Selected"}, {4, "Disabled"}};
  }
};

}  // namespace engine
