#pragma once
// Small operations on key-value maps: add-or-replace, conditional add and remove, reads with a
// default, a locked get-or-add, value tests and typed reads from maps of text to any value. "Map" is
// any map with find/emplace/erase (std::map, std::unordered_map); a map or an argument that may be
// missing is passed by pointer. Static and stateless, except for the lock table of GetOrAddThreadSafe.

#include <any>
#include <concepts>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quelvar::Core::Ui {

class DictionaryExtensions {
 public:
  // Replaces the key's value, or adds the pair.
  template <class K, class V, class... R>
  static void AddOrUpdate(std::unordered_map<K, V, R...>& map, const std::type_identity_t<K>& key, std::type_identity_t<V> value) {
    map.insert_or_assign(key, std::move(value));
  }

  // Present: updateValueFactory(key, old value) replaces the old value; absent: addValueFactory(key)
  // is added. Returns the new value.
  template <class K, class V, class... R>
  static V AddOrUpdate(std::unordered_map<K, V, R...>& map, const std::type_identity_t<K>& key,
                       const std::type_identity_t<std::function<V(const K&)>>& addValueFactory,
                       const std::type_identity_t<std::function<V(const K&, const V&)>>& updateValueFactory) {
    auto it = map.find(key);
    if (it != map.end()) {
      V next = updateValueFactory(key, it->second);
      it->second = next;
      return next;
    }
    V next = addValueFactory(key);
    map.emplace(key, next);
    return next;
  }

  // Adds every pair of `collection` whose key `source` lacks; present keys keep their values.
  // Throws std::invalid_argument("Collection is null") when `collection` is missing.
  template <class K, class V, class... R>
  static void AddRange(std::unordered_map<K, V, R...>& source, const std::unordered_map<K, V, R...>* collection) {
    if (collection == nullptr) throw std::invalid_argument("Collection is null");
    for (const auto& [key, value] : *collection) source.try_emplace(key, value);
  }

  // True when the key is present and some element of `values` equals its value.
  template <class Map, class K, class V>
  static bool ContainsKeyWithValue(const Map* self, const K* key, const std::vector<V>* values) {
    if (self == nullptr || values == nullptr || values->empty() || key == nullptr) return false;
    auto it = self->find(*key);
    if (it == self->end()) return false;
    for (const V& v : *values) {
      if (v == it->second) return true;
    }
    return false;
  }

  // The present value, or factory(key) stored and returned; the factory runs inside a lock that is
  // per map object (re-entrant, so the factory may use the same map through this operation).
  template <class Map, class K, class F>
  static typename Map::mapped_type GetOrAddThreadSafe(Map& self, const K& key, F&& factory) {
    std::lock_guard lock(LockFor(&self));
    auto it = self.find(key);
    if (it != self.end()) return it->second;
    typename Map::mapped_type value = std::forward<F>(factory)(key);
    self.insert_or_assign(key, value);
    return value;
  }

  template <class Map, class K>
  static typename Map::mapped_type GetOrDefault(const Map& values, const K& key, typename Map::mapped_type defaultValue) {
    auto it = values.find(key);
    return it != values.end() ? it->second : std::move(defaultValue);
  }

  template <class Map, class K>
  static typename Map::mapped_type GetValueOrDefault(const Map& self, const K& key, typename Map::mapped_type ifNotFound) {
    return GetOrDefault(self, key, std::move(ifNotFound));
  }

  // False when the map is missing or already holds the key.
  template <class Map, class K, class V>
  static bool TryAdd(Map* dictionary, const K& key, V&& value) {
    if (dictionary == nullptr) return false;
    return dictionary->try_emplace(key, std::forward<V>(value)).second;
  }

  // The key's value when present and of type T; empty otherwise (also for a value of another type).
  template <class T, class Map>
  static std::optional<T> TryGet(const Map& values, const std::string& key) {
    static_assert(std::is_same_v<typename Map::mapped_type, std::any>);
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    return std::nullopt;
  }

  // The key's value, or an empty value.
  template <class Map>
  static std::any TryGet(const Map& values, const std::string& key) {
    static_assert(std::is_same_v<typename Map::mapped_type, std::any>);
    auto it = values.find(key);
    return it != values.end() ? it->second : std::any();
  }

  // Removes the pair when the key is present with an equal value.
  template <class Map, class K, class V>
    requires std::equality_comparable_with<typename Map::mapped_type, V>
  static bool TryRemove(Map& source, const K& key, const V& value) {
    auto it = source.find(key);
    if (it == source.end() || !(it->second == value)) return false;
    source.erase(it);
    return true;
  }

  // Present: hands out the value through `value`, removes the key, true. Absent: the default, false.
  template <class K, class V, class... R>
  static bool TryRemove(std::unordered_map<K, V, R...>& map, const std::type_identity_t<K>& key, V* value) {
    auto it = map.find(key);
    if (it == map.end()) {
      if (value != nullptr) *value = V{};
      return false;
    }
    if (value != nullptr) *value = std::move(it->second);
    map.erase(it);
    return true;
  }

 private:
  // One re-entrant lock per map address, kept for the process (a freed map's address reuses it).
  static std::recursive_mutex& LockFor(const void* map);
};

}  // namespace Quelvar::Core::Ui
