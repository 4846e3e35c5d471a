#pragma once
// The failure of a call through the Java bridge, as the Java side would raise it: the Java exception
// class ("java.lang.ClassNotFoundException", "java.lang.NoSuchMethodError", ...) and its message.
// Thrown to the caller of the bridge; a caller that does not catch it meets it at the engine's
// exception boundary, never as a crash.

#include <stdexcept>
#include <string>

namespace engine {

class JavaException : public std::runtime_error {
 public:
  JavaException(std::string javaClass, const std::string& message)
      : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}

  // The Java exception class name.
  const std::string& JavaClassName() const { return javaClass_; }

 private:
  std::string javaClass_;
};

}  // namespace engine
