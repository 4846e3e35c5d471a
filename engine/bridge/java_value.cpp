/*
 * Describes, prints and compares the tagged value that crosses the bridge. The kind selects which
 * alternative is read, so each case must fetch the type that belongs to its kind.
 */
#include "engine/bridge/java_value.hpp"

#include <fmt/format.h>

#include "engine/bridge/java_object.hpp"

namespace engine {

std::string_view JavaValue::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Long: return "long";
    case Kind::Float: return "float";
    case Kind::Text: return "text";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  return "unknown";
}

// The message names the kind actually held, as in "a text value cannot be read as int".
void JavaValue::Mismatch(std::string_view wanted) const {
  throw JavaException("java.lang.ClassCastException",
                      fmt::format("a {} value cannot be read as {}", KindName(GetKind()), wanted));
}

// Suffixes and quotes keep kinds apart in logs: int 1, long 2 and text a in an array print as [1,
// 2L, "a"].
std::string JavaValue::ToString() const {
  switch (GetKind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return std::get<bool>(value_) ? "true" : "false";
    case Kind::Int: return std::to_string(std::get<std::int32_t>(value_));
    case Kind::Long: return std::to_string(std::get<std::int64_t>(value_)) + "L";
    case Kind::Float: return fmt::format("{}f", std::get<float>(value_));
    case Kind::Text: return "\"" + std::get<std::string>(value_) + "\"";
    case Kind::Array: {
      std::string out = "[";
      const auto& items = std::get<JavaArray>(value_);
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        // Recursion handles nested arrays.
        out += items[i].ToString();
      }
      return out + "]";
    }
    case Kind::Object: return "<" + std::get<std::shared_ptr<JavaObject>>(value_)->ClassName() + ">";
  }
  return "?";
}

// The kind counts as well as the content, so int 1 differs from long 1. Objects are equal only
// when both point to the same instance.
bool JavaValue::operator==(const JavaValue& other) const { return value_ == other.value_; }

}  // namespace engine
