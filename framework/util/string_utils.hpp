#pragma once
// Formatting helpers for display texts: coordinates, Roman numerals, other number bases, colours as
// hexadecimal, byte sizes, large numbers shortened with a suffix, time spans and thousands
// separators. Static and stateless; numbers use the current world's culture (the invariant one when
// no world runs). Unit names come from StringUtilsTranslate in the device's language.

#include <chrono>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math/color.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector3.hpp"

namespace Quelvar::Core::Ui {

class StringUtils {
 public:
  enum class NumberSystem { Binary = 0, Octal = 1, Hexadecimal = 2 };

  // A span of time as the helpers read it: days, hours, minutes and seconds are its components,
  // each with the span's sign.
  using TimeSpan = std::chrono::milliseconds;

  static std::string GetCoordinatesXY(engine::Vector2 coord);
  static std::string GetCoordinatesXYZ(engine::Vector3 coord);

  // Throws std::invalid_argument for a negative number.
  static std::string IntToRoman(int num);

  // Bases 2, 8 and 16 give the digits of the 32-bit two's-complement value (lower-case letters);
  // any other value of the enumeration gives a signed decimal.
  static std::string IntToOtherSystem(int intValue, NumberSystem system);
  // Throws std::invalid_argument for text that is not a number of that base and std::overflow_error
  // for a value beyond 32 bits.
  static int OtherSystemToInt(std::string_view value, NumberSystem system);
  static int GetNumberSystemValue(NumberSystem system);

  // Six upper-case hexadecimal digits of red, green and blue; no "#", alpha ignored.
  static std::string RGBToHex(engine::Color color);
  // f clamped to 0..1, times 255, fraction cut (0.5 gives 127).
  static std::uint8_t ToByte(float f);
  // "#" removed; 3 or 6 hexadecimal digits give an opaque colour; any other length opaque black.
  // Throws std::invalid_argument for characters that are not hexadecimal digits.
  static engine::Color HexToRGB(std::string_view color);

  // "1.5 KB": at most two decimals, the unit stepping up by 1024 up to terabytes.
  static std::string GetReadableSize(std::int64_t byteSize);

  // 1500 -> "1K", with useRValue "1.50K": three digits before and after the point together. Values
  // below 999.99 show their whole part; from 1000^34 on the text is "MaxNum", which is also what a
  // value that is not finite gives.
  static std::string GetShortedFromDouble(double val, bool useRValue);

  // "1D 02:03:04" (cutDays) or "1:02:03:04"; hours only when there are any.
  static std::string GetTimeFormated(TimeSpan span, bool cutDays, bool isFull);
  // "1d 2h 3m 4s"; days, hours and minutes only when above 0.
  static std::string GetTime(TimeSpan span, bool isFull);

  // The value's text with the separator inserted by GroupThousands: 1234567 -> "1,234,567" /
  // "1.234.567"; a minus sign stays in front of the first group. Any value with a text takes the
  // same rule, fractions included (1234.5 -> "123,4.5").
  template <class T>
  static std::string ToStringWithComma(const T& value) {
    return GroupThousands(ValueText(value), ",");
  }
  template <class T>
  static std::string ToStringWithDot(const T& value) {
    return GroupThousands(ValueText(value), ".");
  }

  // A value's own text: integers in decimal, floating-point numbers as the shortest text that reads
  // back as the same number (with the culture's decimal separator), texts as they are.
  template <std::integral T>
  static std::string ValueText(T value) {
    return std::to_string(value);
  }
  static std::string ValueText(float value);
  static std::string ValueText(double value);
  static std::string ValueText(std::string_view value) { return std::string(value); }

  // The separator inserted before the 12th, 9th, 6th and 3rd digit from the end, each only when the
  // digits are longer than that; a 16th digit joins the first group.
  static std::string GroupThousands(std::string text, std::string_view separator);

  // Lower case of ASCII, Latin-1 and Cyrillic letters of UTF-8 text; other characters unchanged.
  static std::string ToLower(std::string_view text);
};

}  // namespace Quelvar::Core::Ui
