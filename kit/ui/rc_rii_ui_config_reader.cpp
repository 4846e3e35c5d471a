/*
 * Turns the UI customization text into typed records, and a block record back into JSON. TryRead
 * checks the size, parses, and hands the root to a Decoder, which descends object by object with a
 * dotted path that its messages quote. A field of the wrong kind throws and refuses the whole
 * document, while unknown keys, unreadable colours and clamped values are collected and logged
 * once the walk has succeeded. Read wraps TryRead and falls back to the default document on a
 * refusal. The writers repeat the key names of the reading side, so a renamed key must change in
 * both.
 */
#include "kit/ui/rc_rii_ui_config_reader.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/ui/text_anchor.hpp"
#include "kit/ui/rc_rii_color_json_converter.hpp"
#include "kit/ui/rc_rii_vector2_json_converter.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {

using Json = nlohmann::ordered_json;

// A field of the wrong kind: the whole document is refused.
struct DocumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Words the kind of a value for the "got ..." half of an error. The last line takes whatever is
// left as an object, so both entry points test for a discarded parse before they come here.
std::string KindOf(const Json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a bool";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "a list";
  return "an object";
}

// An empty path stands for the document root and adds no dot: "" with "popup" gives "popup", and
// "popup" with "rows" gives "popup.rows".
std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Compares the text with the engine's anchor names without regard to letter case, so a document
// may spell an alignment in lower case.
bool IsAnchorName(const std::string& text) {
  for (const auto& e : engine::EnumTraits<engine::TextAnchor>::Names()) {
    std::string_view name = e.name;
    // The lengths must match before std::equal runs, because its three-iterator form reads as many
    // characters of the text as the name has.
    if (name.size() != text.size()) continue;
    // tolower is undefined for negative values, and a char of a non-ASCII text can be negative;
    // hence the cast to unsigned char.
    bool same = std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    if (same) return true;
  }
  return false;
}

// Walks one document, keeping the path of the object being read for its messages.
class Decoder {
 public:
  // Full paths of keys that no record knows, in document order within an object. They do not fail
  // the read; TryRead joins them into one log line.
  std::vector<std::string> unknownKeys;
  // Messages on values that were replaced or dropped while the read went on. TryRead logs them
  // only after the whole document has decoded, so a refused document reports just its error.
  std::vector<std::string> warnings;

  // The members of object `obj` at `path`, checked against the keys its record knows.
  void Known(const Json& obj, const std::string& path, std::initializer_list<std::string_view> keys) {
    // Only names are checked here, not values. A key added to a record must also join that
    // record's list, or it would be read and still reported as unknown.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) unknownKeys.push_back(Join(path, it.key()));
    }
  }

  // Treats an explicit null like a missing key, so the typed readers built on it have one absent
  // case to handle. The pointer refers into the parsed document and is valid only while that
  // document lives unchanged.
  static const Json* Member(const Json& obj, std::string_view key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
  }

  // Ends the walk by throwing, and TryRead or TryReadReward turns the message into its error text.
  // A string in place of a row list gives "popup.rows: expected a list, got a string". Being
  // noreturn, it can stand as the last statement of a function that returns a value.
  [[noreturn]] static void Fail(const std::string& path, std::string_view wanted, const Json& got) {
    throw DocumentError(path + ": expected " + std::string(wanted) + ", got " + KindOf(got));
  }

  // Null means the key is absent or null, which is allowed; a value of another kind throws. A
  // non-null result is therefore known to be an object, and the record readers rely on that.
  static const Json* Object(const Json& obj, std::string_view key, const std::string& path) {
    const Json* v = Member(obj, key);
    if (v && !v->is_object()) Fail(Join(path, key), "an object", *v);
    return v;
  }

  // Reads a whole number that fits an int, and throws for any other value that is present. The
  // wider return type leaves room to test the range before narrowing.
  std::optional<long long> Integer(const Json& obj, std::string_view key, const std::string& path) {
    const Json* v = Member(obj, key);
    if (!v) return std::nullopt;
    std::string where = Join(path, key);
    if (v->is_number_integer()) {
      // Large unsigned values are turned away before the signed read below, since one above the
      // long long range would wrap there and could pass as a small or negative number.
      if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        Fail(where, "an integer in range", *v);
      long long n = v->get<long long>();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) Fail(where, "an integer in range", *v);
      return n;
    }
    // A number written with a fraction or exponent is accepted when its value is whole: 3.0 reads
    // as 3, while 2.5 falls through to the failure below.
    if (v->is_number_float()) {
      double d = v->get<double>();
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= std::numeric_limits<int>::max()) {
        return static_cast<long long>(d);
      }
    }
    Fail(where, "an integer", *v);
  }

  // Integer has already held the value to the int range, so the cast loses nothing.
  std::optional<int> Int(const Json& obj, std::string_view key, const std::string& path) {
    auto n = Integer(obj, key, path);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
  }

  // Corrects an out-of-range number instead of refusing the document. With limits 1..200, a font
  // size of 500 becomes 200 and leaves a warning, while a font size given as text still throws.
  std::optional<int> ClampedInt(const Json& obj, std::string_view key, const std::string& path, int lo, int hi) {
    auto n = Int(obj, key, path);
    if (!n) return n;
    int c = std::clamp(*n, lo, hi);
    if (c != *n) warnings.push_back(fmt::format("{}: {} is out of {}..{}; {} is used", Join(path, key), *n, lo, hi, c));
    return c;
  }

  std::optional<float> Float(const Json& obj, std::string_view key, const std::string& path, float lo, float hi) {
    const Json* v = Member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) Fail(Join(path, key), "a number", *v);
    double d = v->get<double>();
    // The clamp runs on the double, before narrowing, so a number such as 1e300 becomes the upper
    // limit instead of overflowing the float.
    float c = static_cast<float>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
    if (static_cast<double>(c) != d) {
      warnings.push_back(fmt::format("{}: {} is out of {}..{}; {} is used", Join(path, key), d, lo, hi, c));
    }
    return c;
  }

  // Only true and false are accepted; 0 and 1 are numbers and fail the read. An absent result
  // stays distinct from false, so a consumer can tell "not set" from "off".
  static std::optional<bool> Bool(const Json& obj, std::string_view key, const std::string& path) {
    const Json* v = Member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) Fail(Join(path, key), "a bool", *v);
    return v->get<bool>();
  }

  // Keeps an absent string apart from an empty one, which Text below does not.
  static std::optional<std::string> String(const Json& obj, std::string_view key, const std::string& path) {
    const Json* v = Member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) Fail(Join(path, key), "a string", *v);
    return v->get<std::string>();
  }

  // For record fields that are plain strings: absent, null and "" all come out as the empty
  // string.
  static std::string Text(const Json& obj, std::string_view key, const std::string& path) {
    return String(obj, key, path).value_or(std::string());
  }

  // An unknown name costs only this field: it is warned about and read as empty, the same as no
  // alignment. A known name is returned as written, letter case included, so whoever looks it up
  // must ignore case too.
  std::string Alignment(const Json& obj, std::string_view key, const std::string& path) {
    std::string text = Text(obj, key, path);
    if (text.empty() || IsAnchorName(text)) return text;
    warnings.push_back(fmt::format("{}: \"{}\" is not an alignment; ignored", Join(path, key), text));
    return std::string();
  }

  // Colours are lenient where other fields are strict: even a value of the wrong kind, such as a
  // number, gives a warning and an absent colour rather than a failure. The dump puts the
  // offending value into the message as JSON.
  std::optional<engine::Color> Color(const Json& obj, std::string_view key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    auto color = RCRiiColorJsonConverter::Read(*it);
    if (!color) warnings.push_back(fmt::format("{}: {} is not a colour; ignored", Join(path, key), it->dump()));
    return color;
  }

  // A vector whose components are clamped to lo..hi.
  std::optional<engine::Vector2> Vector(const Json& obj, std::string_view key, const std::string& path, float lo, float hi) {
    // The value goes to the converter even when it is null, unlike in the readers that use Member;
    // the converter decides what counts as a vector.
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    std::optional<engine::Vector2> v;
    std::string error;
    std::string where = Join(path, key);
    // The converter reports a malformed vector through its error text. Rethrowing it with the path
    // in front makes it refuse the document like any other wrong kind.
    if (!RCRiiVector2JsonConverter::Read(*it, v, error)) throw DocumentError(where + ": " + error);
    // The converter can succeed without giving a vector, and there is then nothing to clamp.
    if (!v) return v;
    // Each component is clamped by itself: an anchor of (1.5, 0.5) with limits 0..1 becomes (1,
    // 0.5), and the warning names both pairs.
    engine::Vector2 c{std::clamp(v->x, lo, hi), std::clamp(v->y, lo, hi)};
    if (c.x != v->x || c.y != v->y) {
      warnings.push_back(fmt::format("{}: ({}, {}) is out of {}..{}; ({}, {}) is used", where, v->x, v->y, lo, hi, c.x, c.y));
    }
    return c;
  }

  // Reads a list by calling "each" on every element with an indexed path such as "popup.rows[2]".
  // An empty list gives a present, empty vector, while a missing or null one gives no vector. One
  // element that throws refuses the document, so no shortened list is returned.
  template <class T, class F>
  std::optional<std::vector<T>> List(const Json& obj, std::string_view key, const std::string& path, F&& each) {
    const Json* v = Member(obj, key);
    if (!v) return std::nullopt;
    std::string where = Join(path, key);
    if (!v->is_array()) Fail(where, "a list", *v);
    std::vector<T> out;
    // Elements are passed on unchecked, nulls included, so "each" has to test the kind itself, as
    // Pattern, Block and Row do.
    for (std::size_t i = 0; i < v->size(); ++i) out.push_back(each((*v)[i], where + "[" + std::to_string(i) + "]"));
    return out;
  }

  // Reads an optional nested object: the kind is checked here and the path extended, so "read"
  // receives a real object and its own full path. An empty object still gives a present record
  // with nothing set in it.
  template <class T, class F>
  std::optional<T> Record(const Json& obj, std::string_view key, const std::string& path, F&& read) {
    const Json* v = Object(obj, key, path);
    if (!v) return std::nullopt;
    return read(*v, Join(path, key));
  }

  // ---- the records ----

  static constexpr float kLength = 4096.0f;

  // Sizes are held to 0..4096 and positions to -4096..4096, while anchors and pivot are fractions
  // held to 0..1. A position of (5000, -10) thus becomes (4096, -10).
  RCRiiTransformConfigDTO Transform(const Json& o, const std::string& p) {
    Known(o, p, {"size", "position", "anchor_min", "anchor_max", "pivot"});
    RCRiiTransformConfigDTO t;
    t.size = Vector(o, "size", p, 0.0f, kLength);
    t.position = Vector(o, "position", p, -kLength, kLength);
    t.anchor_min = Vector(o, "anchor_min", p, 0.0f, 1.0f);
    t.anchor_max = Vector(o, "anchor_max", p, 0.0f, 1.0f);
    t.pivot = Vector(o, "pivot", p, 0.0f, 1.0f);
    return t;
  }

  RCRiiBackgroundConfigDTO Background(const Json& o, const std::string& p) {
    Known(o, p, {"image", "color", "border"});
    // The braces fill the record by position, so these reads must stay in the order of its fields;
    // swapping the two colours would still compile.
    return {String(o, "image", p), Color(o, "color", p), Color(o, "border", p)};
  }

  // Takes a pointer because the owning records hold their spacing directly, not as an optional; a
  // missing object gives a spacing with both directions absent. Negative values are allowed down
  // to -4096.
  RCRiiSpacingConfigDTO Spacing(const Json* o, const std::string& p) {
    if (!o) return {};
    Known(*o, p, {"horizontal", "vertical"});
    return {Float(*o, "horizontal", p, -kLength, kLength), Float(*o, "vertical", p, -kLength, kLength)};
  }

  RCRiiPaddingConfigDTO Padding(const Json& o, const std::string& p) {
    Known(o, p, {"left", "right", "top", "bottom"});
    int l = static_cast<int>(kLength);
    // Left, right, top, bottom is the declaration order of the record. All four have the same
    // type, so the compiler would not notice a swap.
    return {ClampedInt(o, "left", p, -l, l), ClampedInt(o, "right", p, -l, l), ClampedInt(o, "top", p, -l, l),
            ClampedInt(o, "bottom", p, -l, l)};
  }

  RCRiiImageConfigDTO Image(const Json& o, const std::string& p) {
    Known(o, p, {"image_url", "tint_color", "preserve_aspect"});
    return {String(o, "image_url", p), Color(o, "tint_color", p), Bool(o, "preserve_aspect", p)};
  }

  // Used on list elements, which arrive unchecked, so the kind test comes first; a null in the
  // list refuses the document.
  RCRiiRewardTextPatternDTO Pattern(const Json& o, const std::string& p) {
    if (!o.is_object()) Fail(p, "an object", o);
    Known(o, p, {"type", "localization_code", "text_pattern"});
    RCRiiRewardTextPatternDTO r;
    // Without a type the pattern keeps the record's default, Empty. A number is cast as it stands,
    // so code that switches on the type must cope with values outside the named ones.
    if (auto t = Int(o, "type", p)) r.type = static_cast<QVRiiRewardType>(*t);
    r.localization_code = Text(o, "localization_code", p);
    r.text_pattern = Text(o, "text_pattern", p);
    return r;
  }

  // The plain string fields cannot tell a missing key from an empty text; the optional ones can. A
  // font size is held to 1..200 and an outline size to -16..16, whereas max_lines accepts any int.
  RCRiiTextConfigDTO TextRecord(const Json& o, const std::string& p) {
    Known(o, p, {"text", "localization_code", "text_pattern", "patterns", "font_size", "font_color", "align", "font",
                 "border", "border_size", "max_lines"});
    RCRiiTextConfigDTO t;
    t.text = Text(o, "text", p);
    t.localization_code = Text(o, "localization_code", p);
    t.text_pattern = Text(o, "text_pattern", p);
    t.patterns = List<RCRiiRewardTextPatternDTO>(o, "patterns", p, [&](const Json& e, const std::string& ep) { return Pattern(e, ep); });
    t.font_size = ClampedInt(o, "font_size", p, 1, 200);
    t.font_color = Color(o, "font_color", p);
    t.align = Alignment(o, "align", p);
    t.font = Text(o, "font", p);
    t.border = Color(o, "border", p);
    t.border_size = Float(o, "border_size", p, -16.0f, 16.0f);
    t.max_lines = Int(o, "max_lines", p);
    return t;
  }

  RCRiiRewardIconConfigDTO RewardIcon(const Json& o, const std::string& p) {
    Known(o, p, {"soft_icon", "hard_icon", "skip_icon", "remove_banner_icon", "remove_ad_icon", "custom_icon",
                 "lootbox_icon", "empty_icon"});
    // Eight fields of one type are filled by position, so the order here has to follow the
    // record's declaration; a swapped pair would compile and show the wrong picture for a reward.
    return {String(o, "soft_icon", p),      String(o, "hard_icon", p),   String(o, "skip_icon", p),
            String(o, "remove_banner_icon", p), String(o, "remove_ad_icon", p), String(o, "custom_icon", p),
            String(o, "lootbox_icon", p),   String(o, "empty_icon", p)};
  }

  // Serves the icons, title and texts of a button as well as the four parts of a timer, so a key
  // added here becomes legal in all of them.
  RCRiiButtonElementConfigDTO Element(const Json& o, const std::string& p) {
    Known(o, p, {"image", "text", "transform", "background", "is_enabled", "visibleFor"});
    RCRiiButtonElementConfigDTO e;
    e.image = String(o, "image", p);
    e.text = Record<RCRiiTextConfigDTO>(o, "text", p, [&](const Json& v, const std::string& vp) { return TextRecord(v, vp); });
    e.transform = Record<RCRiiTransformConfigDTO>(o, "transform", p, [&](const Json& v, const std::string& vp) { return Transform(v, vp); });
    e.background = Record<RCRiiBackgroundConfigDTO>(o, "background", p, [&](const Json& v, const std::string& vp) { return Background(v, vp); });
    e.is_enabled = Bool(o, "is_enabled", p);
    // No list and an empty list stay different: the first leaves visible_for unset, the second
    // sets it with no types in it.
    e.visible_for = List<QVRiiRewardType>(o, "visibleFor", p, [&](const Json& v, const std::string& vp) {
      // Stricter than Int: the element must be written as an integer, so 2.0 is refused here
      // although Int would take it as 2.
      if (!v.is_number_integer()) Fail(vp, "a reward type number", v);
      return static_cast<QVRiiRewardType>(v.get<int>());
    });
    return e;
  }

  // Close to Element, but it carries a set of pictures per reward type in place of a single image,
  // and has no text or visibleFor key.
  RCRiiRewardIconElementConfigDTO RewardIconElement(const Json& o, const std::string& p) {
    Known(o, p, {"rewardIcon", "transform", "background", "is_enabled"});
    RCRiiRewardIconElementConfigDTO e;
    e.reward_icon = Record<RCRiiRewardIconConfigDTO>(o, "rewardIcon", p, [&](const Json& v, const std::string& vp) { return RewardIcon(v, vp); });
    e.transform = Record<RCRiiTransformConfigDTO>(o, "transform", p, [&](const Json& v, const std::string& vp) { return Transform(v, vp); });
    e.background = Record<RCRiiBackgroundConfigDTO>(o, "background", p, [&](const Json& v, const std::string& vp) { return Background(v, vp); });
    e.is_enabled = Bool(o, "is_enabled", p);
    return e;
  }

  // A part can be given in a short form ("iconTop", "title") and in an element form
  // ("iconTopElement", "titleElement"). Both are read side by side with no precedence applied, so
  // that choice is left to whoever uses the record.
  RCRiiButtonConfigDTO Button(const Json& o, const std::string& p) {
    Known(o, p, {"iconTop", "iconMiddle", "iconBottom", "title", "text", "textReward", "rewardIcon", "rewardIconElement",
                 "iconTopElement", "iconMiddleElement", "iconBottomElement", "titleElement", "textElement",
                 "textRewardElement", "interactable", "type", "ad_type"});
    auto text = [&](const Json& v, const std::string& vp) { return TextRecord(v, vp); };
    auto element = [&](const Json& v, const std::string& vp) { return Element(v, vp); };
    RCRiiButtonConfigDTO b;
    b.icon_top = String(o, "iconTop", p);
    b.icon_middle = String(o, "iconMiddle", p);
    b.icon_bottom = String(o, "iconBottom", p);
    b.title = Record<RCRiiTextConfigDTO>(o, "title", p, text);
    b.text = Record<RCRiiTextConfigDTO>(o, "text", p, text);
    b.text_reward = Record<RCRiiTextConfigDTO>(o, "textReward", p, text);
    b.reward_icon = Record<RCRiiRewardIconConfigDTO>(o, "rewardIcon", p, [&](const Json& v, const std::string& vp) { return RewardIcon(v, vp); });
    b.reward_icon_element = Record<RCRiiRewardIconElementConfigDTO>(o, "rewardIconElement", p, [&](const Json& v, const std::string& vp) { return RewardIconElement(v, vp); });
    b.icon_top_element = Record<RCRiiButtonElementConfigDTO>(o, "iconTopElement", p, element);
    b.icon_middle_element = Record<RCRiiButtonElementConfigDTO>(o, "iconMiddleElement", p, element);
    b.icon_bottom_element = Record<RCRiiButtonElementConfigDTO>(o, "iconBottomElement", p, element);
    b.title_element = Record<RCRiiButtonElementConfigDTO>(o, "titleElement", p, element);
    b.text_element = Record<RCRiiButtonElementConfigDTO>(o, "textElement", p, element);
    b.text_reward_element = Record<RCRiiButtonElementConfigDTO>(o, "textRewardElement", p, element);
    b.interactable = Bool(o, "interactable", p);
    // These two enums are not optional in the result: a missing or null number becomes the value
    // 0. The number is cast without a check against the named values.
    b.type = static_cast<AdButtonAction>(Int(o, "type", p).value_or(0));
    b.ad_type = static_cast<AdType>(Int(o, "ad_type", p).value_or(0));
    return b;
  }

  // Each of the four colours has its own flat key next to an element record for the same part;
  // both are kept as given, and neither fills in for the other.
  RCRiiTimerConfigDTO Timer(const Json& o, const std::string& p) {
    Known(o, p, {"duration_sec", "format", "localization_code", "text_pattern", "text_color", "background_color",
                 "line_color", "border_color", "textElement", "backgroundElement", "lineElement", "borderElement"});
    auto element = [&](const Json& v, const std::string& vp) { return Element(v, vp); };
    RCRiiTimerConfigDTO t;
    t.duration_sec = Int(o, "duration_sec", p);
    t.format = Text(o, "format", p);
    t.localization_code = Text(o, "localization_code", p);
    t.text_pattern = Text(o, "text_pattern", p);
    t.text_color = Color(o, "text_color", p);
    t.background_color = Color(o, "background_color", p);
    t.line_color = Color(o, "line_color", p);
    t.border_color = Color(o, "border_color", p);
    t.text_element = Record<RCRiiButtonElementConfigDTO>(o, "textElement", p, element);
    t.background_element = Record<RCRiiButtonElementConfigDTO>(o, "backgroundElement", p, element);
    t.line_element = Record<RCRiiButtonElementConfigDTO>(o, "lineElement", p, element);
    t.border_element = Record<RCRiiButtonElementConfigDTO>(o, "borderElement", p, element);
    return t;
  }

  // Reads the entries of a row's block list and also a view's "common" block. List entries come
  // unchecked, so the object test is needed for them.
  RCRiiBlockConfigDTO Block(const Json& o, const std::string& p) {
    if (!o.is_object()) Fail(p, "an object", o);
    Known(o, p, {"id", "type", "position", "is_enabled", "transform", "background", "text", "image", "button", "timer",
                 "reward_icon"});
    RCRiiBlockConfigDTO b;
    b.id = String(o, "id", p);
    // The type is kept as free text. A block record is read whether or not it matches, so a block
    // may carry, say, both a button and a timer.
    b.type = Text(o, "type", p);
    b.position = Int(o, "position", p);
    b.is_enabled = Bool(o, "is_enabled", p);
    b.transform = Record<RCRiiTransformConfigDTO>(o, "transform", p, [&](const Json& v, const std::string& vp) { return Transform(v, vp); });
    b.background = Record<RCRiiBackgroundConfigDTO>(o, "background", p, [&](const Json& v, const std::string& vp) { return Background(v, vp); });
    b.text = Record<RCRiiTextConfigDTO>(o, "text", p, [&](const Json& v, const std::string& vp) { return TextRecord(v, vp); });
    b.image = Record<RCRiiImageConfigDTO>(o, "image", p, [&](const Json& v, const std::string& vp) { return Image(v, vp); });
    b.button = Record<RCRiiButtonConfigDTO>(o, "button", p, [&](const Json& v, const std::string& vp) { return Button(v, vp); });
    b.timer = Record<RCRiiTimerConfigDTO>(o, "timer", p, [&](const Json& v, const std::string& vp) { return Timer(v, vp); });
    b.reward_icon = Record<RCRiiRewardIconConfigDTO>(o, "reward_icon", p, [&](const Json& v, const std::string& vp) { return RewardIcon(v, vp); });
    return b;
  }

  // Like Block, it receives raw list elements and must test their kind before looking up keys.
  RCRiiRowConfigDTO Row(const Json& o, const std::string& p) {
    if (!o.is_object()) Fail(p, "an object", o);
    Known(o, p, {"id", "position", "is_enabled", "height", "transform", "spacing", "padding", "align", "layout_enabled",
                 "child_control_width", "child_control_height", "blocks"});
    RCRiiRowConfigDTO r;
    r.id = String(o, "id", p);
    r.position = Int(o, "position", p);
    r.is_enabled = Bool(o, "is_enabled", p);
    r.height = Float(o, "height", p, 0.0f, kLength);
    r.transform = Record<RCRiiTransformConfigDTO>(o, "transform", p, [&](const Json& v, const std::string& vp) { return Transform(v, vp); });
    // Object checks the kind under the row's path, and Spacing needs the path already extended, so
    // that a bad value is reported as, for example, "popup.rows[0].spacing.vertical".
    r.spacing = Spacing(Object(o, "spacing", p), Join(p, "spacing"));
    r.padding = Record<RCRiiPaddingConfigDTO>(o, "padding", p, [&](const Json& v, const std::string& vp) { return Padding(v, vp); });
    r.align = Alignment(o, "align", p);
    r.layout_enabled = Bool(o, "layout_enabled", p);
    r.child_control_width = Bool(o, "child_control_width", p);
    r.child_control_height = Bool(o, "child_control_height", p);
    // List returns nothing for a missing key and for null alike. Testing for the key first keeps
    // the record's default empty list when "blocks" is missing, and lets only an explicit null
    // clear it.
    if (o.contains("blocks")) {
      r.blocks = List<RCRiiBlockConfigDTO>(o, "blocks", p, [&](const Json& v, const std::string& vp) { return Block(v, vp); });
    }
    return r;
  }

  // A view missing from the document gives a default customization, so the caller gets a usable
  // record for all four views.
  RCRiiUiCustomizationDTO Customization(const Json* o, const std::string& p) {
    RCRiiUiCustomizationDTO c;
    if (!o) return c;
    Known(*o, p, {"rows", "spacing", "background", "transform", "align", "layout_enabled", "common"});
    // As with a row's blocks, the default of the record survives a missing key, and an explicit
    // null replaces it with no list.
    if (o->contains("rows")) {
      c.rows = List<RCRiiRowConfigDTO>(*o, "rows", p, [&](const Json& v, const std::string& vp) { return Row(v, vp); });
    }
    c.spacing = Spacing(Object(*o, "spacing", p), Join(p, "spacing"));
    c.background = Record<RCRiiBackgroundConfigDTO>(*o, "background", p, [&](const Json& v, const std::string& vp) { return Background(v, vp); });
    c.transform = Record<RCRiiTransformConfigDTO>(*o, "transform", p, [&](const Json& v, const std::string& vp) { return Transform(v, vp); });
    c.align = Alignment(*o, "align", p);
    c.layout_enabled = Bool(*o, "layout_enabled", p);
    // One block, not a list; when it is missing, the field keeps what the record starts with.
    if (const Json* common = Object(*o, "common", p)) c.common = Block(*common, Join(p, "common"));
    return c;
  }

  // The root path is empty, so top-level keys show up in messages without a prefix. The caller
  // must have made sure that the root is an object.
  RCRiiUiConfigDTO Document(const Json& o) {
    Known(o, "", {"pause_game_when_popup_full", "popup", "icon", "notif", "skip_notif"});
    RCRiiUiConfigDTO d;
    // A missing or null value keeps the record's default of 1. Any int is stored as given, not
    // only 0 and 1.
    if (auto pause = Int(o, "pause_game_when_popup_full", "")) d.pause_game_when_popup_full = *pause;
    d.popup = Customization(Object(o, "popup", ""), "popup");
    d.icon = Customization(Object(o, "icon", ""), "icon");
    d.notif = Customization(Object(o, "notif", ""), "notif");
    d.skip_notif = Customization(Object(o, "skip_notif", ""), "skip_notif");
    return d;
  }
};

// ---- writing ----

void PutColor(Json& o, const char* key, const std::optional<engine::Color>& c) {
  // An absent colour writes no key at all, so reading the output back finds it absent again. The
  // helpers below follow the same rule.
  if (c) o[key] = RCRiiColorJsonConverter::Write(*c);
}
void PutVector(Json& o, const char* key, const std::optional<engine::Vector2>& v) {
  if (v) o[key] = RCRiiVector2JsonConverter::Write(*v);
}
template <class T>
void Put(Json& o, const char* key, const std::optional<T>& v) {
  if (v) o[key] = *v;
}

// Returns an object even when nothing is set, so a record that is present but empty is written as
// {} and reads back as present.
Json WriteTransform(const RCRiiTransformConfigDTO& t) {
  Json o = Json::object();
  PutVector(o, "size", t.size);
  PutVector(o, "position", t.position);
  PutVector(o, "anchor_min", t.anchor_min);
  PutVector(o, "anchor_max", t.anchor_max);
  PutVector(o, "pivot", t.pivot);
  return o;
}

Json WriteBackground(const RCRiiBackgroundConfigDTO& b) {
  Json o = Json::object();
  Put(o, "image", b.image);
  PutColor(o, "color", b.color);
  PutColor(o, "border", b.border);
  return o;
}

Json WriteText(const RCRiiTextConfigDTO& t) {
  Json o = Json::object();
  // The plain string fields are written even when empty. That loses nothing, since the reader
  // takes "" and a missing key as the same.
  o["text"] = t.text;
  o["localization_code"] = t.localization_code;
  o["text_pattern"] = t.text_pattern;
  if (t.patterns) {
    Json list = Json::array();
    for (const auto& p : *t.patterns) {
      // The JSON library turns a braced list into an object when each entry is a pair starting
      // with a string, as here; an entry of another shape would turn the whole into an array.
      list.push_back(Json{{"type", static_cast<int>(p.type)}, {"localization_code", p.localization_code},
                          {"text_pattern", p.text_pattern}});
    }
    o["patterns"] = list;
  }
  Put(o, "font_size", t.font_size);
  PutColor(o, "font_color", t.font_color);
  o["align"] = t.align;
  o["font"] = t.font;
  PutColor(o, "border", t.border);
  Put(o, "border_size", t.border_size);
  Put(o, "max_lines", t.max_lines);
  return o;
}

Json WriteRewardIcon(const RCRiiRewardIconConfigDTO& r) {
  Json o = Json::object();
  Put(o, "soft_icon", r.soft_icon);
  Put(o, "hard_icon", r.hard_icon);
  Put(o, "skip_icon", r.skip_icon);
  Put(o, "remove_banner_icon", r.remove_banner_icon);
  Put(o, "remove_ad_icon", r.remove_ad_icon);
  Put(o, "custom_icon", r.custom_icon);
  Put(o, "lootbox_icon", r.lootbox_icon);
  Put(o, "empty_icon", r.empty_icon);
  return o;
}

Json WriteElement(const RCRiiButtonElementConfigDTO& e) {
  Json o = Json::object();
  Put(o, "image", e.image);
  if (e.text) o["text"] = WriteText(*e.text);
  if (e.transform) o["transform"] = WriteTransform(*e.transform);
  if (e.background) o["background"] = WriteBackground(*e.background);
  Put(o, "is_enabled", e.is_enabled);
  // Reward types go out as integers, the one form the reader accepts for them. An empty list is
  // written as [], which keeps it distinct from no list.
  if (e.visible_for) {
    Json list = Json::array();
    for (auto t : *e.visible_for) list.push_back(static_cast<int>(t));
    o["visibleFor"] = list;
  }
  return o;
}

// Applies one of the Write functions to a present record and leaves the key out for an absent one,
// the counterpart of Decoder::Record.
template <class T, class F>
void PutRecord(Json& o, const char* key, const std::optional<T>& v, F&& write) {
  if (v) o[key] = write(*v);
}

}  // namespace

// Returns a document or sets error, which is left untouched on success. Problems that do not
// refuse the document go to the log from here, so callers need not look for them.
std::optional<RCRiiUiConfigDTO> RCRiiUiConfigReader::TryRead(std::string_view text, std::string& error) {
  // The cap is tested on the raw bytes, before the parser spends time and memory on the text. A
  // text of exactly the cap still passes.
  if (text.size() > kMaxDocumentBytes) {
    error = fmt::format("the document is {} bytes, over the cap of {} bytes", text.size(), kMaxDocumentBytes);
    return std::nullopt;
  }
  // The kit's parse, with the engine's nesting bound: a deeply nested text reads as a malformed one.
  Json root = QVUtils::ParseJson(text, false);
  // With exceptions turned off, a parse failure shows as a discarded value. It must be tested
  // before the object check, which would otherwise describe it as an object.
  if (root.is_discarded()) {
    error = "not a JSON document";
    return std::nullopt;
  }
  // The JSON text null counts as a valid document that sets nothing, so it yields the defaults
  // without an error.
  if (root.is_null()) return RCRiiUiConfigDTO{};
  if (!root.is_object()) {
    error = "(document): expected an object, got " + KindOf(root);
    return std::nullopt;
  }
  // The decoder collects messages as it goes, so each call uses a fresh one; a shared one would
  // repeat the messages of earlier documents.
  Decoder decoder;
  try {
    RCRiiUiConfigDTO doc = decoder.Document(root);
    if (!decoder.unknownKeys.empty()) {
      std::string names;
      // The separator is added only once a name is present, which gives "popup.foo, icon.bar" with
      // no leading comma.
      for (const auto& k : decoder.unknownKeys) names += (names.empty() ? "" : ", ") + k;
      YorvoKitDebug::LogWarning("[RII] rii_config_ui: unknown keys ignored: " + names);
    }
    for (const auto& w : decoder.warnings) YorvoKitDebug::LogWarning("[RII] rii_config_ui: " + w);
    return doc;
  } catch (const DocumentError& e) {
    error = e.what();
    return std::nullopt;
  }
}

// For callers that need a document whatever the text holds: a refused one is logged as an error
// and replaced by the defaults, with nothing kept from its readable parts.
RCRiiUiConfigDTO RCRiiUiConfigReader::Read(std::string_view text) {
  // No text means that no customization was supplied, so the defaults are returned without an
  // error line.
  if (text.empty()) return RCRiiUiConfigDTO{};
  std::string error;
  if (auto doc = TryRead(text, error)) return *doc;
  // The document itself goes into the line, cut so a huge one cannot flood the log.
  constexpr std::size_t kShown = 1024;
  std::string shown(text.substr(0, kShown));
  // The dots show that the text was cut; a text of exactly 1024 bytes is logged whole and without
  // them.
  if (text.size() > kShown) shown += "...";
  YorvoKitDebug::LogError(fmt::format("Failed to deserialize {}: {}. Json: {}", "RCRiiUiConfigDTO", error, shown));
  return RCRiiUiConfigDTO{};
}

// Decodes the flat reward record with the same integer and string rules as the document. It
// differs from TryRead in that a null root is refused, no size cap is applied, and unknown keys
// are not reported.
std::optional<RCRiiRewardItemDTO> RCRiiUiConfigReader::TryReadReward(std::string_view text, std::string& error) {
  // The kit's parse, with the engine's nesting bound: a deeply nested text reads as a malformed one.
  Json root = QVUtils::ParseJson(text, false);
  if (root.is_discarded() || !root.is_object()) {
    // The discarded case is asked first because KindOf has no word for it and would call it an
    // object.
    error = root.is_discarded() ? "not a JSON document" : "expected an object, got " + KindOf(root);
    return std::nullopt;
  }
  Decoder decoder;
  try {
    RCRiiRewardItemDTO r;
    // Each field is assigned only when present, so an empty object gives the record's defaults:
    // type 7 and zero for the three other numbers. A value of the wrong kind refuses the reward as
    // a whole.
    if (auto v = decoder.Int(root, "type", "")) r.type = *v;
    if (auto v = decoder.Int(root, "amount", "")) r.amount = *v;
    if (auto v = decoder.Int(root, "duration", "")) r.duration = *v;
    r.localization_code = Decoder::Text(root, "localization_code", "");
    if (auto v = decoder.Int(root, "probability", "")) r.probability = *v;
    return r;
  } catch (const DocumentError& e) {
    error = e.what();
    return std::nullopt;
  }
}

// The inverse of Decoder::Block, using the same keys. The JSON type keeps insertion order, so the
// order of these statements is the order of keys in the output.
nlohmann::ordered_json RCRiiUiConfigReader::WriteBlock(const RCRiiBlockConfigDTO& b) {
  Json o = Json::object();
  Put(o, "id", b.id);
  o["type"] = b.type;
  Put(o, "position", b.position);
  Put(o, "is_enabled", b.is_enabled);
  PutRecord(o, "transform", b.transform, WriteTransform);
  PutRecord(o, "background", b.background, WriteBackground);
  PutRecord(o, "text", b.text, WriteText);
  // Image, button and timer are written in place because no Write function exists for them; the
  // inner object is attached to the block after it has been filled.
  if (b.image) {
    Json i = Json::object();
    Put(i, "image_url", b.image->image_url);
    PutColor(i, "tint_color", b.image->tint_color);
    Put(i, "preserve_aspect", b.image->preserve_aspect);
    o["image"] = i;
  }
  if (b.button) {
    const auto& s = *b.button;
    Json i = Json::object();
    Put(i, "iconTop", s.icon_top);
    Put(i, "iconMiddle", s.icon_middle);
    Put(i, "iconBottom", s.icon_bottom);
    PutRecord(i, "title", s.title, WriteText);
    PutRecord(i, "text", s.text, WriteText);
    PutRecord(i, "textReward", s.text_reward, WriteText);
    PutRecord(i, "rewardIcon", s.reward_icon, WriteRewardIcon);
    // This record differs from the other elements in holding a set of reward pictures, so
    // WriteElement does not fit it.
    if (s.reward_icon_element) {
      Json e = Json::object();
      PutRecord(e, "rewardIcon", s.reward_icon_element->reward_icon, WriteRewardIcon);
      PutRecord(e, "transform", s.reward_icon_element->transform, WriteTransform);
      PutRecord(e, "background", s.reward_icon_element->background, WriteBackground);
      Put(e, "is_enabled", s.reward_icon_element->is_enabled);
      i["rewardIconElement"] = e;
    }
    PutRecord(i, "iconTopElement", s.icon_top_element, WriteElement);
    PutRecord(i, "iconMiddleElement", s.icon_middle_element, WriteElement);
    PutRecord(i, "iconBottomElement", s.icon_bottom_element, WriteElement);
    PutRecord(i, "titleElement", s.title_element, WriteElement);
    PutRecord(i, "textElement", s.text_element, WriteElement);
    PutRecord(i, "textRewardElement", s.text_reward_element, WriteElement);
    Put(i, "interactable", s.interactable);
    // Both enums are written as numbers, even at 0. A button read without these keys therefore
    // gains them in the output, and they read back as the same values.
    i["type"] = static_cast<int>(s.type);
    i["ad_type"] = static_cast<int>(s.ad_type);
    o["button"] = i;
  }
  if (b.timer) {
    const auto& t = *b.timer;
    Json i = Json::object();
    Put(i, "duration_sec", t.duration_sec);
    // The three plain strings appear even when empty, while the duration and the colours appear
    // only when set, which matches what Timer can tell apart.
    i["format"] = t.format;
    i["localization_code"] = t.localization_code;
    i["text_pattern"] = t.text_pattern;
    PutColor(i, "text_color", t.text_color);
    PutColor(i, "background_color", t.background_color);
    PutColor(i, "line_color", t.line_color);
    PutColor(i, "border_color", t.border_color);
    PutRecord(i, "textElement", t.text_element, WriteElement);
    PutRecord(i, "backgroundElement", t.background_element, WriteElement);
    PutRecord(i, "lineElement", t.line_element, WriteElement);
    PutRecord(i, "borderElement", t.border_element, WriteElement);
    o["timer"] = i;
  }
  PutRecord(o, "reward_icon", b.reward_icon, WriteRewardIcon);
  return o;
}

}  // namespace YorvoKitInternal
