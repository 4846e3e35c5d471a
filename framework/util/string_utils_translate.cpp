/*
 * Unit names are looked up in two steps: the overloads without a language ask CurrentLanguage and
 * pass its answer to the overload of the same name that holds the tables. Nothing is cached, so a
 * changed system language shows at the next call, and the arrays are returned by value and belong
 * to the caller. Entries are found by position alone, so a new language must keep the order,
 * smallest unit first for sizes and largest first for times.
 */
#include "framework/util/string_utils_translate.hpp"

#include "engine/core/world.hpp"

namespace Quelvar::Core::Ui {

using engine::SystemLanguage;

// The pointer from TryCurrent is tested before App() is reached, so unit names can be asked for
// before a world exists.
engine::SystemLanguage StringUtilsTranslate::CurrentLanguage() {
  engine::World* world = engine::World::TryCurrent();
  return world != nullptr ? world->App().info.systemLanguage : SystemLanguage::English;
}

std::array<std::string, 5> StringUtilsTranslate::GetSizeTranslate() { return GetSizeTranslate(CurrentLanguage()); }

std::array<std::string, 4> StringUtilsTranslate::GetTimeTranslate(bool isFull) {
  return GetTimeTranslate(CurrentLanguage(), isFull);
}

std::array<std::string, 5> StringUtilsTranslate::GetSizeTranslate(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Belarusian:
    case SystemLanguage::Russian:
    case SystemLanguage::Ukrainian:
      // The terabyte name is Cyrillic Te followed by Cyrillic Ve, as the table has always had it.
      return {"Б", "КБ", "МБ", "ГБ", "ТВ"};
    case SystemLanguage::French: return {"B", "Ko", "Mo", "Go", "To"};
    default: return {"B", "KB", "MB", "GB", "TB"};
  }
}

std::array<std::string, 4> StringUtilsTranslate::GetTimeTranslate(SystemLanguage language, bool isFull) {
  switch (language) {
    case SystemLanguage::English:
      // The blank belongs to the name, so number and name join directly: 3 and " days" give "3
      // days".
      if (isFull) return {" days", " hours", " minutes", " seconds"};
      return {"D", "H", "M", "S"};
    case SystemLanguage::French:
      if (isFull) return {" jours", " heures", " minutes", " secondes"};
      return {"J", "H", "M", "S"};
    case SystemLanguage::German:
      if (isFull) return {" Tage", " Stunden", " Minuten", " Secunden"};
      return {"T", "S", "M", "S"};
    case SystemLanguage::Italian:
      if (isFull) return {" giorni", " hore", " minuti", " secondi"};
      return {"GG", "H", "M", "S"};
    case SystemLanguage::Portuguese:
      if (isFull) return {" dias", " horas", " minutos", " segundos"};
      return {"D", "H", "M", "S"};
    case SystemLanguage::Spanish:
      if (isFull) return {" días", " horas", " minutos", " segundos"};
      return {"D", "H", "M", "S"};
    case SystemLanguage::Russian:
      if (isFull) return {" дней", " часов", " минут", " секунд"};
      return {"Д", "Ч", "М", "С"};
    // One table serves both forms here and in the Korean and Chinese cases, so isFull changes
    // nothing and no blank precedes the name.
    case SystemLanguage::Japanese: return {"日", "時間", "分", "秒"};
    case SystemLanguage::Korean: return {"일", "시간", "분", "초"};
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return {"天", "小时", "分钟", "秒"};
    default: return {"D", "H", "M", "S"};
  }
}

}  // namespace Quelvar::Core::Ui
