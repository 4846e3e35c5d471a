#pragma once
// List helpers of the game: in-place shuffle, the least element by a key, and a random subset.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Tools {

class ListExtensions {
 public:
  // The generator every shuffle shares: made once, seeded from the time. Tests may reseed it.
  static engine::Random& Rng();

  // Fisher-Yates from the back: n - 1 draws for n elements, none for 0 or 1.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      int k = Rng().Range(0, n);
      --n;
      std::swap(list[k], list[n]);
    }
  }

  // The element with the least key; the first of equal keys wins. A missing source or selector and
  // an empty source are logged as errors and give the element type's default value.
  template <class T, class Key, class Compare = std::less<Key>>
  static T MinBy(const std::vector<T>* source, const std::function<Key(const T&)>& selector,
                 Compare comparer = Compare()) {
    if (!source) {
      engine::Log::Error("source");
      return T{};
    }
    if (!selector) {
      engine::Log::Error("selector");
      return T{};
    }
    if (source->empty()) {
      engine::Log::Error("Sequence contains no elements");
      return T{};
    }
    std::size_t best = 0;
    Key bestKey = selector((*source)[0]);
    for (std::size_t i = 1; i < source->size(); ++i) {
      Key key = selector((*source)[i]);
      if (comparer(key, bestKey)) {
        best = i;
        bestKey = std::move(key);
      }
    }
    return (*source)[best];
  }
  template <class T, class Key, class Compare = std::less<Key>>
  static T MinBy(const std::vector<T>& source, const std::function<Key(const T&)>& selector,
                 Compare comparer = Compare()) {
    return MinBy<T, Key, Compare>(&source, selector, comparer);
  }

  // A new list of elementsCount elements (all when fewer), ordered by a fresh random key each.
  template <class T>
  static std::vector<T> GetRandomElements(const std::vector<T>& list, int elementsCount) {
    std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
    keyed.reserve(list.size());
    std::random_device device;
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::uint64_t key = (static_cast<std::uint64_t>(device()) << 32) ^ device();
      keyed.emplace_back(key, i);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<T> out;
    std::size_t count = std::min<std::size_t>(keyed.size(), static_cast<std::size_t>(std::max(0, elementsCount)));
    for (std::size_t i = 0; i < count; ++i) out.push_back(list[keyed[i].second]);
    return out;
  }
};

}  // namespace Tools
