#pragma once
// The languages the kit can be told to use instead of the device's. Unknown (no override) has no
// code of its own and counts as English.

#include <string_view>

namespace YorvoKitInternal {

enum class YorvoKitLanguage {
  Unknown,
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
  Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
  Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
  ChineseTraditional, Hindi
};

}  // namespace YorvoKitInternal
