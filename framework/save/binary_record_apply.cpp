/*
 * Fills a record by moving through a value tree in step with the record's own field visits. The
 * top of stack_ is the record being read together with its cursor; BeginRecord and EndRecord push
 * and pop it, and an open list diverts primitive reads to the array's elements. The first mismatch
 * sets failed_, after which the reads here assign nothing more and Apply drops the partly filled
 * record.
 */
#include "framework/save/binary_record_apply.hpp"

#include "engine/core/log.hpp"

namespace Quelvar::Core {

BinaryRecordApply::BinaryRecordApply(const BinaryRecordValue& root) { stack_.push_back({&root}); }

// Logs the first mismatch only, since later ones would mostly follow from it.
void BinaryRecordApply::Fail(std::string_view name) {
  if (!failed_) engine::Log::Error("Binary save: the saved value of field \"" + std::string(name) + "\" does not fit the record");
  failed_ = true;
}

const BinaryFieldValue* BinaryRecordApply::Next(std::string_view name) {
  if (failed_) return nullptr;
  Frame& top = stack_.back();
  // Position and name must both agree, so fields have to be visited in layout order. The cursor
  // moves only on a match.
  if (top.next >= top.record->fields.size() || top.record->layout->members[top.next].name != name) {
    Fail(name);
    return nullptr;
  }
  return &top.record->fields[top.next++];
}

// V is the stored alternative and F the type of the field. Inside a list the name serves only for
// the log, and with three elements a fourth read finds listNext_ at 3 and fails.
template <class V, class F>
void BinaryRecordApply::Primitive(std::string_view name, F& field) {
  if (failed_) return;
  if (list_ != nullptr) {
    const auto* elements = std::get_if<std::vector<V>>(list_);
    if (elements == nullptr || listNext_ >= elements->size()) return Fail(name);
    field = static_cast<F>((*elements)[listNext_++]);
    return;
  }
  const BinaryFieldValue* v = Next(name);
  if (v == nullptr) return;
  const V* value = std::get_if<V>(v);
  if (value == nullptr) return Fail(name);
  field = static_cast<F>(*value);
}

void BinaryRecordApply::Value(std::string_view name, bool& v) { Primitive<bool>(name, v); }
void BinaryRecordApply::Value(std::string_view name, int& v) { Primitive<std::int32_t>(name, v); }
void BinaryRecordApply::Value(std::string_view name, std::int64_t& v) { Primitive<std::int64_t>(name, v); }
void BinaryRecordApply::Value(std::string_view name, float& v) { Primitive<float>(name, v); }
void BinaryRecordApply::Value(std::string_view name, double& v) { Primitive<double>(name, v); }

void BinaryRecordApply::Value(std::string_view name, std::string& v) {
  // Arrays hold primitives only, so a string inside a list cannot fit.
  if (list_ != nullptr) return Fail(name);
  const BinaryFieldValue* f = Next(name);
  if (f == nullptr) return;
  const auto* text = std::get_if<std::string>(f);
  if (text == nullptr) return Fail(name);
  v = *text;
}

// On false nothing was pushed, so an EndRecord call then would close the enclosing record instead.
bool BinaryRecordApply::BeginRecord(std::string_view name) {
  if (list_ != nullptr) {
    Fail(name);
    return false;
  }
  const BinaryFieldValue* f = Next(name);
  if (f == nullptr) return false;
  const auto* child = std::get_if<std::shared_ptr<BinaryRecordValue>>(f);
  if (child == nullptr || !*child) {
    Fail(name);
    return false;
  }
  stack_.push_back({child->get()});
  return true;
}

void BinaryRecordApply::EndRecord() {
  // The root frame stays, because Next reads the top of the stack unconditionally.
  if (stack_.size() > 1) stack_.pop_back();
}

bool BinaryRecordApply::BeginList(std::string_view name, std::size_t& count) {
  if (list_ != nullptr) {
    Fail(name);
    return false;
  }
  const BinaryFieldValue* f = Next(name);
  if (f == nullptr) return false;
  const auto* array = std::get_if<BinaryPrimitiveArray>(f);
  if (array == nullptr) {
    Fail(name);
    return false;
  }
  // Points into the value tree without copying, so the tree must outlive the visit. A list inside
  // a list is refused above, so one pointer and one index are enough.
  list_ = array;
  listNext_ = 0;
  count = std::visit([](const auto& elements) { return elements.size(); }, *array);
  return true;
}

void BinaryRecordApply::EndList() { list_ = nullptr; }

}  // namespace Quelvar::Core
