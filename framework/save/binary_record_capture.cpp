/*
 * Turns a live record into a value tree while checking it against the registered layout. The
 * record's field visits append values to the record on top of stack_, nested records push a child,
 * and list elements gather in list_ until EndList stores them as one field. Finish comes last: it
 * checks that no record was left short and hands the tree over. After the first mismatch failed_
 * stays set and Finish returns none.
 */
#include "framework/save/binary_record_capture.hpp"

#include "engine/core/log.hpp"

namespace Quelvar::Core {

// The root is held twice: stack_ tracks where values go, and root_ still reaches the whole tree at
// the end. The layout must not be null, as Next reads it unchecked.
BinaryRecordCapture::BinaryRecordCapture(std::shared_ptr<const BinaryRecordLayout> layout)
    : root_(std::make_shared<BinaryRecordValue>()) {
  root_->layout = std::move(layout);
  stack_.push_back(root_);
}

void BinaryRecordCapture::LogUnregistered(const char* typeName) {
  engine::Log::Error(std::string("Binary save: the record type ") + typeName + " is not registered for the binary format");
}

void BinaryRecordCapture::Fail(std::string_view name) {
  if (!failed_) engine::Log::Error("Binary save: field \"" + std::string(name) + "\" does not match its registered layout");
  failed_ = true;
}

const BinaryMemberLayout* BinaryRecordCapture::Next(std::string_view name, BinaryMemberKind kind) {
  if (failed_) return nullptr;
  BinaryRecordValue& top = *stack_.back();
  // The number of fields stored so far doubles as the cursor: with two stored, the next visit must
  // match members[2]. Each successful visit must therefore append exactly one field.
  std::size_t index = top.fields.size();
  if (index >= top.layout->members.size()) {
    Fail(name);
    return nullptr;
  }
  const BinaryMemberLayout& m = top.layout->members[index];
  if (m.name != name || m.kind != kind) {
    Fail(name);
    return nullptr;
  }
  return &m;
}

template <class V>
void BinaryRecordCapture::Primitive(std::string_view name, BinaryPrimitive p, V v) {
  if (list_) {
    // BeginList picked the vector type from the layout, so an element of another type finds no
    // match and fails.
    if (auto* elements = std::get_if<std::vector<V>>(&*list_)) {
      elements->push_back(v);
    } else {
      Fail(name);
    }
    return;
  }
  const BinaryMemberLayout* m = Next(name, BinaryMemberKind::Primitive);
  if (m == nullptr) return;
  if (m->primitive != p) return Fail(name);
  stack_.back()->fields.emplace_back(v);
}

void BinaryRecordCapture::Value(std::string_view name, bool& v) { Primitive(name, BinaryPrimitive::Boolean, v); }
void BinaryRecordCapture::Value(std::string_view name, int& v) {
  // The cast makes V the stored 32-bit type, which the list lookup in Primitive depends on.
  Primitive(name, BinaryPrimitive::Int32, static_cast<std::int32_t>(v));
}
void BinaryRecordCapture::Value(std::string_view name, std::int64_t& v) { Primitive(name, BinaryPrimitive::Int64, v); }
void BinaryRecordCapture::Value(std::string_view name, float& v) { Primitive(name, BinaryPrimitive::Single, v); }
void BinaryRecordCapture::Value(std::string_view name, double& v) { Primitive(name, BinaryPrimitive::Double, v); }

void BinaryRecordCapture::Value(std::string_view name, std::string& v) {
  if (list_) return Fail(name);
  if (Next(name, BinaryMemberKind::String) == nullptr) return;
  stack_.back()->fields.emplace_back(v);
}

bool BinaryRecordCapture::BeginRecord(std::string_view name) {
  if (list_) {
    Fail(name);
    return false;
  }
  const BinaryMemberLayout* m = Next(name, BinaryMemberKind::Class);
  if (m == nullptr) return false;
  auto child = std::make_shared<BinaryRecordValue>();
  child->layout = m->record;
  // The child is attached while still empty; parent and stack share it, so later values show up in
  // the tree. This must come before the push, which makes the child the new top.
  stack_.back()->fields.emplace_back(child);
  stack_.push_back(std::move(child));
  return true;
}

void BinaryRecordCapture::EndRecord() {
  if (stack_.size() > 1) stack_.pop_back();
}

// The count passed in is ignored, because the elements are counted as they arrive. The parent
// gains its field only in EndList, so the list must be closed before the next member is visited.
bool BinaryRecordCapture::BeginList(std::string_view name, std::size_t&) {
  if (list_) {
    Fail(name);
    return false;
  }
  const BinaryMemberLayout* m = Next(name, BinaryMemberKind::PrimitiveArray);
  if (m == nullptr) return false;
  switch (m->primitive) {
    case BinaryPrimitive::Boolean: list_ = std::vector<bool>{}; break;
    case BinaryPrimitive::Int32: list_ = std::vector<std::int32_t>{}; break;
    case BinaryPrimitive::Int64: list_ = std::vector<std::int64_t>{}; break;
    case BinaryPrimitive::Single: list_ = std::vector<float>{}; break;
    case BinaryPrimitive::Double: list_ = std::vector<double>{}; break;
  }
  return true;
}

void BinaryRecordCapture::EndList() {
  // Without an open list, as after a refused BeginList, there is nothing to store.
  if (!list_) return;
  stack_.back()->fields.emplace_back(std::move(*list_));
  // Moving the array out leaves the optional engaged, and the next field would still be taken for
  // a list element.
  list_.reset();
}

std::optional<BinaryRecordValue> BinaryRecordCapture::Finish() {
  if (failed_) return std::nullopt;
  // Every member of the layout must have been visited (a record type that visits fewer fields than
  // it was registered with would otherwise write a short object).
  std::vector<const BinaryRecordValue*> pending{root_.get()};
  while (!pending.empty()) {
    const BinaryRecordValue* r = pending.back();
    pending.pop_back();
    // Next already refuses surplus fields, so this catches short records: three members with two
    // visited fails and logs the class name.
    if (r->fields.size() != r->layout->members.size()) {
      Fail(r->layout->className);
      return std::nullopt;
    }
    for (const BinaryFieldValue& f : r->fields) {
      // Only BeginRecord stores children, and it never stores a null one, so the pointer can be
      // followed unchecked.
      if (auto* child = std::get_if<std::shared_ptr<BinaryRecordValue>>(&f)) pending.push_back(child->get());
    }
  }
  // Moves the contents out of the root, so Finish can deliver the tree only once.
  return std::move(*root_);
}

}  // namespace Quelvar::Core
