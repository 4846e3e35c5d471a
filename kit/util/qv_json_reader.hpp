#pragma once
// Reads a record's declared fields (VisitFields) from JSON the way the kit's JSON reader is set up
// for the whole process: keys are the field names, a missing key or a null keeps the record's
// default, unknown keys are ignored, and numbers, texts and bools convert leniently (an integral
// number or a numeric text reads as an int, a number as a text). A value that cannot be read as its
// field's kind throws QVJsonError naming the path, so a caller never gets half a record silently.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

class QVJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class QVJsonReader final : public engine::FieldVisitor {
 public:
  // `root` must be a JSON object (the record); anything else throws QVJsonError.
  explicit QVJsonReader(const nlohmann::ordered_json& root);
  // The reader keeps a reference to the document: it must outlive the reader.
  explicit QVJsonReader(const nlohmann::ordered_json&& root) = delete;

  Mode GetMode() const override { return Mode::Read; }
  void Value(std::string_view name, bool& v) override;
  void Value(std::string_view name, int& v) override;
  void Value(std::string_view name, std::int64_t& v) override;
  void Value(std::string_view name, float& v) override;
  void Value(std::string_view name, double& v) override;
  void Value(std::string_view name, std::string& v) override;
  void Value(std::string_view name, engine::Vector2& v) override;
  void Value(std::string_view name, engine::Vector3& v) override;
  void Value(std::string_view name, engine::Vector4& v) override;
  void Value(std::string_view name, engine::Quaternion& v) override;
  void Value(std::string_view name, engine::Color& v) override;
  void EnumValue(std::string_view name, int& value, const engine::EnumNames& names) override;
  void Reference(std::string_view name, engine::ReferenceSlot& slot) override;
  void AssetReference(std::string_view name, engine::AssetSlot& slot) override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  bool BeginList(std::string_view name, std::size_t& count) override;
  void EndList() override;

 private:
  struct Frame {
    const nlohmann::ordered_json* node;
    std::string path;
    std::size_t next = 0;  // lists: the next element
  };
  // The node of the field being read (nullptr: missing or null) and its path for errors.
  const nlohmann::ordered_json* Take(std::string_view name, std::string& path);
  [[noreturn]] static void Fail(const std::string& path, std::string_view wanted, const nlohmann::ordered_json& got);
  template <class I>
  void Integer(std::string_view name, I& v, std::string_view wanted);
  template <class F>
  void Floating(std::string_view name, F& v);

  std::vector<Frame> stack_;
};

}  // namespace YorvoKitInternal
