#pragma once
// The field kinds the binary save keeps (bool, int, long, float, double, text, nested records and
// lists of primitives) are left to the visitor that reads or writes them; every other kind is refused
// here, through the one Fail of the concrete visitor, so the reader and the writer agree on the subset.

#include <string_view>

#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core {

class BinarySubsetVisitor : public engine::FieldVisitor {
 public:
  using engine::FieldVisitor::Value;
  void Value(std::string_view name, engine::Vector2&) override { Fail(name); }
  void Value(std::string_view name, engine::Vector3&) override { Fail(name); }
  void Value(std::string_view name, engine::Vector4&) override { Fail(name); }
  void Value(std::string_view name, engine::Quaternion&) override { Fail(name); }
  void Value(std::string_view name, engine::Color&) override { Fail(name); }
  void EnumValue(std::string_view name, int&, const engine::EnumNames&) override { Fail(name); }
  void Reference(std::string_view name, engine::ReferenceSlot&) override { Fail(name); }
  void AssetReference(std::string_view name, engine::AssetSlot&) override { Fail(name); }

 protected:
  // Logs that the field `name` cannot be kept in the binary save, and fails the whole record.
  virtual void Fail(std::string_view name) = 0;
};

}  // namespace Quelvar::Core
