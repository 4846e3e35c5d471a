/*
 * Checks the binary form in which registered records are saved, from both ends: what the writer
 * emits and what the reader accepts. Records list their members through VisitFields, and the
 * fixture registers them under a class and library name before each test, because writer and
 * reader both refuse an unregistered type. The first tests write a sample and read it back or
 * compare raw bytes. The later ones feed the reader cut, damaged or hand-made streams and expect
 * an empty result plus a logged reason. The registry is shared state, so the fixture empties it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/save/binary_object_reader.hpp"
#include "framework/save/binary_object_writer.hpp"
#include "framework/save/binary_record_registry.hpp"

namespace {

using Quelvar::Core::BinaryObjectReader;
using Quelvar::Core::BinaryObjectWriter;
using Quelvar::Core::BinaryRecordRegistry;
using Bytes = std::vector<std::uint8_t>;

// Nested in Outer twice and registered on its own. Outer's defaulted comparison needs this one, so
// the round trip also compares the nested values.
struct Inner {
  int m_count = 0;
  std::string m_label;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("m_count", m_count);
    v.Field("m_label", m_label);
  }
  bool operator==(const Inner&) const = default;
};

// Holds one member of each kind the tests expect to be accepted: flag, 32-bit and 64-bit integers,
// both float widths, text, nested records and lists of plain values. A kind added to the format
// needs a member here and a value in Sample().
struct Outer {
  bool m_flag = false;
  int m_level = 0;
  std::int64_t m_big = 0;
  float m_ratio = 0;
  double m_precise = 0;
  std::string m_name;
  Inner m_first;
  Inner m_second;
  std::vector<int> m_scores;
  std::vector<double> m_weights;
  std::vector<bool> m_bits;
  std::vector<float> m_empty;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("m_flag", m_flag);
    v.Field("m_level", m_level);
    v.Field("m_big", m_big);
    v.Field("m_ratio", m_ratio);
    v.Field("m_precise", m_precise);
    v.Field("m_name", m_name);
    v.Field("m_first", m_first);
    v.Field("m_second", m_second);
    v.Field("m_scores", m_scores);
    v.Field("m_weights", m_weights);
    v.Field("m_bits", m_bits);
    v.Field("m_empty", m_empty);
  }
  bool operator==(const Outer&) const = default;
};

struct Tiny {
  int a = 0;
  void VisitFields(engine::FieldVisitor& v) { v.Field("a", a); }
};

// Same class name as Tiny, but its member is a 64-bit integer.
struct TinyOtherShape {
  // Only the width differs from Tiny. Member name, class name and library are the same, so nothing
  // but the member's type can give the mismatch away.
  std::int64_t a = 0;
  void VisitFields(engine::FieldVisitor& v) { v.Field("a", a); }
};

class BinaryObjectFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    BinaryRecordRegistry::Clear();
    // Inner goes in before Outer, since a nested record whose type is not registered makes the
    // outer registration fail.
    ASSERT_TRUE(BinaryRecordRegistry::Register<Inner>("Game.Inner", "Game"));
    // A nested member has to be tied to its C++ type by name here; both entries point to the same
    // registered Inner.
    ASSERT_TRUE(BinaryRecordRegistry::Register<Outer>("Game.Outer", "Game",
                                                      {{"m_first", typeid(Inner)}, {"m_second", typeid(Inner)}}));
    ASSERT_TRUE(BinaryRecordRegistry::Register<Tiny>("C", "Lib"));
  }
  void TearDown() override { BinaryRecordRegistry::Clear(); }

  // The values are picked to expose lossy paths: a negative level, an integer wider than 32 bits,
  // multi-byte text, an empty label, a weight of 1e300 that no float can hold, and m_empty left
  // without elements. 0.25 is exact in binary, so plain equality is enough for the float.
  static Outer Sample() {
    Outer o;
    o.m_flag = true;
    o.m_level = -42;
    o.m_big = 0x123456789ABCDEFLL;
    o.m_ratio = 0.25f;
    o.m_precise = 3.141592653589793;
    o.m_name = "Ünïcode ✓";
    o.m_first = {7, "first"};
    o.m_second = {8, ""};
    o.m_scores = {1, -2, 3};
    o.m_weights = {0.5, 1e300};
    o.m_bits = {true, false, true};
    return o;
  }
};

TEST_F(BinaryObjectFormat, RoundTripKeepsEveryField) {
  Outer original = Sample();
  auto bytes = BinaryObjectWriter::Write(original);
  ASSERT_TRUE(bytes.has_value());
  // Capturing starts after the write, so the count below covers the reader alone.
  engine::ScopedLogCapture capture;
  auto back = BinaryObjectReader::Read<Outer>(*bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, original);
  EXPECT_EQ(capture.Errors(), 0);
}

TEST_F(BinaryObjectFormat, WritesTheFormatsRecordsByteForByte) {
  Tiny t;
  t.a = 5;
  auto bytes = BinaryObjectWriter::Write(t);
  ASSERT_TRUE(bytes.has_value());
  // The stream is 50 bytes: 17 of header, 9 for the library, 13 for the class and its member name,
  // 6 for the type and library id, 4 for the value and 1 end mark. Integers are little-endian, so
  // 5 is 05 00 00 00, and each text is preceded by its length.
  const Bytes expected = {
      0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // header
      0x0C, 0x02, 0x00, 0x00, 0x00, 0x03, 'L', 'i', 'b',                                                  // library 2
      0x05, 0x01, 0x00, 0x00, 0x00, 0x01, 'C', 0x01, 0x00, 0x00, 0x00, 0x01, 'a',                        // class 1 "C", member "a"
      0x00, 0x08, 0x02, 0x00, 0x00, 0x00,                                                                 // primitive Int32, library 2
      0x05, 0x00, 0x00, 0x00,                                                                             // a = 5
      0x0B};                                                                                              // message end
  EXPECT_EQ(*bytes, expected);
}

TEST_F(BinaryObjectFormat, EveryTruncationAnswersNoneWithAnError) {
  Outer sample = Sample();
  auto bytes = BinaryObjectWriter::Write(sample);
  ASSERT_TRUE(bytes.has_value());
  // Runs from the empty stream up to one byte short of the whole, the only lengths that must fail.
  // Exactly one error is expected per cut, so a reader that logs again while backing out of nested
  // records would fail here.
  for (std::size_t n = 0; n < bytes->size(); ++n) {
    engine::ScopedLogCapture capture;
    Bytes cut(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(BinaryObjectReader::Read<Outer>(cut).has_value()) << "cut at " << n;
    EXPECT_EQ(capture.Errors(), 1) << "cut at " << n;
  }
}

TEST_F(BinaryObjectFormat, ReadsOnlyTheLayoutRegisteredForTheTypeAskedFor) {
  Tiny t;
  auto tinyBytes = BinaryObjectWriter::Write(t);
  ASSERT_TRUE(tinyBytes.has_value());
  {
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(BinaryObjectReader::Read<Outer>(*tinyBytes).has_value());
    // Class and library names are compared with the registration of the requested type, and the
    // message names both sides.
    EXPECT_TRUE(capture.Contains("holds class C of library Lib where Game.Outer of library Game is registered"));
  }
  // A type registered under the same class name with a member of another type.
  ASSERT_TRUE(BinaryRecordRegistry::Register<TinyOtherShape>("C", "Lib"));
  {
    // Tiny keeps its registration although another type now uses the same names, so the layout is
    // looked up by C++ type, not by class name.
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(BinaryObjectReader::Read<TinyOtherShape>(*tinyBytes).has_value());
    EXPECT_TRUE(capture.Contains("C.a does not match the registered layout"));
  }
  // Not registered at all.
  BinaryRecordRegistry::Unregister<Tiny>();
  {
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(BinaryObjectReader::Read<Tiny>(*tinyBytes).has_value());
    EXPECT_FALSE(BinaryObjectWriter::Write(t).has_value());
    // One read and one write were attempted, and together they log two errors.
    EXPECT_EQ(capture.Errors(), 2);
  }
}

// A header, the library and the start of class "C" of library 2, for hand-made hostile streams.
Bytes Prefix() {
  // 26 bytes that are valid by themselves: the header names object 1 as the root, and library 2 is
  // "Lib". Each case adds its own records behind them, so the fault lies in what was appended.
  return {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x0C, 0x02, 0x00, 0x00, 0x00, 0x03, 'L',  'i',  'b'};
}

void Append(Bytes& b, std::initializer_list<std::uint8_t> more) { b.insert(b.end(), more); }

TEST_F(BinaryObjectFormat, CountsAndLengthsAreBoundedByTheBytesLeft) {
  // The reason is part of the expected log message. Without it a stream refused by some other
  // check would still pass, and the check under test could vanish unnoticed.
  struct Case {
    const char* what;
    Bytes stream;
    const char* reason;
  };
  std::vector<Case> cases;
  {
    Bytes b = Prefix();  // a class claiming 2^31 - 1 members
    // FF FF FF 7F is 2147483647 in little-endian order, while only four bytes follow. The count
    // has to be compared with the remaining bytes before anything is allocated for it.
    Append(b, {0x05, 0x01, 0, 0, 0, 0x01, 'C', 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 'a', 0x00, 0x08});
    cases.push_back({"member count", b, "claims more members than the bytes left"});
  }
  {
    Bytes b = Prefix();  // a text length of 2^31 - 1
    // The length is stored seven bits to a byte, lowest first, with the top bit meaning that more
    // follows. Four FF bytes give 28 one bits and 07 adds three more, which makes 2^31 - 1 with a
    // single byte left.
    Append(b, {0x05, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'C'});
    cases.push_back({"text length", b, "a text is longer than the bytes left"});
  }
  {
    Bytes b = Prefix();  // a length prefix that never ends
    // Six bytes in a row have the continuation bit set, but five are enough for any 32-bit length,
    // so the reader has to give up instead of reading on.
    Append(b, {0x05, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    cases.push_back({"length prefix", b, "a text length is malformed"});
  }
  {
    Bytes b = Prefix();  // an array of 2^31 - 1 doubles
    // Elements of eight bytes make the size check itself delicate: 2147483647 * 8 wraps to -8 in
    // signed 32-bit arithmetic, which would look smaller than the four bytes left.
    Append(b, {0x0F, 0x03, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x06, 0, 0, 0, 0});
    cases.push_back({"array length", b, "an array is longer than the bytes left"});
  }
  {
    Bytes b = Prefix();  // a negative array length
    Append(b, {0x0F, 0x03, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x08});
    cases.push_back({"negative length", b, "an array has a negative length"});
  }
  {
    Bytes b = Prefix();  // a negative member count
    // A count of -1 is expected to give the same message as one that is too large, unlike a
    // negative array length, which has its own.
    Append(b, {0x05, 0x01, 0, 0, 0, 0x01, 'C', 0xFF, 0xFF, 0xFF, 0xFF});
    cases.push_back({"negative count", b, "claims more members than the bytes left"});
  }
  {
    Bytes b = Prefix();  // a record type outside the subset
    Append(b, {0x07, 0x01, 0, 0, 0});
    cases.push_back({"record type", b, "record type 7 is outside the subset"});
  }
  {
    Bytes b = Prefix();  // a member of type Object
    // The byte after the member name is the member's type: 0 for the primitive in the other cases,
    // 2 here.
    Append(b, {0x05, 0x01, 0, 0, 0, 0x01, 'C', 0x01, 0, 0, 0, 0x01, 'a', 0x02, 0x02, 0, 0, 0, 0x0A, 0x0B});
    cases.push_back({"member type", b, "member type 2 of class C is outside the subset"});
  }
  {
    Bytes b = Prefix();  // the root refers to an object that is not there
    Append(b, {0x0B});
    cases.push_back({"missing root", b, "refers to object 1, which the stream does not hold"});
  }
  {
    Bytes b = Prefix();  // a class naming a library that was never defined
    // Apart from library id 9 this is a complete class with its value and end mark, so only the
    // unknown library can cause the refusal.
    Append(b, {0x05, 0x01, 0, 0, 0, 0x01, 'C', 0x01, 0, 0, 0, 0x01, 'a', 0x00, 0x08, 0x09, 0, 0, 0, 5, 0, 0, 0, 0x0B});
    cases.push_back({"library", b, "names a library not defined before it"});
  }
  {
    Bytes b = Prefix();  // bytes after the end of the message
    // The first part is the same stream that the byte-for-byte test expects for a = 5; the single
    // extra zero makes it invalid.
    Append(b, {0x05, 0x01, 0, 0, 0, 0x01, 'C', 0x01, 0, 0, 0, 0x01, 'a', 0x00, 0x08, 0x02, 0, 0, 0, 5, 0, 0, 0, 0x0B, 0x00});
    cases.push_back({"trailing", b, "bytes follow the end of the message"});
  }
  for (const Case& c : cases) {
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(BinaryObjectReader::Read<Tiny>(c.stream).has_value()) << c.what;
    // Prints the first message actually logged when the reason differs, with a guard for a reader
    // that refused silently.
    EXPECT_TRUE(capture.Contains(c.reason)) << c.what << ": " << (capture.Entries().empty() ? "" : capture.Entries()[0].message);
  }
}

TEST_F(BinaryObjectFormat, RecordsNestedBeyondTheDepthLimitAreRefused) {
  // Class records nested inline inside each other, far deeper than any registered layout.
  Bytes b = Prefix();
  const int depth = 200;
  for (int i = 0; i < depth; ++i) {
    // Object ids run from 3 to 202, clear of library 2 and within one byte. A depth above 253
    // would wrap the id and change what is being tested.
    auto id = static_cast<std::uint8_t>(i + 3);
    // Each 24-byte record declares one member of class type, and the next record stands in the
    // place of its value. The innermost value is missing, so the depth check must fire before the
    // reader gets to the end of the bytes.
    Append(b, {0x05, id, 0, 0, 0, 0x01, 'N', 0x01, 0, 0, 0, 0x01, 'n', 0x04, 0x01, 'N', 0x02, 0, 0, 0, 0x02, 0, 0, 0});
  }
  engine::ScopedLogCapture capture;
  EXPECT_FALSE(BinaryObjectReader::Read<Tiny>(b).has_value());
  EXPECT_TRUE(capture.Contains("records are nested too deeply"));
}

TEST_F(BinaryObjectFormat, CorruptedBytesNeverCrashTheReader) {
  Outer sample = Sample();
  auto bytes = BinaryObjectWriter::Write(sample);
  ASSERT_TRUE(bytes.has_value());
  // One capture spans all the flips, so the totals can be compared at the end: each refused stream
  // adds one error and each accepted stream adds none.
  engine::ScopedLogCapture capture;
  int refused = 0;
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      // A fresh copy each time keeps the damage to one byte. None of the masks is zero, so the
      // stream really differs from the good one.
      Bytes damaged = *bytes;
      damaged[i] ^= flip;
      if (!BinaryObjectReader::Read<Outer>(damaged).has_value()) ++refused;
    }
  }
  // Flips inside values (a digit of a number, a letter of a text) still read; structural ones do not.
  EXPECT_GT(refused, 0);
  EXPECT_EQ(capture.Errors(), refused);
}

struct WithVector {
  engine::Vector2 m_position;
  void VisitFields(engine::FieldVisitor& v) { v.Field("m_position", m_position); }
};
struct WithTexts {
  std::vector<std::string> m_names;
  void VisitFields(engine::FieldVisitor& v) { v.Field("m_names", m_names); }
};
struct WithRecordList {
  std::vector<Inner> m_items;
  void VisitFields(engine::FieldVisitor& v) { v.Field("m_items", m_items); }
};
// Has the same member as WithWrongNested, but is registered without naming the type of m_inner.
// They are two types because registration goes by C++ type.
struct WithUndeclaredNested {
  Inner m_inner;
  void VisitFields(engine::FieldVisitor& v) { v.Field("m_inner", m_inner); }
};
struct WithWrongNested {
  Inner m_inner;
  void VisitFields(engine::FieldVisitor& v) { v.Field("m_inner", m_inner); }
};

TEST_F(BinaryObjectFormat, RegistrationRefusesFieldsOutsideTheSubset) {
  struct Case {
    const char* what;
    bool (*reg)();
    const char* reason;
  };
  // The lambdas capture nothing and so convert to plain function pointers. The last case relies on
  // SetUp having registered Tiny: Inner has two members and Tiny one, so the shapes differ,
  // whereas an unregistered Tiny would end in the message of the case above it.
  const Case cases[] = {
      {"vector", [] { return BinaryRecordRegistry::Register<WithVector>("V", "L"); }, "field \"m_position\" is a 2D vector"},
      {"texts", [] { return BinaryRecordRegistry::Register<WithTexts>("T", "L"); }, "field \"m_names\" is a list of texts"},
      {"records", [] { return BinaryRecordRegistry::Register<WithRecordList>("R", "L"); }, "field \"m_items\" is a list of records"},
      {"undeclared", [] { return BinaryRecordRegistry::Register<WithUndeclaredNested>("U", "L"); },
       "field \"m_inner\" is a nested record whose type is not declared or not registered"},
      {"wrong shape", [] { return BinaryRecordRegistry::Register<WithWrongNested>("W", "L", {{"m_inner", typeid(Tiny)}}); },
       "field \"m_inner\" is a nested record of another shape"},
  };
  for (const Case& c : cases) {
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(c.reg()) << c.what;
    EXPECT_TRUE(capture.Contains(c.reason)) << c.what;
  }
  // A refused registration must leave no partial entry that a later write could pick up.
  EXPECT_EQ(BinaryRecordRegistry::Find<WithVector>(), nullptr);
}

}  // namespace
