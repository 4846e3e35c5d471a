#pragma once
// Writes a record's declared fields (VisitFields) as a JSON object whose keys are the field names,
// in declaration order: the form in which the kit sends records to the native side.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

class QVJsonWriter final : public engine::FieldVisitor {
 public:
  QVJsonWriter();

  // The object written so far.
  const nlohmann::ordered_json& Result() const { return root_; }

  template <class T>
  static nlohmann::ordered_json Write(T& record) {
    QVJsonWriter w;
    record.VisitFields(w);
    return w.root_;
  }

  Mode GetMode() const override { return Mode::Write; }
  void Value(std::string_view name, bool& v) override { Put(name, v); }
  void Value(std::string_view name, int& v) override { Put(name, v); }
  void Value(std::string_view name, std::int64_t& v) override { Put(name, v); }
  void Value(std::string_view name, float& v) override { Put(name, v); }
  void Value(std::string_view name, double& v) override { Put(name, v); }
  void Value(std::string_view name, std::string& v) override { Put(name, v); }
  void Value(std::string_view name, engine::Vector2& v) override { Put(name, nlohmann::ordered_json::array({v.x, v.y})); }
  void Value(std::string_view name, engine::Vector3& v) override {
    Put(name, nlohmann::ordered_json::array({v.x, v.y, v.z}));
  }
  void Value(std::string_view name, engine::Vector4& v) override {
    Put(name, nlohmann::ordered_json::array({v.x, v.y, v.z, v.w}));
  }
  void Value(std::string_view name, engine::Quaternion& v) override {
    Put(name, nlohmann::ordered_json::array({v.x, v.y, v.z, v.w}));
  }
  void Value(std::string_view name, engine::Color& v) override {
    Put(name, nlohmann::ordered_json::array({v.r, v.g, v.b, v.a}));
  }
  void EnumValue(std::string_view name, int& value, const engine::EnumNames&) override { Put(name, value); }
  void Reference(std::string_view name, engine::ReferenceSlot&) override { Put(name, nullptr); }
  void AssetReference(std::string_view name, engine::AssetSlot&) override { Put(name, nullptr); }
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override { stack_.pop_back(); }
  bool BeginList(std::string_view name, std::size_t& count) override;
  void EndList() override { stack_.pop_back(); }

 private:
  // The slot of the next field: a new key of the current object or a new element of the list.
  nlohmann::ordered_json& Slot(std::string_view name);
  template <class V>
  void Put(std::string_view name, V&& v) {
    Slot(name) = std::forward<V>(v);
  }

  nlohmann::ordered_json root_ = nlohmann::ordered_json::object();
  std::vector<nlohmann::ordered_json*> stack_;
};

}  // namespace YorvoKitInternal
