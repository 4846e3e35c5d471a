#pragma once
// Takes the values of a registered record, field by field in the order of its layout, into a
// BinaryRecordValue for the writer. Used through Capture<T>; one visitor per capture.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/binary_subset_visitor.hpp"
#include "framework/save/binary_record_registry.hpp"
#include "framework/save/binary_record_value.hpp"

namespace Quelvar::Core {

class BinaryRecordCapture final : public BinarySubsetVisitor {
 public:
  // The record's values, or none (logged) when T is not registered.
  template <class T>
  static std::optional<BinaryRecordValue> Capture(T& record) {
    auto layout = BinaryRecordRegistry::Find<T>();
    if (!layout) {
      LogUnregistered(typeid(T).name());
      return std::nullopt;
    }
    BinaryRecordCapture visitor(layout);
    record.VisitFields(visitor);
    return visitor.Finish();
  }

  explicit BinaryRecordCapture(std::shared_ptr<const BinaryRecordLayout> layout);

  using BinarySubsetVisitor::Value;
  Mode GetMode() const override { return Mode::Write; }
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

  std::optional<BinaryRecordValue> Finish();

 private:
  static void LogUnregistered(const char* typeName);
  // The layout member the next field must match, or nullptr (and the capture failed).
  const BinaryMemberLayout* Next(std::string_view name, BinaryMemberKind kind);
  template <class V>
  void Primitive(std::string_view name, BinaryPrimitive p, V v);
  void Fail(std::string_view name) override;

  std::vector<std::shared_ptr<BinaryRecordValue>> stack_;
  std::shared_ptr<BinaryRecordValue> root_;
  std::optional<BinaryPrimitiveArray> list_;
  bool failed_ = false;
};

}  // namespace Quelvar::Core
