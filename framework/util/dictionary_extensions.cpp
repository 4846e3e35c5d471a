/*
 * Finds or creates the mutex for a map address; each sits on the heap, so references survive a
 * rehash of the table.
 */
#include "framework/util/dictionary_extensions.hpp"

#include <memory>

namespace Quelvar::Core::Ui {

std::recursive_mutex& DictionaryExtensions::LockFor(const void* map) {
  static std::mutex tableMutex;
  static std::unordered_map<const void*, std::unique_ptr<std::recursive_mutex>> table;
  std::lock_guard lock(tableMutex);
  auto& slot = table[map];
  if (!slot) slot = std::make_unique<std::recursive_mutex>();
  return *slot;
}

}  // namespace Quelvar::Core::Ui
