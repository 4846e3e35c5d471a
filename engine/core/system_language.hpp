#pragma once
// The device's system language, as the platform names it.

#include <string_view>

namespace engine {

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
  Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
  Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
  ChineseTraditional, Hindi, Unknown
};

std::string_view SystemLanguageName(SystemLanguage language);
// The language of a name as SystemLanguageName writes it; Unknown when there is none.
SystemLanguage SystemLanguageFromName(std::string_view name);
// The language of a POSIX locale text such as "ru_RU.UTF-8" or "zh_TW"; Unknown when none matches.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
