// The binary save reader: the input is a saved stream read as a registered record with every member
// kind the format's subset has and two nested records.

#include <span>

#include "framework/save/binary_object_reader.hpp"
#include "framework/save/binary_record_registry.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

struct Inner {
  int m_count = 0;
  std::string m_label;
  // Members are handed over by reference under their names, so the reader can fill the record in
  // place.
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("m_count", m_count);
    v.Field("m_label", m_label);
  }
};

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
  std::vector<float> m_times;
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
    v.Field("m_times", m_times);
  }
};

// Returns true only so that a static variable can hold the result and run this once.
bool Register() {
  using Quelvar::Core::BinaryRecordRegistry;
  fuzzsupport::QuietLog();
  BinaryRecordRegistry::Register<Inner>("Game.Inner", "Game");
  // The map ties each nested member to its C++ type; its keys are the same names that
  // Outer::VisitFields passes.
  BinaryRecordRegistry::Register<Outer>("Game.Outer", "Game", {{"m_first", typeid(Inner)}, {"m_second", typeid(Inner)}});
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Initialised on the first call only, so both records are registered before the first Read and
  // later inputs skip the work.
  static const bool registered = Register();
  (void)registered;
  (void)Quelvar::Core::BinaryObjectReader::Read<Outer>(std::span<const std::uint8_t>(data, size));
  // The record read is dropped, since a run looks for crashes and not for values; libFuzzer takes
  // 0 as a normally handled input.
  return 0;
}
