/*
 * Turns numbers, sizes, times, colours and letter case into display text, and parses number-system
 * and colour text back. The public methods lean on the file-local helpers, which work on decimal
 * digits as text and look up the current world's decimal separator on each call. Unit names come
 * from StringUtilsTranslate and are picked by position, so the order of its lists matters here.
 * The methods share no state of their own and need no order of calls.
 */
#include "framework/util/string_utils.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/culture.hpp"
#include "engine/core/world.hpp"
#include "framework/util/string_utils_translate.hpp"

namespace Quelvar::Core::Ui {

namespace {

const engine::NumberFormat& CurrentFormat() {
  engine::World* world = engine::World::TryCurrent();
  return world != nullptr ? world->CultureFormat() : engine::Culture::Invariant();
}

// The shortest text that reads back as the same number, with the culture's decimal separator.
template <class F>
std::string FloatText(F v) {
  // The shortest form of a double takes at most 24 characters, so 64 hold any value.
  std::array<char, 64> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  std::string out;
  const std::string& dec = CurrentFormat().decimalSeparator;
  for (const char* p = buf.data(); p != res.ptr; ++p) {
    if (*p == '.') {
      out += dec;
    } else if (*p == 'e') {
      // to_chars writes a small e; 1e20 comes out as "1e+20" and leaves here as "1E+20".
      out += 'E';
    } else {
      out += *p;
    }
  }
  return out;
}

// v with at most `decimals` decimals, trailing zeros dropped ("0.##"). The value is first taken to 15
// significant digits and rounded half away from zero on those decimal digits, so a size such as
// 1.005 rounds the way it reads instead of the way its binary value lies.
std::string FormatUpToDecimals(double v, int decimals) {
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
  std::array<char, 64> buf{};
  // One digit before the point and 14 after it make the 15 significant digits. 1.005 gives the
  // digits 100500000000000 with exponent 0; for two decimals 3 digits are kept, the next one is 5,
  // and 100 becomes 101, read as 1.01.
  std::snprintf(buf.data(), buf.size(), "%.14e", v);
  const char* p = buf.data();
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  std::string digits;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exponent = std::atoi(p + 1);  // value = d0.d1d2... x 10^exponent
  int keep = exponent + 1 + decimals;
  // The first digit lies more than one place beyond the last decimal kept, so it cannot round up:
  // 0.0004 with two decimals gives keep -1 and ends as "0".
  if (keep < 0) {
    digits = "0";
    exponent = 0;
  } else if (keep < static_cast<int>(digits.size())) {
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
          digits[static_cast<std::size_t>(i)] = '0';
        } else {
          ++digits[static_cast<std::size_t>(i)];
          break;
        }
      }
      // The carry ran past the first digit, so the number gains a place: 9.999 keeps 999, rounds
      // to 000, and becomes 1000 with exponent 1, which reads as 10. This also covers keep 0,
      // where 0.006 becomes a single 1 with exponent -2, or 0.01.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
    // With keep 0 and no rounding up, as for 0.004, no digit is left; a zero stands in so that the
    // steps below still have one.
    if (digits.empty()) digits = "0";
  }
  // Integer digits are those at 0..exponent; the rest are decimals.
  std::string whole;
  std::string frac;
  for (int i = 0; i < static_cast<int>(digits.size()); ++i) {
    if (i <= exponent) {
      whole += digits[static_cast<std::size_t>(i)];
    } else {
      frac += digits[static_cast<std::size_t>(i)];
    }
  }
  // From 10^15 on the 15 digits do not reach the units place, so zeros fill it.
  for (int i = static_cast<int>(digits.size()); i <= exponent; ++i) whole += '0';
  // Zeros between the point and the first digit are not in the digits: 0.05 has exponent -2 and
  // needs one, giving "05".
  if (exponent < -1) frac.insert(0, static_cast<std::size_t>(-exponent - 1), '0');
  if (static_cast<int>(frac.size()) > decimals) frac.resize(static_cast<std::size_t>(decimals));
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
  std::string out;
  // A negative value that rounded to nothing prints as "0", not "-0".
  if (negative && !(whole == "0" && frac.empty())) out += '-';
  out += whole;
  if (!frac.empty()) out += CurrentFormat().decimalSeparator + frac;
  return out;
}

// "{0:D2}": at least two digits, a minus sign before them.
std::string D2(std::int64_t v) {
  // The sign is taken off before padding, so -5 becomes "-05".
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

struct SpanParts {
  std::int64_t days, hours, minutes, seconds;
};

// Each component carries the span's sign, as the platform's time span reports them.
SpanParts Split(StringUtils::TimeSpan span) {
  std::int64_t ms = span.count();
  // Integer division truncates towards zero and the remainder keeps the sign: -90,000 ms gives -1
  // minute and -30 seconds. Days are not wrapped, so they hold whatever exceeds 24 hours.
  return {ms / 86'400'000, (ms / 3'600'000) % 24, (ms / 60'000) % 60, (ms / 1000) % 60};
}

// The magnitudes serve the tests for whether a component is shown; the printed numbers come from
// Split and keep their sign.
SpanParts SplitAbs(StringUtils::TimeSpan span) {
  SpanParts p = Split(span);
  return {std::llabs(p.days), std::llabs(p.hours), std::llabs(p.minutes), std::llabs(p.seconds)};
}

// -1 marks a character that is no hex digit; ParseHexPair turns it into an exception.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int ParseHexPair(char hi, char lo) {
  int h = HexDigit(hi);
  int l = HexDigit(lo);
  if (h < 0 || l < 0) throw std::invalid_argument("Could not find any recognizable digits.");
  return h * 16 + l;
}

}  // namespace

std::string StringUtils::GetCoordinatesXY(engine::Vector2 coord) {
  return "x:" + FloatText(coord.x) + " y:" + FloatText(coord.y);
}

std::string StringUtils::GetCoordinatesXYZ(engine::Vector3 coord) {
  return "x:" + FloatText(coord.x) + " y:" + FloatText(coord.y) + " z:" + FloatText(coord.z);
}

std::string StringUtils::IntToRoman(int num) {
  if (num < 0) throw std::invalid_argument("Count cannot be less than zero.");
  // The pairs must stay in descending order with the subtractive forms among them, because each
  // step takes as many of a value as fit. 1994 gives M, CM, XC and IV. 0 gives empty text, and
  // thousands repeat M without limit.
  static constexpr std::array<std::pair<int, const char*>, 13> kPairs{{{1000, "M"},
                                                                       {900, "CM"},
                                                                       {500, "D"},
                                                                       {400, "CD"},
                                                                       {100, "C"},
                                                                       {90, "XC"},
                                                                       {50, "L"},
                                                                       {40, "XL"},
                                                                       {10, "X"},
                                                                       {9, "IX"},
                                                                       {5, "V"},
                                                                       {4, "IV"},
                                                                       {1, "I"}}};
  std::string out;
  for (const auto& [value, symbol] : kPairs) {
    for (int i = num / value; i > 0; --i) out += symbol;
    num %= value;
  }
  return out;
}

int StringUtils::GetNumberSystemValue(NumberSystem system) {
  switch (system) {
    case NumberSystem::Binary: return 2;
    case NumberSystem::Octal: return 8;
    case NumberSystem::Hexadecimal: return 16;
  }
  // Any value outside the three named systems counts as decimal.
  return 10;
}

std::string StringUtils::IntToOtherSystem(int intValue, NumberSystem system) {
  int base = GetNumberSystemValue(system);
  if (base == 10) return std::to_string(intValue);
  // Other bases show the 32-bit pattern instead of a sign: -1 in hexadecimal is "ffffffff". The
  // longest result is 32 binary digits, which fits the buffer.
  auto bits = static_cast<std::uint32_t>(intValue);
  std::array<char, 40> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), bits, base);
  return std::string(buf.data(), res.ptr);
}

int StringUtils::OtherSystemToInt(std::string_view value, NumberSystem system) {
  int base = GetNumberSystemValue(system);
  if (base == 10) {
    // Parsing into 64 bits lets the range test below see a value just outside 32 bits, such as
    // 2147483648.
    std::int64_t v = 0;
    auto res = std::from_chars(value.data(), value.data() + value.size(), v);
    if (res.ec == std::errc::result_out_of_range) throw std::overflow_error("Value was either too large or too small for an Int32.");
    // The whole text must be consumed, so "12z", a leading blank and empty text are all refused.
    if (res.ec != std::errc() || res.ptr != value.data() + value.size()) {
      throw std::invalid_argument("Could not find any recognizable digits.");
    }
    if (v < INT32_MIN || v > INT32_MAX) throw std::overflow_error("Value was either too large or too small for an Int32.");
    return static_cast<int>(v);
  }
  if (!value.empty() && value.front() == '-') throw std::invalid_argument("String cannot contain a minus sign if the base is not 10.");
  // The prefix is dropped only when something follows it; a bare "0x" stays and fails as
  // unreadable digits.
  if (base == 16 && value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) value.remove_prefix(2);
  std::uint64_t v = 0;
  auto res = std::from_chars(value.data(), value.data() + value.size(), v, base);
  if (res.ec == std::errc::result_out_of_range) throw std::overflow_error("Value was either too large or too small for an Int32.");
  if (res.ec != std::errc() || res.ptr != value.data() + value.size()) {
    throw std::invalid_argument("Could not find any recognizable digits.");
  }
  if (v > 0xFFFFFFFFull) throw std::overflow_error("Value was either too large or too small for an Int32.");
  // Reads the pattern back as signed, the reverse of IntToOtherSystem: "ffffffff" becomes -1.
  return static_cast<int>(static_cast<std::uint32_t>(v));
}

std::uint8_t StringUtils::ToByte(float f) {
  if (!(f >= 0.0f)) f = 0.0f;  // also NaN
  if (f > 1.0f) f = 1.0f;
  // The fraction is cut, not rounded: 0.5 gives 127.
  return static_cast<std::uint8_t>(f * 255.0f);
}

std::string StringUtils::RGBToHex(engine::Color color) {
  // Six digits and the terminator need 7 characters. Alpha is not written.
  std::array<char, 8> buf{};
  std::snprintf(buf.data(), buf.size(), "%02X%02X%02X", ToByte(color.r), ToByte(color.g), ToByte(color.b));
  return buf.data();
}

// Every '#' is dropped wherever it stands. A three-digit colour doubles each digit, so "#F80"
// reads as FF, 88, 00. Any other length than 3 or 6 gives opaque black, while a wrong digit in a
// valid length throws.
engine::Color StringUtils::HexToRGB(std::string_view color) {
  std::string s;
  for (char c : color) {
    if (c != '#') s += c;
  }
  int r = 0, g = 0, b = 0;
  if (s.size() == 3) {
    r = ParseHexPair(s[0], s[0]);
    g = ParseHexPair(s[1], s[1]);
    b = ParseHexPair(s[2], s[2]);
  } else if (s.size() == 6) {
    r = ParseHexPair(s[0], s[1]);
    g = ParseHexPair(s[2], s[3]);
    b = ParseHexPair(s[4], s[5]);
  } else {
    return {0.0f, 0.0f, 0.0f, 1.0f};
  }
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

std::string StringUtils::GetReadableSize(std::int64_t byteSize) {
  auto units = StringUtilsTranslate::GetSizeTranslate();
  auto value = static_cast<double>(byteSize);
  std::size_t unit = 0;
  if (byteSize >= 1024) {
    // 1536 is divided once and reads 1.5 in the second unit. The last unit takes whatever remains,
    // however large; negative sizes never get here and stay in the first.
    while (value >= 1024.0 && unit < units.size() - 1) {
      value /= 1024.0;
      ++unit;
    }
  }
  return FormatUpToDecimals(value, 2) + " " + units[unit];
}

std::string StringUtils::GetShortedFromDouble(double val, bool useRValue) {
  // A value that is not finite lies outside the range of the suffixes, like 1000^34 and above.
  if (!std::isfinite(val)) return "MaxNum";
  static constexpr std::array<const char*, 17> kSuffixes{"",  "K", "M", "B", "T", "q", "Q", "s", "S",
                                                          "O", "N", "d", "U", "D", "!", "@", "#"};
  // Powers of 1000 as literals: a product built by repeated multiplication drifts from the literal
  // a caller writes (1e48), which would move the step to the next suffix by one ulp.
  static constexpr std::array<double, 35> kPow{1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24,
                                               1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45, 1e48, 1e51,
                                               1e54, 1e57, 1e60, 1e63, 1e66, 1e69, 1e72, 1e75, 1e78,
                                               1e81, 1e84, 1e87, 1e90, 1e93, 1e96, 1e99, 1e102};
  // k counts steps of 1000. Negative values never pass the test below, so they keep k at 0 and
  // print whole, without a suffix.
  std::size_t k = 0;
  // The 0.01 lets 999.995 count as 1000.
  while (k + 1 < kPow.size() && val + 0.01 >= kPow[k + 1]) ++k;
  if (k >= 34) return "MaxNum";
  // From step 17 on, '#' goes in front of the suffix 17 steps lower: step 18 is "#K".
  std::string suffix = k < 17 ? kSuffixes[k] : std::string("#") + kSuffixes[k - 17];

  double scaled = val / kPow[k];
  // A quotient a few ulps from a whole number (3e48 / 1e48) is that whole number.
  double nearest = std::nearbyint(scaled);
  if (std::fabs(scaled - nearest) < 1e-12) scaled = nearest;
  double whole = std::trunc(scaled) + 0.0;  // + 0.0 turns -0 into 0
  // Negative values are not scaled down, so a sign and up to 309 digits must fit.
  std::array<char, 400> buf{};
  std::snprintf(buf.data(), buf.size(), "%.0f", whole);
  std::string wholeText = buf.data();
  auto d = static_cast<int>(wholeText.size());
  // Past this line k is at least 1, so the value is not negative and d counts one or two digits,
  // with no sign among them.
  if (!useRValue || k == 0 || d >= 3) return wholeText + suffix;

  // Fills up to three digits in all: 2300 gives "2.30K", and 45670 gives "45.6K", cut and not
  // rounded.
  int fracDigits = 3 - d;
  int scale = fracDigits == 1 ? 10 : 100;
  // 2300 / 1000 lies just below 2.3 in binary; the epsilon keeps the cut from losing that digit,
  // while 999.995 (0.999995 K) still cuts to 0.99.
  double x = (scaled - whole) * scale;
  auto frac = static_cast<int>(std::floor(x + 1e-9));
  if (frac < 0) frac = 0;
  if (frac > scale - 1) frac = scale - 1;
  std::string fracText = std::to_string(frac);
  // 2050 yields frac 5, which must become "05" to read 2.05K and not 2.5K.
  if (static_cast<int>(fracText.size()) < fracDigits) fracText.insert(0, static_cast<std::size_t>(fracDigits) - fracText.size(), '0');
  // The point is fixed here, whatever the culture's separator.
  return wholeText + "." + fracText + suffix;
}

std::string StringUtils::GetTimeFormated(TimeSpan span, bool cutDays, bool isFull) {
  auto names = StringUtilsTranslate::GetTimeTranslate(isFull);
  SpanParts p = Split(span);
  SpanParts a = SplitAbs(span);
  std::string out;
  if (a.days > 0) out += cutDays ? std::to_string(p.days) + names[0] + " " : std::to_string(p.days) + ":";
  if (a.hours > 0) out += D2(p.hours) + ":";
  // Minutes and seconds appear even when zero, days and hours only when they are not: 3,725,000 ms
  // gives "01:02:05".
  out += D2(p.minutes) + ":" + D2(p.seconds);
  return out;
}

std::string StringUtils::GetTime(TimeSpan span, bool isFull) {
  auto names = StringUtilsTranslate::GetTimeTranslate(isFull);
  SpanParts p = Split(span);
  SpanParts a = SplitAbs(span);
  std::string out;
  if (a.days > 0) out += std::to_string(p.days) + ToLower(names[0]) + " ";
  if (a.hours > 0) out += std::to_string(p.hours) + ToLower(names[1]) + " ";
  if (a.minutes > 0) out += std::to_string(p.minutes) + ToLower(names[2]) + " ";
  // Seconds are written without a test, so a zero span still yields text; zero components above
  // are left out.
  out += std::to_string(p.seconds) + ToLower(names[3]);
  return out;
}

// The float is formatted as a float: widened to double first, 0.1f would show its extra binary
// digits.
std::string StringUtils::ValueText(float value) { return FloatText(value); }

std::string StringUtils::ValueText(double value) { return FloatText(value); }

std::string StringUtils::GroupThousands(std::string text, std::string_view separator) {
  // The sign is set aside so that it never stands alone in front of a separator ("-123,456").
  std::string sign;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    sign = text.substr(0, 1);
    text.erase(0, 1);
  }
  // Positions count from the end, so the largest offset goes first and each insertion leaves the
  // characters behind it in place: "1234567" becomes "1,234567", then "1,234,567". The text must
  // be whole digits, since a decimal part would be counted too. Beyond 15 digits the rest stays
  // one leading group.
  for (std::size_t from : {12u, 9u, 6u, 3u}) {
    if (text.size() > from) text.insert(text.size() - from, separator);
  }
  return sign + text;
}

std::string StringUtils::ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      continue;
    }
    // Two-byte sequences: Latin-1 capitals (U+00C0..U+00DE except U+00D7) and Cyrillic capitals.
    if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      auto c2 = static_cast<unsigned char>(text[i + 1]);
      // Joins 5 bits of the lead byte with 6 of the next: D0 90 is U+0410, which moves to U+0430
      // and is written back as D0 B0.
      unsigned cp = ((c & 0x1Fu) << 6) | (c2 & 0x3Fu);
      if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
        cp += 0x20;
      } else if (cp >= 0x410 && cp <= 0x42F) {
        cp += 0x20;
      } else if (cp >= 0x400 && cp <= 0x40F) {
        // This block lies 0x50 below its small letters: U+0401 becomes U+0451.
        cp += 0x50;
      }
      // The results stay within two bytes, so the text keeps its length; a letter without a case
      // change is written back as it was.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
      ++i;
      continue;
    }
    // Longer sequences are copied byte by byte; their continuation bytes never match the two-byte
    // test, so they pass unchanged.
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace Quelvar::Core::Ui
