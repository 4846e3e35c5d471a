#pragma once
// A saved position in a list of sounds that rotates through it: the JSON text of an integer in the
// preference store under its key. Reading gives 0 for a position at or past the end of the list it
// is read for, or below 0 (a broken save); a missing or unreadable value reads 0 with the data
// store's warning. Static helpers; main thread.

#include <cstddef>
#include <string>

#include "framework/save/data.hpp"

namespace Data::Sound {

class RotatingIndex {
 public:
  static int Read(const std::string& key, std::size_t listSize) {
    int value = Quelvar::Core::Ui::Data::Get<int>(key);
    return value < 0 || static_cast<std::size_t>(value) >= listSize ? 0 : value;
  }
  static void Write(const std::string& key, int value, std::size_t listSize) {
    Quelvar::Core::Ui::Data::Save(value < 0 || static_cast<std::size_t>(value) >= listSize ? 0 : value, key);
  }
  static void Advance(const std::string& key, std::size_t listSize) { Write(key, Read(key, listSize) + 1, listSize); }
};

}  // namespace Data::Sound
