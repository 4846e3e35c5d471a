#pragma once
// One value that crosses the Java bridge: null, a bool, an int (32 bits), a long (64 bits), a float,
// a text, an array of values, or an object (an instance or a proxy). Reading a value as another kind
// follows Java's widening rules (int to long or float, long to float); null reads as an empty text,
// an empty array or no object, and fails for the primitive kinds.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/bridge/java_exception.hpp"

namespace engine {

class JavaObject;
class JavaValue;
using JavaArray = std::vector<JavaValue>;

class JavaValue {
 public:
  enum class Kind { Null, Bool, Int, Long, Float, Text, Array, Object };

  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool v) : value_(v) {}
  JavaValue(std::int32_t v) : value_(v) {}
  JavaValue(std::int64_t v) : value_(v) {}
  JavaValue(float v) : value_(v) {}
  JavaValue(std::string v) : value_(std::move(v)) {}
  JavaValue(std::string_view v) : value_(std::string(v)) {}
  JavaValue(const char* v) : value_(std::string(v ? v : "")) {}
  JavaValue(JavaArray v) : value_(std::move(v)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<JavaObject, T>>>
  JavaValue(std::shared_ptr<T> object) {
    if (object) value_ = std::shared_ptr<JavaObject>(std::move(object));
  }

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  // "null", "bool", "int", "long", "float", "text", "array", "object".
  static std::string_view KindName(Kind kind);

  // The value as T (bool, int32_t, int64_t, float, std::string, JavaArray or
  // std::shared_ptr<JavaObject>); a kind that does not convert throws java.lang.ClassCastException.
  template <class T>
  T As() const;

  // A readable form for logs and recorded calls: texts quoted, arrays in brackets.
  std::string ToString() const;

  bool operator==(const JavaValue& other) const;

 private:
  [[noreturn]] void Mismatch(std::string_view wanted) const;

  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, JavaArray,
               std::shared_ptr<JavaObject>>
      value_;
};

// The JavaValue of a C++ argument: texts, bools, integers (up to 32 bits become ints, 64-bit ones
// longs), floats, arrays, objects and values pass; anything else does not compile.
template <class T>
JavaValue ToJavaValue(T&& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, JavaValue>) {
    return std::forward<T>(value);
  } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
    return JavaValue();
  } else if constexpr (std::is_same_v<D, bool>) {
    return JavaValue(static_cast<bool>(value));
  } else if constexpr (std::is_integral_v<D>) {
    static_assert(sizeof(D) <= 8, "integer too wide for the bridge");
    if constexpr (sizeof(D) <= 4) {
      return JavaValue(static_cast<std::int32_t>(value));
    } else {
      return JavaValue(static_cast<std::int64_t>(value));
    }
  } else if constexpr (std::is_same_v<D, float>) {
    return JavaValue(value);
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    return JavaValue(value ? std::string(value) : std::string());
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return JavaValue(std::string_view(value));
  } else if constexpr (std::is_same_v<D, JavaArray>) {
    return JavaValue(std::forward<T>(value));
  } else {
    return JavaValue(std::forward<T>(value));  // shared pointers to objects
  }
}

template <class T>
T JavaValue::As() const {
  if constexpr (std::is_same_v<T, JavaValue>) {
    return *this;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto* v = std::get_if<bool>(&value_)) return *v;
    Mismatch("bool");
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    if (auto* v = std::get_if<std::int32_t>(&value_)) return *v;
    Mismatch("int");
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    if (auto* v = std::get_if<std::int64_t>(&value_)) return *v;
    if (auto* v = std::get_if<std::int32_t>(&value_)) return *v;
    Mismatch("long");
  } else if constexpr (std::is_same_v<T, float>) {
    if (auto* v = std::get_if<float>(&value_)) return *v;
    if (auto* v = std::get_if<std::int32_t>(&value_)) return static_cast<float>(*v);
    if (auto* v = std::get_if<std::int64_t>(&value_)) return static_cast<float>(*v);
    Mismatch("float");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (auto* v = std::get_if<std::string>(&value_)) return *v;
    if (IsNull()) return {};
    Mismatch("text");
  } else if constexpr (std::is_same_v<T, JavaArray>) {
    if (auto* v = std::get_if<JavaArray>(&value_)) return *v;
    if (IsNull()) return {};
    Mismatch("array");
  } else if constexpr (std::is_same_v<T, std::shared_ptr<JavaObject>>) {
    if (auto* v = std::get_if<std::shared_ptr<JavaObject>>(&value_)) return *v;
    if (IsNull()) return nullptr;
    Mismatch("object");
  } else {
    static_assert(sizeof(T) == 0, "not a bridge value type");
  }
}

}  // namespace engine
