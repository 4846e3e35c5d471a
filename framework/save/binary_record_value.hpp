#pragma once
// One record's values in the binary object format's terms, between a C++ record and its bytes: the
// writer encodes it, the reader produces it, and the capture and apply visitors move it from and to
// the record's fields. Members are in layout order.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "framework/save/binary_record_layout.hpp"

namespace Quelvar::Core {

struct BinaryRecordValue;

// The elements of a primitive array, each kind in its own vector.
using BinaryPrimitiveArray =
    std::variant<std::vector<bool>, std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<float>, std::vector<double>>;

using BinaryFieldValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string,
                                      std::shared_ptr<BinaryRecordValue>, BinaryPrimitiveArray>;

struct BinaryRecordValue {
  std::shared_ptr<const BinaryRecordLayout> layout;
  std::vector<BinaryFieldValue> fields;
};

}  // namespace Quelvar::Core
