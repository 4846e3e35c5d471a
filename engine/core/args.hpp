#pragma once
// A dynamic argument list (the "object array" that the call-event bus passes): values of any type,
// which a handler reads with a checked cast.

#include <any>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Args {
 public:
  Args() = default;
  template <class... T>
  static Args Of(T&&... values) {
    Args a;
    (a.Add(std::forward<T>(values)), ...);
    return a;
  }

  template <class T>
  void Add(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
      values_.emplace_back(std::string(value));
    } else {
      values_.emplace_back(std::forward<T>(value));
    }
  }

  std::size_t Size() const { return values_.size(); }
  bool Empty() const { return values_.empty(); }
  const std::any& At(std::size_t i) const { return values_.at(i); }

  // The value at i when it is of type T, else nullptr (also when i is out of range).
  template <class T>
  const T* TryGet(std::size_t i) const {
    if (i >= values_.size()) return nullptr;
    return std::any_cast<T>(&values_[i]);
  }
  template <class T>
  bool Is(std::size_t i) const {
    return TryGet<T>(i) != nullptr;
  }

 private:
  std::vector<std::any> values_;
};

}  // namespace engine
