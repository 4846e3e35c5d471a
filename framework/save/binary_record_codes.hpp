#pragma once
// Record type codes of the binary object format, as far as the save's subset uses them; shared by
// the reader and the writer.

#include <cstdint>

namespace Quelvar::Core::BinaryRecordCode {

inline constexpr std::uint8_t kHeader = 0;
inline constexpr std::uint8_t kClassWithId = 1;
inline constexpr std::uint8_t kClassWithMembersAndTypes = 5;
inline constexpr std::uint8_t kObjectString = 6;
inline constexpr std::uint8_t kMemberReference = 9;
inline constexpr std::uint8_t kObjectNull = 10;
inline constexpr std::uint8_t kMessageEnd = 11;
inline constexpr std::uint8_t kLibrary = 12;
inline constexpr std::uint8_t kArraySinglePrimitive = 15;

}  // namespace Quelvar::Core::BinaryRecordCode
