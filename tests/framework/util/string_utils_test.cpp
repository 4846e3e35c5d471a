/*
 * Checks conversions between values and text: shortened amounts, digit grouping, Roman numerals,
 * number bases, colours, byte sizes, coordinates and time spans. Most tests walk a table of inputs
 * with the exact text expected. Language and decimal separator come from the options of the living
 * world and not from arguments, so tests that depend on them build a suitable world before the
 * call. Unusable input is answered differently from function to function: some throw, others
 * return a fixed result.
 */
#include "framework/util/string_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/world.hpp"

namespace {

using Quelvar::Core::Ui::StringUtils;
using NS = StringUtils::NumberSystem;
using namespace std::chrono_literals;

// English is set explicitly, so the expected texts do not depend on a default from elsewhere.
engine::World MakeWorld(engine::SystemLanguage language = engine::SystemLanguage::English) {
  engine::WorldOptions options;
  options.app.systemLanguage = language;
  return engine::World(options);
}

TEST(StringUtils, ShortedFromDouble) {
  engine::World world = MakeWorld();
  struct Case {
    double value;
    // When true, a shortened number keeps three digits in total: two decimals below 10, one below
    // 100 and none from 100 on, as in 1.50K, 12.3K and 123K. When false, the fraction is dropped.
    bool useRValue;
    const char* expected;
  };
  // The value is divided by 1000 until it is below a thousand, and each division moves one suffix
  // further. Digits are cut, not rounded. With the flag off, 999.995 still counts as a thousand,
  // and cutting 0.99 leaves 0K. Negative values are not shortened but do lose their fraction, so
  // -0.5 becomes 0. Values beyond the suffixes, infinity and NaN share one fixed text.
  const Case cases[] = {
      {0, true, "0"},
      {999, true, "999"},
      {999, false, "999"},
      {999.98, true, "999"},
      {999.995, true, "0.99K"},  // the 0.01 lets it count as a thousand, and the cut keeps 0.99
      {999.995, false, "0K"},
      {1000, false, "1K"},
      {1000, true, "1.00K"},
      {1500, true, "1.50K"},
      {12345, true, "12.3K"},
      {12345, false, "12K"},
      {123456, true, "123K"},
      {123456, false, "123K"},
      {2500000, true, "2.50M"},
      // Binary rounding must not lose a digit: 2300 / 1000 lies just below 2.3.
      {2300, true, "2.30K"},
      {4600, true, "4.60K"},
      {1150000, true, "1.15M"},
      {8200, true, "8.20K"},
      {5700000000.0, true, "5.70B"},
      {3e48, true, "3.00#"},
      {1999.9999999, true, "1.99K"},  // a cut, never a round up into a fourth digit
      {-5, true, "-5"},
      {-1234567, true, "-1234567"},
      {-0.5, true, "0"},
      {1e45, true, "1.00@"},     // 1000^15
      {1e48, true, "1.00#"},     // 1000^16: the last entry of the table
      {1e51, true, "1.00#"},     // 1000^17: "#" followed by the empty first entry
      {1e54, true, "1.00#K"},
      {1e102, true, "MaxNum"},   // 1000^34
      {1e150, false, "MaxNum"},
      {std::numeric_limits<double>::infinity(), true, "MaxNum"},
      {std::numeric_limits<double>::quiet_NaN(), true, "MaxNum"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtils::GetShortedFromDouble(c.value, c.useRValue), c.expected) << c.value << " useRValue " << c.useRValue;
  }
}

TEST(StringUtils, ShortedFromDoubleKeepsEveryTwoDecimalThousand) {
  engine::World world = MakeWorld();
  // Every value n * 10 between 1000 and 9990 must read back exactly as n / 100 with two decimals.
  for (int n = 100; n < 1000; ++n) {
    char expected[16];
    // %02d keeps the leading zero of the decimals: n = 105 stands for 1050 and must read 1.05K.
    std::snprintf(expected, sizeof expected, "%d.%02dK", n / 100, n % 100);
    // Stops at the first mismatch, so that one fault does not print hundreds of failures.
    ASSERT_EQ(StringUtils::GetShortedFromDouble(n * 10.0, true), expected) << n * 10;
  }
}

TEST(StringUtils, ThousandsSeparators) {
  struct Case {
    long long value;
    const char* comma;
    const char* dot;
  };
  // Groups of three are counted from the right, with at most four separators, which is why the
  // sixteenth digit stays in the first group. The minus sign is not counted as a digit, so -123
  // gets no separator after its sign.
  const Case cases[] = {
      {0, "0", "0"},
      {123, "123", "123"},
      {1234, "1,234", "1.234"},
      {1234567, "1,234,567", "1.234.567"},
      {123456789012345, "123,456,789,012,345", "123.456.789.012.345"},
      {1234567890123456, "1234,567,890,123,456", "1234.567.890.123.456"},  // a 16th digit joins the first group
      {-123456, "-123,456", "-123.456"},
      {-123, "-123", "-123"},
      {-1234, "-1,234", "-1.234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtils::ToStringWithComma(c.value), c.comma);
    EXPECT_EQ(StringUtils::ToStringWithDot(c.value), c.dot);
  }
}

TEST(StringUtils, ThousandsSeparatorsApplyToAnyValuesText) {
  // The rule counts characters of the value's own text, the fraction and its point included.
  EXPECT_EQ(StringUtils::ToStringWithComma(1234.5), "123,4.5");
  // "1234.5" is six characters long, so the cut falls before its last three, "4.5".
  EXPECT_EQ(StringUtils::ToStringWithDot(1234.5f), "123.4.5");
  // After the sign just the three characters "0.5" remain, so nothing is inserted.
  EXPECT_EQ(StringUtils::ToStringWithComma(-0.5), "-0.5");
  EXPECT_EQ(StringUtils::ToStringWithComma(1234567.0), "1,234,567");
  EXPECT_EQ(StringUtils::ToStringWithComma(std::string("abcdefg")), "a,bcd,efg");
  // An unsigned char is written as a number, not as the character with that code.
  EXPECT_EQ(StringUtils::ToStringWithComma(static_cast<unsigned char>(200)), "200");
}

TEST(StringUtils, RomanNumerals) {
  struct Case {
    int value;
    const char* expected;
  };
  // Zero gives an empty text. Beyond 3999 the M simply repeats, so 5000 takes five of them. A
  // negative number throws.
  const Case cases[] = {{0, ""}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {5000, "MMMMM"}};
  for (const Case& c : cases) EXPECT_EQ(StringUtils::IntToRoman(c.value), c.expected) << c.value;
  EXPECT_THROW(StringUtils::IntToRoman(-1), std::invalid_argument);
}

TEST(StringUtils, OtherNumberSystems) {
  EXPECT_EQ(StringUtils::IntToOtherSystem(255, NS::Hexadecimal), "ff");
  // Negative numbers are written as their 32-bit two's complement, which for -1 is 32 ones.
  EXPECT_EQ(StringUtils::IntToOtherSystem(-1, NS::Binary), std::string(32, '1'));
  EXPECT_EQ(StringUtils::IntToOtherSystem(8, NS::Octal), "10");
  // 7 is none of the three systems named in this test. It is treated as base ten, where the minus
  // sign is written instead of the bit pattern.
  EXPECT_EQ(StringUtils::IntToOtherSystem(-42, static_cast<NS>(7)), "-42");
  EXPECT_EQ(StringUtils::GetNumberSystemValue(static_cast<NS>(7)), 10);

  EXPECT_EQ(StringUtils::OtherSystemToInt("ff", NS::Hexadecimal), 255);
  EXPECT_EQ(StringUtils::OtherSystemToInt("FF", NS::Hexadecimal), 255);
  // The reverse of the above: a pattern of up to 32 bits is read as a signed int, so eight f
  // digits give -1.
  EXPECT_EQ(StringUtils::OtherSystemToInt("ffffffff", NS::Hexadecimal), -1);
  EXPECT_EQ(StringUtils::OtherSystemToInt(std::string(32, '1'), NS::Binary), -1);
  EXPECT_EQ(StringUtils::OtherSystemToInt("-42", static_cast<NS>(7)), -42);
  // One digit outside the base rejects the whole text; the valid "12" before it is not returned.
  EXPECT_THROW(StringUtils::OtherSystemToInt("12g", NS::Hexadecimal), std::invalid_argument);
  EXPECT_THROW(StringUtils::OtherSystemToInt("", NS::Binary), std::invalid_argument);
  // Nine hexadecimal digits need 33 bits. In base ten the limit is lower, because 2147483648 is
  // one more than the largest int.
  EXPECT_THROW(StringUtils::OtherSystemToInt("100000000", NS::Hexadecimal), std::overflow_error);
  EXPECT_THROW(StringUtils::OtherSystemToInt("2147483648", static_cast<NS>(7)), std::overflow_error);
}

TEST(StringUtils, Colours) {
  // 0.5 * 255 is 127.5, which is cut to 127, or 7F.
  EXPECT_EQ(StringUtils::RGBToHex(engine::Color(1.0f, 0.5f, 0.0f)), "FF7F00");
  // Channels are clamped to the range 0 to 1 first. The alpha of 0 leaves no trace in the text.
  EXPECT_EQ(StringUtils::RGBToHex(engine::Color(2.0f, -1.0f, 0.0f, 0.0f)), "FF0000");
  EXPECT_EQ(StringUtils::ToByte(0.5f), 127);
  struct Case {
    const char* text;
    engine::Color expected;
  };
  // The leading # is optional, and a form with three digits is accepted. A text of another length,
  // such as five characters or none, gives opaque black instead of an exception.
  const Case cases[] = {
      {"#FFF", {1, 1, 1, 1}},
      {"FFFFFF", {1, 1, 1, 1}},
      {"#ff0000", {1, 0, 0, 1}},
      {"12345", {0, 0, 0, 1}},
      {"", {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    engine::Color got = StringUtils::HexToRGB(c.text);
    EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.text;
    EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.text;
    EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.text;
    EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.text;
  }
  // The length is right here but the digits are not hexadecimal, and that does throw.
  EXPECT_THROW(StringUtils::HexToRGB("GGGGGG"), std::invalid_argument);
}

TEST(StringUtils, ReadableSizes) {
  struct Case {
    engine::SystemLanguage language;
    long long bytes;
    const char* expected;
  };
  // The size is divided by 1024 per unit and shown without trailing zeros: 1536 / 1024 gives 1.5.
  // Terabytes are the last unit, so 2^52 bytes stay at 4096. The shifts start from 1LL because 1
  // << 40 does not fit an int.
  const Case cases[] = {
      {engine::SystemLanguage::English, 0, "0 B"},
      {engine::SystemLanguage::English, 1023, "1023 B"},
      {engine::SystemLanguage::English, 1024, "1 KB"},
      {engine::SystemLanguage::English, 1536, "1.5 KB"},
      {engine::SystemLanguage::English, 1029, "1 KB"},     // 1.0049 KB: two decimals at most
      {engine::SystemLanguage::English, 1035, "1.01 KB"},  // 1.0107 KB
      {engine::SystemLanguage::English, 1048576, "1 MB"},
      {engine::SystemLanguage::English, 1LL << 40, "1 TB"},
      {engine::SystemLanguage::English, 1LL << 52, "4096 TB"},  // beyond 1024 terabytes it stays in terabytes
      {engine::SystemLanguage::French, 1536, "1.5 Ko"},
      {engine::SystemLanguage::Ukrainian, 1LL << 40, "1 ТВ"},
      {engine::SystemLanguage::Russian, 10, "10 Б"},
  };
  for (const Case& c : cases) {
    // Built inside the loop, so the previous language's world is gone before the next one is made.
    engine::World world = MakeWorld(c.language);
    EXPECT_EQ(StringUtils::GetReadableSize(c.bytes), c.expected) << c.bytes;
  }
}

TEST(StringUtils, ReadableSizeUsesTheCultureDecimalSeparator) {
  engine::WorldOptions options;
  // The separator belongs to the culture options and is independent of the language, so the unit
  // stays KB.
  options.culture.decimalSeparator = ",";
  engine::World world(options);
  EXPECT_EQ(StringUtils::GetReadableSize(1536), "1,5 KB");
  EXPECT_EQ(StringUtils::GetCoordinatesXY({1.5f, -2.0f}), "x:1,5 y:-2");
}

TEST(StringUtils, Coordinates) {
  engine::World world = MakeWorld();
  // 0.1f must appear as 0.1 and not with the extra digits it shows when widened to double.
  EXPECT_EQ(StringUtils::GetCoordinatesXY({1.5f, 0.1f}), "x:1.5 y:0.1");
  EXPECT_EQ(StringUtils::GetCoordinatesXYZ({1.0f, 2.25f, -3.0f}), "x:1 y:2.25 z:-3");
}

TEST(StringUtils, TimeTexts) {
  struct Case {
    engine::SystemLanguage language;
    StringUtils::TimeSpan span;
    // Affects the formatted text alone, where the days get their own label instead of a colon;
    // GetTime is not given this flag.
    bool cutDays;
    bool isFull;
    const char* formatted;
    const char* worded;
  };
  // Spelled as 24 hours because the literal 1d in std::chrono_literals is a day of the month, not
  // a duration.
  constexpr auto d = std::chrono::hours(24);
  // The formatted text leaves out zero hours, so "1:05:07" reads as days, minutes and seconds, but
  // keeps minutes and seconds even at zero. The worded text skips zero parts except the seconds,
  // so a whole day reads "1d 0s". A negative span puts the sign on each nonzero part. Full words
  // do not adapt to the number, hence "1 days".
  const Case cases[] = {
      {engine::SystemLanguage::English, d + 2h + 3min + 4s, true, false, "1D 02:03:04", "1d 2h 3m 4s"},
      {engine::SystemLanguage::English, d + 2h + 3min + 4s, false, false, "1:02:03:04", "1d 2h 3m 4s"},
      {engine::SystemLanguage::English, d + 2h + 3min + 4s, true, true, "1 days 02:03:04", "1 days 2 hours 3 minutes 4 seconds"},
      {engine::SystemLanguage::English, 5min + 7s, false, false, "05:07", "5m 7s"},
      {engine::SystemLanguage::English, d + 5min + 7s, false, false, "1:05:07", "1d 5m 7s"},
      {engine::SystemLanguage::English, 2h + 5s, false, false, "02:00:05", "2h 5s"},
      {engine::SystemLanguage::English, 0s, false, false, "00:00", "0s"},
      {engine::SystemLanguage::English, -(1h + 5min), false, false, "-01:-05:00", "-1h -5m 0s"},
      {engine::SystemLanguage::German, 2h + 5s, true, false, "02:00:05", "2s 5s"},  // hours and seconds share "S"
      {engine::SystemLanguage::Russian, d + 2h + 3min + 4s, true, false, "1Д 02:03:04", "1д 2ч 3м 4с"},
      {engine::SystemLanguage::Italian, d + 4s, true, false, "1GG 00:04", "1gg 4s"},
      {engine::SystemLanguage::Japanese, 3min + 4s, false, true, "03:04", "3分 4秒"},
      {engine::SystemLanguage::Ukrainian, d, true, true, "1D 00:00", "1d 0s"},
  };
  for (const Case& c : cases) {
    engine::World world = MakeWorld(c.language);
    EXPECT_EQ(StringUtils::GetTimeFormated(c.span, c.cutDays, c.isFull), c.formatted) << c.formatted;
    EXPECT_EQ(StringUtils::GetTime(c.span, c.isFull), c.worded) << c.worded;
  }
}

}  // namespace
