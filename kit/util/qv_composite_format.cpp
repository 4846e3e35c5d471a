/*
 * Expands a pattern with numbered items into text. Format walks the pattern once from left to
 * right, copying plain characters and, for each item, reading index, width and format in that
 * order before it touches the argument. Integers go through FormatInteger, texts are taken as they
 * are, and the result is then padded to the width. Any error leaves by exception through Invalid,
 * so a caller never receives partly expanded text.
 */
#include "kit/util/qv_composite_format.hpp"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

namespace YorvoKitInternal {

namespace {

[[noreturn]] void Invalid(std::string why) { throw QVCompositeFormatError(std::move(why)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Code points in a UTF-8 text (continuation bytes are not counted).
std::size_t Characters(const std::string& s) {
  // The top two bits 10 mark a continuation byte, so "é", stored as C3 A9, counts as one.
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Builds the text from the last digit backwards and puts a comma before each further group of
// three: "1234567" gives "1,234,567". The test for a count above zero keeps a comma off the end.
std::string Grouped(std::string digits) {
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

std::string FormatInteger(long long value, std::string_view format) {
  if (format.empty()) return std::to_string(value);
  char kind = format[0];
  std::string_view rest = format.substr(1);
  // A known letter followed by nothing but digits is a standard format. Anything else falls
  // through to the custom picture below, which refuses all characters except '0' and '#', so "D5"
  // is standard, "000" is a picture and "Q2" throws.
  bool standard = (kind == 'D' || kind == 'd' || kind == 'X' || kind == 'x' || kind == 'N' || kind == 'n' ||
                   kind == 'F' || kind == 'f' || kind == 'G' || kind == 'g');
  bool allDigits = true;
  for (char c : rest) allDigits = allDigits && IsDigit(c);
  if (standard && allDigits) {
    // Refusing three or more digits by length means atoi sees two at most and cannot overflow.
    if (rest.size() > 2) Invalid("the digit count of format '" + std::string(format) + "' is over 64");
    // -1 stands for "no count given" and must stay distinct from 0: "N" prints two decimals, "N0"
    // none.
    int digits = rest.empty() ? -1 : std::atoi(std::string(rest).c_str());
    if (digits > QVCompositeFormat::kMaxWidth) Invalid("the digit count of format '" + std::string(format) + "' is over 64");
    bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude does
    // not fit the signed type.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string sign = negative ? "-" : "";
    switch (kind) {
      // The count covers digits only, not the sign: -42 with "D5" gives "-00042".
      case 'D': case 'd': {
        std::string s = std::to_string(magnitude);
        if (digits > 0 && static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
        return sign + s;
      }
      // Hexadecimal shows the 64-bit two's complement pattern instead of a sign, so -1 gives
      // sixteen F digits. The letter's case decides the case of the digits.
      case 'X': case 'x': {
        std::string s = kind == 'X' ? fmt::format("{:X}", static_cast<unsigned long long>(value)) : fmt::format("{:x}", static_cast<unsigned long long>(value));
        if (digits > 0 && static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
        return s;
      }
      // The value is whole, so the decimals are literal zeros: 1234567 gives "1,234,567.00" with
      // "N" and "1234567.0" with "F1".
      case 'N': case 'n': case 'F': case 'f': {
        int decimals = digits < 0 ? 2 : digits;
        std::string whole = std::to_string(magnitude);
        if (kind == 'N' || kind == 'n') whole = Grouped(whole);
        return sign + whole + (decimals > 0 ? "." + std::string(decimals, '0') : "");
      }
      // G prints the plain number and ignores its digit count.
      default:
        return std::to_string(value);
    }
  }
  // A custom picture: '0' places a digit always, '#' where there is one.
  int zeros = 0;
  for (char c : format) {
    if (c == '0') ++zeros;
    else if (c != '#') Invalid("format '" + std::string(format) + "' is not a number format");
  }
  if (static_cast<int>(format.size()) > QVCompositeFormat::kMaxWidth) Invalid("format '" + std::string(format) + "' is over 64 places");
  bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  // Zero starts as no digits at all, so "#" prints nothing for it while "00" prints "00". Digits
  // beyond the picture are kept: 123 with "00" gives "123".
  std::string s = magnitude == 0 ? std::string() : std::to_string(magnitude);
  if (static_cast<int>(s.size()) < zeros) s.insert(0, zeros - s.size(), '0');
  return (negative && !s.empty() ? "-" : "") + s;
}

}  // namespace

std::string QVCompositeFormat::Format(std::string_view pattern, std::span<const Argument> args) {
  std::string out;
  std::size_t i = 0;
  const std::size_t n = pattern.size();
  while (i < n) {
    char c = pattern[i];
    // Outside an item a '}' is valid only when doubled; "{{0}}" therefore yields the literal
    // "{0}".
    if (c == '}') {
      if (i + 1 < n && pattern[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Invalid("Input string was not in a correct format: a lone '}' at " + std::to_string(i));
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // Remembers where the item opened, so that its errors can name that position while i moves on.
    std::size_t start = i++;
    auto fail = [&](const std::string& why) -> void {
      Invalid("Input string was not in a correct format: " + why + " in the item at " + std::to_string(start));
    };
    // The index.
    if (i >= n || !IsDigit(pattern[i])) fail("no index");
    long long index = 0;
    while (i < n && IsDigit(pattern[i])) {
      index = index * 10 + (pattern[i] - '0');
      // Checked after each digit, so a long run of digits is refused before the sum can overflow.
      if (index > 1000000) fail("an index too large");
      ++i;
    }
    while (i < n && pattern[i] == ' ') ++i;
    // The width.
    int width = 0;
    if (i < n && pattern[i] == ',') {
      ++i;
      while (i < n && pattern[i] == ' ') ++i;
      bool left = false;
      if (i < n && pattern[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= n || !IsDigit(pattern[i])) fail("no width");
      long long w = 0;
      while (i < n && IsDigit(pattern[i])) {
        w = w * 10 + (pattern[i] - '0');
        if (w > kMaxWidth) fail("a width over 64");
        ++i;
      }
      while (i < n && pattern[i] == ' ') ++i;
      width = static_cast<int>(left ? -w : w);
    }
    // The format.
    std::string format;
    if (i < n && pattern[i] == ':') {
      ++i;
      // The format ends at the first '}', so it cannot contain a brace of either kind.
      while (i < n && pattern[i] != '}') {
        if (pattern[i] == '{') fail("a '{' inside the format");
        format += pattern[i++];
      }
    }
    if (i >= n || pattern[i] != '}') fail("no closing '}'");
    ++i;
    // Tested only once the whole item has parsed, so a malformed item reports its syntax error
    // even if its index is also out of range.
    if (index >= static_cast<long long>(args.size())) {
      Invalid("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }
    const Argument& arg = args[static_cast<std::size_t>(index)];
    std::string text = std::holds_alternative<long long>(arg) ? FormatInteger(std::get<long long>(arg), format)
                                                               : std::get<std::string>(arg);
    // Padding counts characters rather than bytes: "{0,-4}" with 42 gives "42" and two spaces, and
    // "é" in a width of 4 gets three. Longer text is never cut.
    std::size_t chars = Characters(text);
    std::size_t want = static_cast<std::size_t>(width < 0 ? -width : width);
    if (chars < want) {
      std::string pad(want - chars, ' ');
      text = width < 0 ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace YorvoKitInternal
