#pragma once
// Which of the engine's pools backs a CustomPool.

#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core::Pool {

enum class PoolType { Stack = 0, LinkedList = 1 };

}  // namespace Quelvar::Core::Pool

template <>
struct engine::EnumTraits<Quelvar::Core::Pool::PoolType> {
  static engine::EnumNames Names() { return {{0, "Stack"}, {1, "LinkedList"}}; }
};
