#pragma once
// A pool of reusable items (usually scene objects): Get takes an idle item or creates one; Release
// gives it back, and beyond the maximum size the item is destroyed instead. With the collection check
// on, releasing an item that is already in the pool is caught and logged (the second return is
// ignored). Main thread only.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"

namespace engine {

template <class T>
class ObjectPool {
 public:
  ObjectPool(std::function<T()> create, std::function<void(T&)> onGet = {}, std::function<void(T&)> onRelease = {},
             std::function<void(T&)> onDestroy = {}, bool collectionCheck = true, int defaultCapacity = 10,
             int maxSize = 10000)
      : create_(std::move(create)),
        onGet_(std::move(onGet)),
        onRelease_(std::move(onRelease)),
        onDestroy_(std::move(onDestroy)),
        collectionCheck_(collectionCheck),
        maxSize_(std::max(1, maxSize)) {
    idle_.reserve(static_cast<std::size_t>(std::max(0, defaultCapacity)));
  }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ~ObjectPool() { Clear(); }

  T Get() {
    T item{};
    if (idle_.empty()) {
      item = create_();
      ++countAll_;
    } else {
      item = idle_.back();
      idle_.pop_back();
    }
    if (onGet_) Guard("Exception in pool get callback", [&] { onGet_(item); });
    return item;
  }

  // False when the item was refused (already in the pool).
  bool Release(T item) {
    if (collectionCheck_ && std::find(idle_.begin(), idle_.end(), item) != idle_.end()) {
      Log::Error("Trying to release an object that has already been released to the pool.");
      return false;
    }
    if (onRelease_) Guard("Exception in pool release callback", [&] { onRelease_(item); });
    if (static_cast<int>(idle_.size()) < maxSize_) {
      idle_.push_back(item);
    } else {
      --countAll_;
      if (onDestroy_) Guard("Exception in pool destroy callback", [&] { onDestroy_(item); });
    }
    return true;
  }

  // Destroys every idle item.
  void Clear() {
    auto idle = std::move(idle_);
    idle_.clear();
    for (auto& item : idle) {
      if (onDestroy_) Guard("Exception in pool destroy callback", [&] { onDestroy_(item); });
    }
    countAll_ -= static_cast<int>(idle.size());
  }

  int CountAll() const { return countAll_; }
  int CountInactive() const { return static_cast<int>(idle_.size()); }
  int CountActive() const { return countAll_ - CountInactive(); }

 private:
  std::function<T()> create_;
  std::function<void(T&)> onGet_;
  std::function<void(T&)> onRelease_;
  std::function<void(T&)> onDestroy_;
  bool collectionCheck_;
  int maxSize_;
  int countAll_ = 0;
  std::vector<T> idle_;
};

}  // namespace engine
