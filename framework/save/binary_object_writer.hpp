#pragma once
// Writes one registered record as a stream of the published binary object format (a serialisation
// header, the library and class records, the member values, deferred arrays, the message end). The
// subset written is the one of BinaryRecordLayout: the root and its nested records as class records
// with member types (a repeated class as a class-with-id record), strings as string objects, arrays
// of primitives as single-primitive arrays that the member refers to. Stateless.

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/save/binary_record_capture.hpp"
#include "framework/save/binary_record_value.hpp"

namespace Quelvar::Core {

class BinaryObjectWriter {
 public:
  static std::vector<std::uint8_t> Encode(const BinaryRecordValue& root);

  // The bytes of a record of a registered type; none (logged) when the type is not registered.
  template <class T>
  static std::optional<std::vector<std::uint8_t>> Write(T& record) {
    auto value = BinaryRecordCapture::Capture(record);
    if (!value) return std::nullopt;
    return Encode(*value);
  }
};

}  // namespace Quelvar::Core
