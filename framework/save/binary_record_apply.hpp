#pragma once
// Puts the values of a BinaryRecordValue (as the reader produced it, already checked against the
// layout of the record type) into a record's fields. Used through Apply<T>; one visitor per record.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/binary_subset_visitor.hpp"
#include "framework/save/binary_record_value.hpp"

namespace Quelvar::Core {

class BinaryRecordApply final : public BinarySubsetVisitor {
 public:
  // A default T with the values applied, or none (logged) when they do not fit its fields.
  template <class T>
  static std::optional<T> Apply(const BinaryRecordValue& value) {
    T record{};
    BinaryRecordApply visitor(value);
    record.VisitFields(visitor);
    if (!visitor.Ok()) return std::nullopt;
    return record;
  }

  explicit BinaryRecordApply(const BinaryRecordValue& root);

  using BinarySubsetVisitor::Value;
  Mode GetMode() const override { return Mode::Read; }
  void Value(std::string_view name, bool& v) override;
  void Value(std::string_view name, int& v) override;
  void Value(std::string_view name, std::int64_t& v) override;
  void Value(std::string_view name, float& v) override;
  void Value(std::string_view name, double& v) override;
  void Value(std::string_view name, std::string& v) override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  bool BeginList(std::string_view name, std::size_t& count) override;
  void EndList() override;

  bool Ok() const { return !failed_; }

 private:
  struct Frame {
    const BinaryRecordValue* record;
    std::size_t next = 0;
  };
  const BinaryFieldValue* Next(std::string_view name);
  template <class V, class F>
  void Primitive(std::string_view name, F& field);
  void Fail(std::string_view name) override;

  std::vector<Frame> stack_;
  const BinaryPrimitiveArray* list_ = nullptr;
  std::size_t listNext_ = 0;
  bool failed_ = false;
};

}  // namespace Quelvar::Core
