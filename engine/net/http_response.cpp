/*
 * Maps each error class to a fixed text.
 */
#include "engine/net/http_response.hpp"

namespace engine {

std::string_view HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "None";
    case HttpError::ProtocolError: return "ProtocolError";
    case HttpError::ConnectionError: return "ConnectionError";
    case HttpError::Timeout: return "Timeout";
    case HttpError::TooLarge: return "TooLarge";
    case HttpError::TooManyRedirects: return "TooManyRedirects";
    case HttpError::Aborted: return "Aborted";
    case HttpError::UnsupportedUrl: return "UnsupportedUrl";
  }
  // The switch has no default, so compilers that warn of unhandled enumerators can point at a new
  // one; a value outside the enum ends here.
  return "Unknown";
}

}  // namespace engine
