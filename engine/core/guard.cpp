#include "engine/core/guard.hpp"

#include <string>

namespace engine {

void LogException(std::string_view context, std::exception_ptr error) {
  std::string text(context);
  try {
    if (error) std::rethrow_exception(error);
    text += ": unknown exception";
  } catch (const std::exception& e) {
    text += ": ";
    text += e.what();
  } catch (...) {
    text += ": unknown exception";
  }
  try {
    Log::Error(text);
  } catch (...) {
    // Logging itself failed (out of memory): nothing more can be done here.
  }
}

}  // namespace engine
