/*
 * Keeps a stack of positions in the JSON tree and answers each field call from the node on top. In
 * an object a field is found by its name; in a list the name is ignored and each call takes the
 * next element. Opening a record or list pushes a node and closing it pops one, so End calls must
 * pair with the Begin calls that returned true. A field that is absent leaves the caller's value
 * as it was, which keeps defaults intact.
 */
#pragma once
// A small reading FieldVisitor over a parsed JSON document, enough for the tests to load records
// (numbers, text, vectors, colours, enums by name or number, nested records and lists) the way the
// asset loader does. References and assets are not read.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/field_visitor.hpp"

namespace testing_support {

class JsonTestReader final : public engine::FieldVisitor {
 public:
  // Only a pointer to the root is kept, so the document has to outlive the reader.
  explicit JsonTestReader(const nlohmann::json& root) { stack_.push_back({&root, 0}); }
  Mode GetMode() const override { return Mode::Read; }

  void Value(std::string_view n, bool& v) override { Read(n, v); }
  void Value(std::string_view n, int& v) override { Read(n, v); }
  void Value(std::string_view n, std::int64_t& v) override { Read(n, v); }
  void Value(std::string_view n, float& v) override { Read(n, v); }
  void Value(std::string_view n, double& v) override { Read(n, v); }
  void Value(std::string_view n, std::string& v) override { Read(n, v); }
  // Vectors and colours are arrays with at least as many numbers as the type has components; the
  // length is not checked.
  void Value(std::string_view n, engine::Vector2& v) override {
    if (const auto* j = At(n)) v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
  }
  void Value(std::string_view n, engine::Vector3& v) override {
    if (const auto* j = At(n)) v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
  }
  void Value(std::string_view n, engine::Vector4& v) override {
    if (const auto* j = At(n)) v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>()};
  }
  void Value(std::string_view, engine::Quaternion&) override {}
  void Value(std::string_view n, engine::Color& v) override {
    if (const auto* j = At(n)) v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>()};
  }
  // A whole number is taken as it is, without a look at the names. Otherwise the node must be
  // text; a name that is not in the table leaves the value unchanged.
  void EnumValue(std::string_view n, int& value, const engine::EnumNames& names) override {
    const auto* j = At(n);
    if (!j) return;
    if (j->is_number_integer()) {
      value = j->get<int>();
      return;
    }
    for (const auto& e : names) {
      if (j->get<std::string>() == e.name) value = e.value;
    }
  }
  void Reference(std::string_view, engine::ReferenceSlot&) override {}
  void AssetReference(std::string_view, engine::AssetSlot&) override {}
  bool BeginRecord(std::string_view n) override {
    const auto* j = At(n);
    // Nothing has been pushed when this returns false, so EndRecord must not follow.
    if (!j || !j->is_object()) return false;
    stack_.push_back({j, 0});
    return true;
  }
  void EndRecord() override { stack_.pop_back(); }
  bool BeginList(std::string_view n, std::size_t& count) override {
    const auto* j = At(n);
    if (!j || !j->is_array()) return false;
    // The caller learns the length here and then reads that many elements, each read moving the
    // list on by one.
    count = j->size();
    stack_.push_back({j, 0});
    return true;
  }
  void EndList() override { stack_.pop_back(); }

 private:
  struct Frame {
    const nlohmann::json* node;
    std::size_t next;  // next list element
  };
  // Finds the node for the next read, or null if there is none. On a list it also advances, so it
  // may be called only once per field.
  const nlohmann::json* At(std::string_view name) {
    Frame& f = stack_.back();
    if (f.node->is_array()) return f.next < f.node->size() ? &(*f.node)[f.next++] : nullptr;
    auto it = f.node->find(std::string(name));
    return it == f.node->end() ? nullptr : &*it;
  }
  template <class T>
  void Read(std::string_view n, T& v) {
    // The conversion throws if the JSON type does not fit; only a missing node is passed over
    // quietly.
    if (const auto* j = At(n)) v = j->get<T>();
  }
  std::vector<Frame> stack_;
};

}  // namespace testing_support
