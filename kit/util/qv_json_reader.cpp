/*
 * Walks a JSON document in step with a record's field visits. A stack of frames marks the object
 * or array being read: BeginRecord and BeginList push one, the matching End call pops it, and Take
 * finds the next value in the top frame and builds its path for errors. The typed readers then
 * convert that value, or leave the field untouched when Take returns nothing. A value of the wrong
 * kind ends the read with an exception.
 */
#include "kit/util/qv_json_reader.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace YorvoKitInternal {

using Json = nlohmann::ordered_json;

QVJsonReader::QVJsonReader(const Json& root) {
  if (!root.is_object()) Fail("(root)", "an object", root);
  stack_.push_back({&root, "", 0});
}

void QVJsonReader::Fail(const std::string& path, std::string_view wanted, const Json& got) {
  throw QVJsonError((path.empty() ? std::string("(root)") : path) + ": expected " + std::string(wanted) + ", got " +
                    got.type_name());
}

// In an object the value is found by name; in an array the name is ignored and the elements come
// in order. Paths grow from the parent frame, as in "rows[2].title".
const Json* QVJsonReader::Take(std::string_view name, std::string& path) {
  Frame& top = stack_.back();
  const Json* node = nullptr;
  if (top.node->is_array()) {
    path = top.path + "[" + std::to_string(top.next) + "]";
    // The position advances even over a null element, so the following reads stay aligned. There
    // is no bounds check: a caller must read no more elements than BeginList counted.
    node = &(*top.node)[top.next++];
  } else {
    path = top.path.empty() ? std::string(name) : top.path + "." + std::string(name);
    auto it = top.node->find(name);
    if (it != top.node->end()) node = &*it;
  }
  if (node && node->is_null()) return nullptr;
  return node;
}

template <class I>
void QVJsonReader::Integer(std::string_view name, I& v, std::string_view wanted) {
  std::string path;
  const Json* n = Take(name, path);
  if (!n) return;
  if (n->is_number_integer()) {
    // Unsigned values are compared as unsigned, because one above the int64 maximum would turn
    // negative if read as int64.
    if (n->is_number_unsigned()) {
      auto u = n->get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        v = static_cast<I>(u);
        return;
      }
    } else {
      auto s = n->get<std::int64_t>();
      if (s >= std::numeric_limits<I>::min() && s <= std::numeric_limits<I>::max()) {
        v = static_cast<I>(s);
        return;
      }
    }
    Fail(path, std::string(wanted) + " in range", *n);
  }
  if (n->is_number_float()) {
    double d = n->get<double>();
    // Only a float without a fraction passes: 3.0 reads as 3, while 3.5 is refused rather than
    // rounded.
    if (std::floor(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
        d <= static_cast<double>(std::numeric_limits<I>::max())) {
      v = static_cast<I>(d);
      return;
    }
    Fail(path, wanted, *n);
  }
  if (n->is_string()) {
    const auto& s = n->get_ref<const std::string&>();
    I parsed{};
    // The whole text must be the number, so "12px" and " 12" fail, as does a value too large for
    // the type. Parsing into a local leaves the field unchanged on failure.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (ec == std::errc() && end == s.data() + s.size()) {
      v = parsed;
      return;
    }
  }
  Fail(path, wanted, *n);
}

template <class F>
void QVJsonReader::Floating(std::string_view name, F& v) {
  std::string path;
  const Json* n = Take(name, path);
  if (!n) return;
  if (n->is_number()) {
    v = n->get<F>();
    return;
  }
  if (n->is_string()) {
    const auto& s = n->get_ref<const std::string&>();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // strtod reports where it stopped, so trailing text is refused. The empty text needs its own
    // test, since there the stop position equals the end although nothing was read.
    if (!s.empty() && end == s.c_str() + s.size()) {
      v = static_cast<F>(d);
      return;
    }
  }
  Fail(path, "a number", *n);
}

void QVJsonReader::Value(std::string_view name, bool& v) {
  std::string path;
  const Json* n = Take(name, path);
  if (!n) return;
  if (n->is_boolean()) {
    v = n->get<bool>();
  } else if (n->is_number_integer()) {
    // Zero is false and any other integer true; a float such as 1.0 is refused.
    v = n->get<std::int64_t>() != 0;
  } else if (n->is_string() && (*n == "true" || *n == "True" || *n == "false" || *n == "False")) {
    v = (*n == "true" || *n == "True");
  } else {
    Fail(path, "a bool", *n);
  }
}

void QVJsonReader::Value(std::string_view name, int& v) { Integer(name, v, "an integer"); }
void QVJsonReader::Value(std::string_view name, std::int64_t& v) { Integer(name, v, "a long integer"); }
void QVJsonReader::Value(std::string_view name, float& v) { Floating(name, v); }
void QVJsonReader::Value(std::string_view name, double& v) { Floating(name, v); }

void QVJsonReader::Value(std::string_view name, std::string& v) {
  std::string path;
  const Json* n = Take(name, path);
  if (!n) return;
  if (n->is_string()) {
    v = n->get<std::string>();
  } else if (n->is_number() || n->is_boolean()) {
    // The JSON spelling becomes the text, so 5 reads as "5" and true as "true".
    v = n->dump();
  } else {
    Fail(path, "a text", *n);
  }
}

namespace {
// Thrown without looking at the document, so a record declaring such a field cannot be read even
// when the key is absent.
[[noreturn]] void Unsupported(std::string_view name, const char* kind) {
  throw QVJsonError(std::string(name) + ": " + kind + " fields are not read from the kit's JSON");
}
}  // namespace

void QVJsonReader::Value(std::string_view name, engine::Vector2&) { Unsupported(name, "vector"); }
void QVJsonReader::Value(std::string_view name, engine::Vector3&) { Unsupported(name, "vector"); }
void QVJsonReader::Value(std::string_view name, engine::Vector4&) { Unsupported(name, "vector"); }
void QVJsonReader::Value(std::string_view name, engine::Quaternion&) { Unsupported(name, "quaternion"); }
void QVJsonReader::Value(std::string_view name, engine::Color&) { Unsupported(name, "colour"); }
void QVJsonReader::Reference(std::string_view name, engine::ReferenceSlot&) { Unsupported(name, "reference"); }
void QVJsonReader::AssetReference(std::string_view name, engine::AssetSlot&) { Unsupported(name, "asset"); }

void QVJsonReader::EnumValue(std::string_view name, int& value, const engine::EnumNames& names) {
  std::string path;
  const Json* n = Take(name, path);
  if (!n) return;
  if (n->is_string()) {
    for (const auto& e : names) {
      // Names must match exactly, including case.
      if (*n == e.name) {
        value = e.value;
        return;
      }
    }
    Fail(path, "a known name", *n);
  }
  if (n->is_number_integer()) {
    value = static_cast<int>(n->get<std::int64_t>());
    return;
  }
  Fail(path, "an enumeration value", *n);
}

// False means that the key is missing or null and no frame was pushed. EndRecord may follow only a
// true result, or it would pop the parent's frame.
bool QVJsonReader::BeginRecord(std::string_view name) {
  std::string path;
  const Json* n = Take(name, path);
  if (!n) return false;
  if (!n->is_object()) Fail(path, "an object", *n);
  stack_.push_back({n, path, 0});
  return true;
}

void QVJsonReader::EndRecord() { stack_.pop_back(); }

bool QVJsonReader::BeginList(std::string_view name, std::size_t& count) {
  std::string path;
  const Json* n = Take(name, path);
  if (!n) return false;
  if (!n->is_array()) Fail(path, "an array", *n);
  // Gives the caller the number of elements to visit; an empty array still returns true with a
  // count of 0 and still needs its EndList.
  count = n->size();
  stack_.push_back({n, path, 0});
  return true;
}

void QVJsonReader::EndList() { stack_.pop_back(); }

}  // namespace YorvoKitInternal
