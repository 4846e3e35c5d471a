#include "engine/assets/json.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
std::mutex settingsMutex;
JsonSettings& Settings() {
  static JsonSettings settings;
  return settings;
}
}  // namespace

const JsonSettings& Json::Defaults() {
  std::lock_guard lock(settingsMutex);
  return Settings();
}

void Json::SetDefaults(const JsonSettings& settings) {
  std::lock_guard lock(settingsMutex);
  Settings() = settings;
}

void Json::ResetDefaults() { SetDefaults(JsonSettings{}); }

std::string Json::Dump(const JsonValue& value) {
  JsonSettings settings;
  {
    std::lock_guard lock(settingsMutex);
    settings = Settings();
  }
  return Dump(value, settings);
}

std::string Json::Dump(const JsonValue& value, const JsonSettings& settings) {
  return value.dump(settings.indent < 0 ? -1 : settings.indent, ' ', false, JsonValue::error_handler_t::replace);
}

namespace {

// What the scan does at each byte outside strings.
enum ByteClass : std::uint8_t { kToken, kSpace, kNewline, kQuote, kOpen, kClose };
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
  std::array<std::uint8_t, 256> t{};
  t[' '] = t['\t'] = t['\r'] = kSpace;
  t['\n'] = kNewline;
  t['"'] = kQuote;
  t['['] = t['{'] = kOpen;
  t[']'] = t['}'] = kClose;
  return t;
}();
bool IsStructural(char c) { return c == '[' || c == ']' || c == '{' || c == '}' || c == ':' || c == ','; }

// One pass over the text: false, with the line and column, where it first nests deeper than
// `maxDepth` (brackets inside strings are text). With `compact`, also copies the text there without
// the whitespace between tokens, which the parser would step over a character at a time (the game's
// generated files are mostly indentation). Whitespace between two tokens that need it ("1 2",
// "true false") stays as one space, so the copy parses exactly when the text does, to the same value.
bool Scan(std::string_view text, int maxDepth, std::string* error, std::string* compact) {
  int depth = 0;
  std::size_t line = 1, lineStart = 0;
  const std::size_t n = text.size();
  const char* in = text.data();
  std::string scratch;
  std::string& copy = compact ? *compact : scratch;
  if (compact) copy.resize(n);
  char* const begin = copy.data();
  char* out = begin;
  std::size_t i = 0;
  while (i < n) {
    const char c = in[i];
    switch (kByteClass[static_cast<unsigned char>(c)]) {
      case kQuote: {
        // To the closing quote: the first one after an even number of backslashes.
        std::size_t end = n;
        for (std::size_t at = i + 1; at < n;) {
          const void* quote = std::memchr(in + at, '"', n - at);
          if (!quote) break;
          const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(quote) - in);
          std::size_t backslashes = 0;
          while (q - backslashes > i + 1 && in[q - backslashes - 1] == '\\') ++backslashes;
          if (backslashes % 2 == 0) {
            end = q + 1;
            break;
          }
          at = q + 1;
        }
        if (compact) {
          std::memcpy(out, in + i, end - i);
          out += end - i;
        }
        i = end;
        continue;
      }
      case kSpace:
      case kNewline: {
        std::size_t end = i;
        for (; end < n; ++end) {
          const std::uint8_t k = kByteClass[static_cast<unsigned char>(in[end])];
          if (k == kNewline) {
            ++line;
            lineStart = end + 1;
          } else if (k != kSpace) {
            break;
          }
        }
        if (compact && out != begin && end < n && !IsStructural(out[-1]) && !IsStructural(in[end])) *out++ = ' ';
        i = end;
        continue;
      }
      case kOpen:
        if (++depth > maxDepth) {
          if (error) {
            *error = "nesting too deep at line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) +
                     ": more than " + std::to_string(maxDepth) + " levels of arrays and objects";
          }
          return false;
        }
        break;
      case kClose:
        if (depth > 0) --depth;
        break;
      default: break;
    }
    if (compact) *out++ = c;
    ++i;
  }
  if (compact) copy.resize(static_cast<std::size_t>(out - begin));
  return true;
}

}  // namespace

bool Json::CheckDepth(std::string_view text, std::string* error) { return Scan(text, kMaxDepth, error, nullptr); }

std::optional<JsonValue> Json::Parse(std::string_view text, std::string* error) {
  std::string compact;
  if (!Scan(text, kMaxDepth, error, &compact)) return std::nullopt;
  JsonValue value = JsonValue::parse(compact.begin(), compact.end(), nullptr, false);
  if (!value.is_discarded()) return value;
  // The fault is worded for the text as given: its own lines and columns.
  try {
    return JsonValue::parse(text.begin(), text.end());
  } catch (const JsonValue::parse_error& e) {
    if (error) {
      // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 2: ...".
      std::string what = e.what();
      std::size_t at = what.find("] ");
      *error = at == std::string::npos ? what : what.substr(at + 2);
    }
    return std::nullopt;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

JsonWriteOptions Json::RecordWriteOptions() {
  JsonWriteOptions options;
  options.enumsAsNames = false;
  return options;
}

JsonReadOptions Json::RecordReadOptions() {
  JsonReadOptions options;
  options.unknownMembers = JsonReadOptions::Unknown::Ignore;
  return options;
}

std::optional<JsonValue> Json::ParseForDeserialize(std::string_view text, const std::type_info& type) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  std::string error;
  std::optional<JsonValue> json = Parse(text, &error);
  if (!json) {
    LogDeserializeError(type, error);
    return std::nullopt;
  }
  if (json->is_null()) return std::nullopt;
  return json;
}

void Json::LogDeserializeError(const std::type_info& type, const std::string& error) {
  Log::Error("JSON text could not be read as " + TypeRegistry::TypeName(type) + ": " + error);
}

}  // namespace engine
