/*
 * Turns a registration into a layout by running the record's own VisitFields against a visitor
 * that notes each field's name and binary type instead of its value. The visitor keeps one frame
 * per open record, so a nested record's fields are gathered apart and compared with the layout
 * already registered for it. That is why inner types have to be in the table before the types that
 * hold them. Only a walk without errors reaches the table, which lookups then share by pointer.
 */
#include "framework/save/binary_record_registry.hpp"

#include <map>
#include <optional>

#include "engine/core/log.hpp"

namespace Quelvar::Core {

namespace {

// Built on first use, so a registration made during static initialisation elsewhere still finds a
// constructed map. Erasing an entry drops only the table's share: a caller or an enclosing layout
// that holds the pointer keeps its layout alive.
std::map<std::type_index, std::shared_ptr<const BinaryRecordLayout>>& Table() {
  static std::map<std::type_index, std::shared_ptr<const BinaryRecordLayout>> table;
  return table;
}

// Order counts, since values are stored in layout order: {a, b} and {b, a} are different shapes.
// Recurses through SameLayout for nested records.
bool SameMembers(const std::vector<BinaryMemberLayout>& a, const std::vector<BinaryMemberLayout>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const BinaryMemberLayout& x = a[i];
    const BinaryMemberLayout& y = b[i];
    if (x.name != y.name || x.kind != y.kind) return false;
    // The primitive is compared only for the kinds that use it; strings and nested records carry
    // Int32 as a filler.
    if ((x.kind == BinaryMemberKind::Primitive || x.kind == BinaryMemberKind::PrimitiveArray) && x.primitive != y.primitive) {
      return false;
    }
    if (x.kind == BinaryMemberKind::Class) {
      if (!x.record || !y.record || !BinaryRecordRegistry::SameLayout(*x.record, *y.record)) return false;
    }
  }
  return true;
}

// Walks a scratch value of the type being registered and writes down its members. Nested records
// are checked against the layouts they are declared with; anything outside the subset is an error.
class LayoutVisitor final : public engine::FieldVisitor {
 public:
  // The bottom frame stands for the type being registered. It has no expected layout, and its
  // members become the result.
  LayoutVisitor(const BinaryRecordRegistry::NestedTypes& nested) : nested_(nested) { frames_.push_back({}); }

  Mode GetMode() const override { return Mode::Write; }

  void Value(std::string_view name, bool&) override { Primitive(name, BinaryPrimitive::Boolean); }
  void Value(std::string_view name, int&) override { Primitive(name, BinaryPrimitive::Int32); }
  void Value(std::string_view name, std::int64_t&) override { Primitive(name, BinaryPrimitive::Int64); }
  void Value(std::string_view name, float&) override { Primitive(name, BinaryPrimitive::Single); }
  void Value(std::string_view name, double&) override { Primitive(name, BinaryPrimitive::Double); }
  void Value(std::string_view name, std::string&) override {
    if (inList_) return Fail(listName_, "a list of texts");
    Add({std::string(name), BinaryMemberKind::String, BinaryPrimitive::Int32, nullptr});
  }
  void Value(std::string_view name, engine::Vector2&) override { Fail(name, "a 2D vector"); }
  void Value(std::string_view name, engine::Vector3&) override { Fail(name, "a 3D vector"); }
  void Value(std::string_view name, engine::Vector4&) override { Fail(name, "a 4D vector"); }
  void Value(std::string_view name, engine::Quaternion&) override { Fail(name, "a rotation"); }
  void Value(std::string_view name, engine::Color&) override { Fail(name, "a colour"); }
  void EnumValue(std::string_view name, int&, const engine::EnumNames&) override { Fail(name, "an enumeration"); }
  void Reference(std::string_view name, engine::ReferenceSlot&) override { Fail(name, "an object reference"); }
  void AssetReference(std::string_view name, engine::AssetSlot&) override { Fail(name, "an asset reference"); }

  // A field directly in the registered type is looked up in the declared nested types; a deeper
  // one is looked up in its enclosing record's layout, so callers declare only their direct nested
  // fields. A false result pushes no frame, so EndRecord may follow only a true one.
  bool BeginRecord(std::string_view name) override {
    if (inList_) {
      Fail(listName_, "a list of records");
      return false;
    }
    std::shared_ptr<const BinaryRecordLayout> expected;
    if (frames_.size() == 1) {
      for (const auto& [field, type] : nested_) {
        // When a field is declared twice, the later entry decides.
        if (field == name) expected = BinaryRecordRegistry::Find(type);
      }
      if (!expected) {
        Fail(name, "a nested record whose type is not declared or not registered");
        return false;
      }
    } else {
      for (const BinaryMemberLayout& m : frames_.back().expected->members) {
        if (m.name == name && m.kind == BinaryMemberKind::Class) expected = m.record;
      }
      if (!expected) {
        Fail(name, "a nested record its enclosing record's layout does not have");
        return false;
      }
    }
    frames_.push_back({{}, expected, std::string(name)});
    return true;
  }
  void EndRecord() override {
    Frame done = std::move(frames_.back());
    frames_.pop_back();
    // Compares what the walk really visited with what was registered. If the declared type has
    // {int, float} and the field visits {int, int}, registration fails even though the names
    // match.
    if (!SameMembers(done.members, done.expected->members)) {
      Fail(done.name, "a nested record of another shape than the type it is declared with");
    }
    // The frame is already popped, so this adds to the enclosing record. It stores the registered
    // layout, not the freshly gathered copy, so identical nested types share one object.
    Add({done.name, BinaryMemberKind::Class, BinaryPrimitive::Int32, done.expected});
  }

  bool BeginList(std::string_view name, std::size_t& count) override {
    if (inList_) {
      Fail(listName_, "a list of lists");
      return false;
    }
    inList_ = true;
    listName_ = std::string(name);
    // Without the reset, a list that yields no primitive would take the element type of the list
    // before it.
    listElement_.reset();
    count = 1;  // one element on the scratch value, so that its type is visited
    return true;
  }
  void EndList() override {
    inList_ = false;
    // The element type is known only if the one scratch element reached Primitive. If something
    // else was refused on the way, that earlier error stands.
    if (listElement_) {
      Add({listName_, BinaryMemberKind::PrimitiveArray, *listElement_, nullptr});
    } else if (error_.empty()) {
      Fail(listName_, "a list of values outside the subset");
    }
  }

  const std::string& Error() const { return error_; }
  // Moves the members out, so it is good for one call, after Error has been found empty.
  std::vector<BinaryMemberLayout> TakeMembers() { return std::move(frames_.front().members); }

 private:
  struct Frame {
    std::vector<BinaryMemberLayout> members;
    std::shared_ptr<const BinaryRecordLayout> expected;
    std::string name;
  };

  void Primitive(std::string_view name, BinaryPrimitive p) {
    if (inList_) {
      if (!listElement_) listElement_ = p;
      return;
    }
    Add({std::string(name), BinaryMemberKind::Primitive, p, nullptr});
  }
  void Add(BinaryMemberLayout m) { frames_.back().members.push_back(std::move(m)); }
  void Fail(std::string_view name, std::string_view what) {
    // Keeps the first error, because later ones may merely follow from it: a refused nested
    // record, for example, is also missing from its parent's members.
    if (error_.empty()) error_ = "field \"" + std::string(name) + "\" is " + std::string(what);
  }

  const BinaryRecordRegistry::NestedTypes& nested_;
  std::vector<Frame> frames_;
  bool inList_ = false;
  std::string listName_;
  std::optional<BinaryPrimitive> listElement_;
  std::string error_;
};

}  // namespace

// Names count as well as members, so two types with identical fields but different class names do
// not match, at the top or nested.
bool BinaryRecordRegistry::SameLayout(const BinaryRecordLayout& a, const BinaryRecordLayout& b) {
  if (&a == &b) return true;
  return a.className == b.className && a.libraryName == b.libraryName && SameMembers(a.members, b.members);
}

std::shared_ptr<const BinaryRecordLayout> BinaryRecordRegistry::Find(std::type_index type) {
  auto it = Table().find(type);
  return it == Table().end() ? nullptr : it->second;
}

void BinaryRecordRegistry::Unregister(std::type_index type) { Table().erase(type); }
void BinaryRecordRegistry::Clear() { Table().clear(); }

// The table is touched only at the end, so a failed repeat registration leaves the earlier layout
// in force. The visitor refers to the nested list without copying it, which holds because the
// parameter outlives the walk.
bool BinaryRecordRegistry::RegisterImpl(std::type_index type, std::string className, std::string libraryName,
                                        NestedTypes nested, const std::function<void(engine::FieldVisitor&)>& visitScratch) {
  LayoutVisitor visitor(nested);
  visitScratch(visitor);
  if (!visitor.Error().empty()) {
    engine::Log::Error("Binary save: cannot register the record type " + className + ": " + visitor.Error() +
                       ", which the binary format subset does not hold");
    return false;
  }
  if (className.empty()) {
    engine::Log::Error("Binary save: a record type needs a class name");
    return false;
  }
  auto layout = std::make_shared<BinaryRecordLayout>();
  layout->className = std::move(className);
  layout->libraryName = std::move(libraryName);
  layout->members = visitor.TakeMembers();
  // Replaces the entry, not the old object: outer types registered earlier still point to the
  // previous nested layout until they are registered again.
  Table()[type] = std::move(layout);
  return true;
}

}  // namespace Quelvar::Core
