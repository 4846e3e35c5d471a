#pragma once
// Random picks from arrays and lists (the current world's shared generator) and re-parenting with
// the local position and scale reset. Static and stateless.

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/core/random.hpp"

namespace engine {
class Transform;
}

namespace Quelvar::Core::Extensions {

class ExtensionsMethods {
 public:
  // The element at a uniform index in [0, size); an empty collection throws std::out_of_range.
  template <class T, std::size_t N>
  static const T& RandomFromArray(const T (&array)[N]) {
    return array[Pick(N)];
  }
  template <class T>
  static const T& RandomFromArray(const std::vector<T>& array) {
    return array[Pick(array.size())];
  }
  template <class T>
  static const T& RandomFromList(const std::vector<T>& list) {
    return list[Pick(list.size())];
  }

  // `parent` becomes the parent (world position kept while moving), then the local scale is (1, 1, 1)
  // and the local position (0, 0, 0); the local rotation stays as it was.
  static void SetParentAndSetDefault(engine::Transform& transform, engine::Transform* parent);

 private:
  static std::size_t Pick(std::size_t count) {
    if (count == 0) throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    return static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(count)));
  }
};

}  // namespace Quelvar::Core::Extensions
