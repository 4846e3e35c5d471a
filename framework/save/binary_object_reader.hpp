#pragma once
// Reads one object of the published binary object format back, accepting only the layout registered
// for the record type asked for: the class, library and member names, the member types and the
// nested records must all match. Every count and length in the stream is bounded by the bytes that
// are left before anything is allocated for it, records nest at most kMaxDepth deep, and a stream
// outside the subset of BinaryRecordLayout, short, or of another layout gives none with the reason
// in the engine log. Never throws. Stateless.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "framework/save/binary_record_apply.hpp"
#include "framework/save/binary_record_registry.hpp"
#include "framework/save/binary_record_value.hpp"

namespace Quelvar::Core {

class BinaryObjectReader {
 public:
  static constexpr int kMaxDepth = 32;

  static std::optional<BinaryRecordValue> Read(std::span<const std::uint8_t> bytes,
                                               const std::shared_ptr<const BinaryRecordLayout>& expected);

  template <class T>
  static std::optional<T> Read(std::span<const std::uint8_t> bytes) {
    auto layout = BinaryRecordRegistry::Find<T>();
    if (!layout) {
      LogUnregistered(typeid(T).name());
      return std::nullopt;
    }
    auto value = Read(bytes, layout);
    if (!value) return std::nullopt;
    return BinaryRecordApply::Apply<T>(*value);
  }

 private:
  static void LogUnregistered(const char* typeName);
};

}  // namespace Quelvar::Core
