#pragma once
// The layout of a record in the binary object format: its class and library names and its members,
// each with the member's binary type. Built once per registered record type by BinaryRecordRegistry
// from the record's VisitFields, and shared (immutable) by the writer, the reader and the checks.
//
// The subset of the format this framework writes and reads: members that are primitives (bool,
// 32-bit and 64-bit integers, float, double), strings, nested registered records, and arrays of
// those primitives. Everything else a record might declare (vectors, colours, enums, references,
// assets, lists of records or of strings) is refused when the type is registered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quelvar::Core {

// The format's primitive type codes (only those of the subset).
enum class BinaryPrimitive : std::uint8_t { Boolean = 1, Double = 6, Int32 = 8, Int64 = 9, Single = 11 };

// The format's binary type codes (only those of the subset).
enum class BinaryMemberKind : std::uint8_t { Primitive = 0, String = 1, Class = 4, PrimitiveArray = 7 };

struct BinaryRecordLayout;

struct BinaryMemberLayout {
  std::string name;
  BinaryMemberKind kind = BinaryMemberKind::Primitive;
  BinaryPrimitive primitive = BinaryPrimitive::Int32;  // for Primitive and PrimitiveArray
  std::shared_ptr<const BinaryRecordLayout> record;   // for Class
};

struct BinaryRecordLayout {
  std::string className;
  std::string libraryName;
  std::vector<BinaryMemberLayout> members;
};

// Size in bytes of one value of a primitive of the subset.
inline std::size_t BinaryPrimitiveSize(BinaryPrimitive p) {
  switch (p) {
    case BinaryPrimitive::Boolean: return 1;
    case BinaryPrimitive::Int32:
    case BinaryPrimitive::Single: return 4;
    case BinaryPrimitive::Int64:
    case BinaryPrimitive::Double: return 8;
  }
  return 0;
}

// True for the codes of the subset.
inline bool IsBinaryPrimitive(std::uint8_t code) {
  return code == 1 || code == 6 || code == 8 || code == 9 || code == 11;
}

}  // namespace Quelvar::Core
