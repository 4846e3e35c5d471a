#pragma once
// The arguments of one bridge call, in order. An implementation reads each with Get<T>(i); a missing
// argument or one of the wrong kind throws the Java exception the caller would see.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/java_value.hpp"

namespace engine {

class JavaArgs {
 public:
  JavaArgs() = default;
  JavaArgs(std::vector<JavaValue> values) : values_(std::move(values)) {}
  template <class... A>
  static JavaArgs Of(A&&... args) {
    std::vector<JavaValue> values;
    values.reserve(sizeof...(A));
    (values.push_back(ToJavaValue(std::forward<A>(args))), ...);
    return JavaArgs(std::move(values));
  }

  std::size_t Count() const { return values_.size(); }
  const JavaValue& At(std::size_t i) const;
  const std::vector<JavaValue>& Values() const { return values_; }

  // Argument i as T (see JavaValue::As); java.lang.IllegalArgumentException when there is none.
  template <class T>
  T Get(std::size_t i) const {
    return At(i).As<T>();
  }

  // "(\"place\", 0)": for logs and recorded calls.
  std::string ToString() const;

  bool operator==(const JavaArgs& other) const { return values_ == other.values_; }

 private:
  std::vector<JavaValue> values_;
};

}  // namespace engine
