#pragma once
// Unit names for the text helpers in the device's system language: the five byte-size units and the
// four time units (full names begin with a blank). Static, stateless.

#include <array>
#include <string>

#include "engine/core/system_language.hpp"

namespace Quelvar::Core::Ui {

class StringUtilsTranslate {
 public:
  // Bytes, kilobytes, megabytes, gigabytes, terabytes, for the current system language.
  static std::array<std::string, 5> GetSizeTranslate();
  // Days, hours, minutes, seconds, for the current system language.
  static std::array<std::string, 4> GetTimeTranslate(bool isFull);

  // The same tables for a given language.
  static std::array<std::string, 5> GetSizeTranslate(engine::SystemLanguage language);
  static std::array<std::string, 4> GetTimeTranslate(engine::SystemLanguage language, bool isFull);

  // The current system language; English when no world runs.
  static engine::SystemLanguage CurrentLanguage();
};

}  // namespace Quelvar::Core::Ui
